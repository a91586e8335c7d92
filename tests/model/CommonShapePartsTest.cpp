// A large file read in parts side by side: every game once, each in the part it starts in.
#include "CommonShapeParts.h"
#include "TestFiles.h"
#include "TreeText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <numeric>
#include <thread>

using testing_support::codeFileXml;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

constexpr const char* OneProcessor = "one processor: files are read whole, not in parts";

// The titles of the games a part was handed; it may do something first.
class TitlesSink : public model::CommonShapeSink {
public:
    void game(std::string_view title) override
    {
        if (titles.empty() && beforeFirstGame)
            beforeFirstGame();
        titles.emplace_back(title);
    }
    void version(std::string_view, std::string_view) override {}
    bool cheat(std::string_view, std::string_view, model::CodeFormat, std::string_view, std::string_view) override
    {
        return true;
    }

    std::vector<std::string> titles;
    std::function<void()> beforeFirstGame;
};

// `count` games of about a kilobyte, titled by their number; the one at `huge` (if any)
// has `versions` versions of a kilobyte each.
std::string games(int count, int huge = -1, int versions = 0)
{
    const std::string cheat = "<cheat name=\"c\">" + std::string(1000, '1') + "</cheat>";
    std::string text;
    for (int game = 0; game < count; ++game) {
        text += "<game title=\"" + std::to_string(game) + "\">";
        for (int version = 0; version < (game == huge ? versions : 1); ++version)
            text += "<version CRC=\"" + std::to_string(version) + "\">" + cheat + "</version>";
        text += "</game>\n";
    }
    return text;
}

struct PartsRead {
    std::size_t parts = 0;
    bool common = false;
    std::vector<std::string> titles; // of all parts, in the file's order
};

PartsRead readInParts(const boost::filesystem::path& file)
{
    PartsRead read;
    const std::optional<model::CommonShapeParts> parts = model::CommonShapeParts::split(file);
    if (!parts)
        return read;
    read.parts = parts->count();
    std::vector<TitlesSink> sinks(parts->count());
    read.common = parts->read([&sinks](std::size_t part, auto) -> model::CommonShapeSink& { return sinks[part]; });
    for (const TitlesSink& sink : sinks)
        read.titles.insert(read.titles.end(), sink.titles.begin(), sink.titles.end());
    return read;
}

std::string withZeroBefore(std::string text, std::size_t at)
{
    return text.insert(at, 1, '\0');
}

std::vector<std::string> numbers(int count)
{
    std::vector<std::string> texts;
    for (int number = 0; number < count; ++number)
        texts.push_back(std::to_string(number));
    return texts;
}

} // namespace

TEST(CommonShapePartsTest, EveryGameOnceInTheFilesOrder)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << OneProcessor;
    TempDir dir;
    writeBytes(dir / "codes.xml", codeFileXml(games(12000)));
    const PartsRead read = readInParts(dir / "codes.xml");
    EXPECT_EQ(read.parts, 3u);
    EXPECT_TRUE(read.common);
    EXPECT_EQ(read.titles, numbers(12000));

    // A game across a place the file would be split at is not split: here game 3800, a
    // megabyte from 3.9 MiB on, holds the first of two such places.
    writeBytes(dir / "huge.xml", codeFileXml(games(12000, 3800, 1000)));
    const PartsRead huge = readInParts(dir / "huge.xml");
    EXPECT_EQ(huge.parts, 2u);
    EXPECT_TRUE(huge.common);
    EXPECT_EQ(huge.titles, numbers(12000));
}

TEST(CommonShapePartsTest, WhatIsNotReadInParts)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << OneProcessor;
    TempDir dir;
    const std::string text = codeFileXml(games(12000));
    const struct {
        const char* what;
        std::string text;
        std::size_t parts;
        bool common;
    } cases[] = {
        {"small", codeFileXml(games(100)), 0, false},
        {"one game of ten megabytes", codeFileXml(games(1, 0, 10000)), 0, false},
        {"a zero byte between games of a middle part", withZeroBefore(text, text.find("<game", text.size() / 2)), 3,
         false},
        {"a comment in the last part", text.substr(0, text.size() - 12) + "<!-- -->" + text.substr(text.size() - 12), 3,
         false},
        {"a version after the last game",
         text.substr(0, text.size() - 12) + "<version/>" + text.substr(text.size() - 12), 3, false},
    };
    for (const auto& c : cases) {
        writeBytes(dir / "codes.xml", c.text);
        const PartsRead read = readInParts(dir / "codes.xml");
        EXPECT_EQ(read.parts, c.parts) << c.what;
        EXPECT_EQ(read.common, c.common) << c.what;
    }
}

// Parts go on in the file's order, and a thread does not run further ahead of the first
// part not yet handed on than it is told, however long that part takes.
TEST(CommonShapePartsTest, HandsPartsOnInOrderHoldingAFew)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << OneProcessor;
    TempDir dir;
    writeBytes(dir / "codes.xml", codeFileXml(games(24000)));
    const std::optional<model::CommonShapeParts> parts = model::CommonShapeParts::split(dir / "codes.xml");
    ASSERT_TRUE(parts);
    ASSERT_GE(parts->count(), 5u);
    std::vector<TitlesSink> sinks(parts->count());
    std::mutex mutex;
    std::condition_variable partBegun;
    std::size_t begun = 0;
    std::size_t mostHeld = 0;
    std::vector<std::size_t> handedOn;
    // The first part takes long: it ends once the other thread has begun the second, and
    // had time to want a third.
    sinks[0].beforeFirstGame = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        partBegun.wait_for(lock, std::chrono::seconds(10), [&] { return begun >= 2; });
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    const auto sinkOf = [&](std::size_t part, auto) -> model::CommonShapeSink& {
        const std::lock_guard<std::mutex> lock(mutex);
        mostHeld = std::max(mostHeld, ++begun - handedOn.size());
        partBegun.notify_all();
        return sinks[part];
    };
    const auto handOn = [&](std::size_t part) {
        const std::lock_guard<std::mutex> lock(mutex);
        handedOn.push_back(part);
    };
    EXPECT_TRUE(parts->readInOrder(sinkOf, 2, handOn));
    std::vector<std::size_t> inOrder(parts->count());
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(handedOn, inOrder);
    EXPECT_EQ(mostHeld, 2u);

    // An error while a part is handed on ends the reading, on both threads.
    EXPECT_THROW(parts->readInOrder(sinkOf, 2,
                                    [](std::size_t part) {
                                        if (part == 1)
                                            throw std::runtime_error("no room");
                                    }),
                 std::runtime_error);
}
