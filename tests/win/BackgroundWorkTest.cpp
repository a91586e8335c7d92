#include "BackgroundWork.h"
#include "EditorFixture.h"
#include "QtText.h"
#include "Thrown.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Runs `duringWork` from the window's event loop while background work waits for it to end.
void whileWorkRuns(const std::function<void()>& duringWork)
{
    std::atomic<bool> done{false};
    QTimer::singleShot(0, [&] {
        duringWork();
        done = true;
    });
    runInBackground([&] {
        while (!done)
            std::this_thread::yield();
    });
}

// Notes the thread it is destroyed on. Built in place only: a copy would note its own end.
class FreedOn {
public:
    explicit FreedOn(std::thread::id& thread) : thread_(thread) {}
    FreedOn(const FreedOn&) = delete;
    FreedOn& operator=(const FreedOn&) = delete;
    ~FreedOn() { thread_ = std::this_thread::get_id(); }

private:
    std::thread::id& thread_;
};

} // namespace

// The work runs on another thread while the event loop turns, and a failure of the work
// reaches the caller. (That input from the user waits is the window system's part of
// the loop, which offscreen tests do not reach.)
TEST(BackgroundWorkTest, WorksAsideWhileTheLoopTurns)
{
    std::thread::id worker;
    runInBackground([&] { worker = std::this_thread::get_id(); });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(isBackgroundWorkRunning());

    bool runningSeen = false;
    whileWorkRuns([&] { runningSeen = isBackgroundWorkRunning(); });
    EXPECT_TRUE(runningSeen);

    const auto error = testing_support::thrown<std::runtime_error>(
        [] { runInBackground([] { throw std::runtime_error("cannot"); }); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "cannot");
    EXPECT_FALSE(isBackgroundWorkRunning());
}

TEST(BackgroundWorkTest, ReleasesTheLastHoldOnAWorker)
{
    std::thread::id freedOn;
    releaseInBackground(std::make_shared<FreedOn>(freedOn));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_NE(freedOn, std::thread::id());
    EXPECT_NE(freedOn, std::this_thread::get_id());
}

// What other instances, timers and the window system ask of the window during the work
// waits until it is done: a path to open is opened afterwards, a close is refused.
TEST_F(EditorTest, RequestsDuringBackgroundWorkWaitForItsEnd)
{
    writeCodeFile("codes-fc.xml", RaceFile);
    prompter->dialogs.push_back([](QDialog& dialog) { dialog.accept(); });
    bool closed = true;
    whileWorkRuns([&] {
        frame->fileCommands().openFromCommandLine(pathText(folder / "codes-fc.xml"));
        closed = frame->close();
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(frame->workspace().openMode(), OpenMode::NothingOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->workspace().openMode() == OpenMode::FileOpen; }));
    EXPECT_EQ(outline(), RaceFile);
}
