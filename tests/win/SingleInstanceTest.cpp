#include "SingleInstance.h"
#include "TestFiles.h"

#include <boost/filesystem/operations.hpp>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the editor as another start would, letting this process answer meanwhile.
int runSecondStart(const QString& lockFolder, const QStringList& prefix = {},
                   const QString& binary = QStringLiteral(QUILLET_BINARY))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), lockFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QStringList arguments = prefix;
    arguments << binary;
    process.start(arguments.takeFirst(), arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
        ? process.exitCode()
        : -1;
}

} // namespace

TEST(SingleInstanceTest, SecondStartRaisesTheFirstAndExits)
{
    testing_support::TempDir lockFolder;
    const QString folder = QString::fromStdString(lockFolder.path().string());
    SingleInstance first(folder);
    ASSERT_TRUE(first.isFirst());
    int raised = 0;
    first.listen([&raised] { ++raised; });

    SingleInstance again(folder);
    EXPECT_FALSE(again.isFirst());

    EXPECT_EQ(runSecondStart(folder), 0);
    QTimer::singleShot(200, [] {});
    QEventLoop().processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(raised, 1);

    // Another user's start finds the machine taken but nobody of its own to raise. It runs
    // a copy of the editor in the shared folder, which that user can reach wherever the build is.
    const auto copy = lockFolder / "quillet";
    boost::filesystem::copy_file(QUILLET_BINARY, copy);
    EXPECT_EQ(runSecondStart(folder,
                             {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")},
                             QString::fromStdString(copy.string())),
              0);
    QEventLoop().processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstanceTest, LockIsFreeAgainWhenTheFirstEnds)
{
    testing_support::TempDir lockFolder;
    const QString folder = QString::fromStdString(lockFolder.path().string());
    {
        SingleInstance first(folder);
        ASSERT_TRUE(first.isFirst());
    }
    SingleInstance next(folder);
    EXPECT_TRUE(next.isFirst());
}
