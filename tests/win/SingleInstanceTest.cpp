#include "ChildProcess.h"
#include "SingleInstance.h"
#include "TestFiles.h"

#include <boost/filesystem/operations.hpp>

#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

constexpr uid_t Nobody = 65534;
const QStringList AsNobody = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};

QString qPath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

void processEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// How a start is made: as whom (a command put before the editor), which editor, with
// which arguments, from where.
struct Start {
    QStringList prefix;
    QString binary = QStringLiteral(QUILLET_BINARY);
    QStringList arguments;
    QString workingFolder;
};

// Starts the editor as another start would, with `environment` added, letting this
// process answer meanwhile. Returns its exit code, or -1 while it still runs after
// `waitMs` (it is then ended).
int runStart(const QProcessEnvironment& added, const Start& start = {}, int waitMs = 20000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(added);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(start.workingFolder);
    QStringList arguments = start.prefix;
    arguments << start.binary << start.arguments;
    process.start(arguments.takeFirst(), arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ended = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    return ended ? process.exitCode() : -1;
}

QProcessEnvironment runtimeFolderIs(const fs::path& folder)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qPath(folder));
    return environment;
}

// A private runtime folder of this user.
struct RuntimeFolder {
    testing_support::TempDir dir;
    RuntimeFolder() { fs::permissions(dir.path(), fs::perms::owner_all); }
};

} // namespace

TEST(SingleInstanceTest, SecondStartOfTheSameUserRaisesTheFirstAndExits)
{
    RuntimeFolder runtime;
    SingleInstance first(qPath(runtime.dir.path()));
    ASSERT_TRUE(first.isFirst());
    int raised = 0;
    first.listen([&raised](const QString&) { ++raised; });
    EXPECT_FALSE(SingleInstance(qPath(runtime.dir.path())).isFirst());

    EXPECT_EQ(runStart(runtimeFolderIs(runtime.dir.path())), 0);
    processEventsFor(200);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstanceTest, LockIsFreeAgainWhenTheFirstEnds)
{
    RuntimeFolder runtime;
    {
        SingleInstance first(qPath(runtime.dir.path()));
        ASSERT_TRUE(first.isFirst());
    }
    EXPECT_TRUE(SingleInstance(qPath(runtime.dir.path())).isFirst());
}

// Whatever another user leaves in the shared temporary folder, a start finds a folder of
// its own or none, without hanging, and never one that is not private.
TEST(SingleInstanceTest, PlantsInTheSharedTemporaryFolderNeitherBlockNorHang)
{
    struct Plant {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Plant plants[] = {
        {"a file", [](const fs::path& at) { testing_support::writeBytes(at, "x"); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"an open folder",
         [](const fs::path& at) {
             fs::create_directory(at);
             ::chmod(at.c_str(), 0777);
         }},
        {"a link to our folder", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "elsewhere", at); }},
        {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0666); }},
    };
    for (const Plant& plant : plants) {
        testing_support::TempDir shared;
        ::chmod(shared.path().c_str(), 01777);
        fs::create_directory(shared / "elsewhere");
        const fs::path planted = shared / ("quillet-" + std::to_string(::getuid()));
        plant.make(planted);
        ::lchown(planted.c_str(), Nobody, Nobody);

        const int status = testing_support::runInChild([&] {
            ::alarm(10);
            ::setenv("TMPDIR", shared.path().c_str(), 1);
            ::unsetenv("XDG_RUNTIME_DIR");
            const QString folder = instanceFolder();
            if (folder.startsWith(qPath(shared.path())))
                return 1;
            SingleInstance instance(folder);
            return instance.sendToFirst() ? 2 : 0;
        });
        EXPECT_EQ(status, 0) << plant.name;
    }
}

TEST(SingleInstanceTest, PrivateFolderIsMadeInTheTemporaryFolderAndFitsASocket)
{
    testing_support::TempDir shared;
    const fs::path longTemp = shared / std::string(150, 't');
    fs::create_directory(longTemp);
    for (const fs::path& temp : {shared.path(), longTemp}) {
        const int status = testing_support::runInChild([&] {
            ::setenv("TMPDIR", temp.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
            const QString folder = instanceFolder();
            struct stat info {};
            if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
                return 1;
            if ((info.st_mode & 07777) != 0700 || info.st_uid != ::getuid())
                return 2;
            SingleInstance instance(folder);
            return instance.socketPath().toUtf8().size() < 108 ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << temp;
    }
}

// Another user's start is neither raised by nor blocked by ours: it runs its own window.
TEST(SingleInstanceTest, AnotherUsersStartRunsItsOwnEditor)
{
    RuntimeFolder runtime;
    SingleInstance first(qPath(runtime.dir.path()));
    int raised = 0;
    first.listen([&raised](const QString&) { ++raised; });

    testing_support::TempDir shared;
    ::chmod(shared.path().c_str(), 01777);
    // Left over by this user's earlier fallback, and reachable by the other user.
    const fs::path copy = shared / "quillet";
    fs::copy_file(QUILLET_BINARY, copy);
    QProcessEnvironment environment = runtimeFolderIs(runtime.dir.path());
    environment.insert(QStringLiteral("TMPDIR"), qPath(shared.path()));
    EXPECT_EQ(runStart(environment, {AsNobody, qPath(copy), {}, {}}, 3000), -1);
    processEventsFor(100);
    EXPECT_EQ(raised, 0);
}

TEST(SingleInstanceTest, RequestsFromOtherUsersAndLongRequestsAreIgnored)
{
    testing_support::TempDir open;
    ::chmod(open.path().c_str(), 0777);
    SingleInstance first(qPath(open.path()));
    ASSERT_TRUE(first.isFirst());
    int raised = 0;
    first.listen([&raised](const QString&) { ++raised; });
    // Let the other user reach the socket, so that only the credential check stands.
    ::chmod(first.socketPath().toUtf8().constData(), 0777);

    const pid_t other = testing_support::startChild([&] {
        if (!testing_support::dropPrivileges())
            return 9;
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        if (!socket.waitForConnected(2000))
            return 1;
        socket.write("raise\n");
        socket.waitForBytesWritten(2000);
        socket.waitForDisconnected(2000);
        return 0;
    });
    processEventsFor(1000);
    EXPECT_EQ(testing_support::waitForChild(other), 0);

    QLocalSocket flood;
    flood.connectToServer(first.socketPath());
    ASSERT_TRUE(flood.waitForConnected(2000));
    flood.write(QByteArray(100000, 'r') + "raise\n");
    processEventsFor(500);
    EXPECT_EQ(raised, 0);
}

// A second start given a path hands it, made absolute, to the first; a request that is
// not one of the two forms is ignored.
TEST(SingleInstanceTest, SecondStartHandsItsPathToTheFirst)
{
    RuntimeFolder runtime;
    SingleInstance first(qPath(runtime.dir.path()));
    ASSERT_TRUE(first.isFirst());
    QStringList requests;
    first.listen([&requests](const QString& path) { requests << path; });

    const Start fromRuntimeFolder{
        {}, QStringLiteral(QUILLET_BINARY), {QStringLiteral("cheats")}, qPath(runtime.dir.path())};
    EXPECT_EQ(runStart(runtimeFolderIs(runtime.dir.path()), fromRuntimeFolder), 0);
    processEventsFor(200);
    EXPECT_EQ(requests, QStringList{qPath(runtime.dir.path() / "cheats")});

    for (const QByteArray& malformed :
         {QByteArray("open relative/path\n"), QByteArray("opn /x\n"), QByteArray("open /x"), QByteArray("raise")}) {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(malformed);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        processEventsFor(100);
    }
    EXPECT_EQ(requests.size(), 1);
}
