#include "ChildProcess.h"
#include "SingleInstance.h"
#include "StateFolder.h"
#include "TestFiles.h"

#include <boost/filesystem/operations.hpp>

#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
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

// Without a runtime folder, the instance lives in the user's state folder: whatever
// another user leaves in the shared temporary folder does not matter, and every level
// made there is private.
TEST(SingleInstanceTest, WithoutARuntimeFolderTheInstanceLivesInTheStateFolder)
{
    testing_support::TempDir shared;
    ::chmod(shared.path().c_str(), 01777);
    const fs::path planted = shared / ("quillet-" + std::to_string(::getuid()));
    fs::create_directory(planted);
    ::chmod(planted.c_str(), 0777);
    ::lchown(planted.c_str(), Nobody, Nobody);
    testing_support::TempDir home;
    const fs::path state = home / "state";

    const int status = testing_support::runInChild([&] {
        ::setenv("TMPDIR", shared.path().c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        const QString folder = instanceFolder();
        if (folder != qPath(state / "quillet" / "instance"))
            return 1;
        for (const fs::path& level : {state, state / "quillet", state / "quillet" / "instance"}) {
            struct stat info {};
            if (::lstat(level.c_str(), &info) != 0 || (info.st_mode & 07777) != 0700 || info.st_uid != ::getuid())
                return 2;
        }
        return SingleInstance(folder).isFirst() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
}

// A state folder another user made, or opened to others, is not used.
TEST(SingleInstanceTest, AStateFolderThatIsNotPrivateIsNotUsed)
{
    const std::function<void(const fs::path&)> spoilers[] = {
        [](const fs::path& quillet) { ::chmod(quillet.c_str(), 0755); },
        [](const fs::path& quillet) { ::chown(quillet.c_str(), Nobody, Nobody); },
        [](const fs::path& quillet) {
            fs::create_directory(quillet.parent_path() / "elsewhere");
            fs::remove(quillet);
            fs::create_symlink(quillet.parent_path() / "elsewhere", quillet);
        },
    };
    for (const auto& spoil : spoilers) {
        testing_support::TempDir state;
        fs::create_directory(state / "quillet");
        ::chmod((state / "quillet").c_str(), 0700);
        spoil(state / "quillet");
        const int status = testing_support::runInChild([&] {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
            return instanceFolder().isEmpty() && privateStateFolder(QStringLiteral("recovery")).isEmpty() ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
    }
}

// A first instance that takes no request (frozen) does not swallow a later start: that
// start opens its own window.
TEST(SingleInstanceTest, AFrozenFirstInstanceDoesNotSwallowTheNextStart)
{
    RuntimeFolder runtime;
    SingleInstance first(qPath(runtime.dir.path()));
    ASSERT_TRUE(first.isFirst());
    // Connections are queued by the system, and nobody ever takes them.
    const int frozen = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, first.socketPath().toUtf8().constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(frozen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(frozen, 8), 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SingleInstance(qPath(runtime.dir.path())).sendToFirst());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(runStart(runtimeFolderIs(runtime.dir.path()), {}, 6000), -1); // still running: its own window
    ::close(frozen);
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

    // A request that arrives in two pieces is heard whole, and answered.
    QLocalSocket pieces;
    pieces.connectToServer(first.socketPath());
    ASSERT_TRUE(pieces.waitForConnected(2000));
    pieces.write("open /in/two");
    pieces.flush();
    processEventsFor(100);
    pieces.write(" pieces\n");
    pieces.flush();
    processEventsFor(100);
    EXPECT_EQ(requests, (QStringList{qPath(runtime.dir.path() / "cheats"), QStringLiteral("/in/two pieces")}));
    if (pieces.bytesAvailable() == 0)
        pieces.waitForReadyRead(2000);
    EXPECT_EQ(pieces.readAll(), QByteArray("taken\n"));
}

// The socket is plain system calls: the editor does not load Qt's network library (and what
// that needs) at every start. The loader lists what the program needs without running it.
TEST(SingleInstanceTest, TheEditorNeedsNoNetworkLibrary)
{
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(QUILLET_BINARY), {});
    ASSERT_TRUE(loader.waitForFinished(20000));
    const QByteArray libraries = loader.readAllStandardOutput();
    EXPECT_TRUE(libraries.contains("libQt6Widgets")) << libraries.constData();
    EXPECT_FALSE(libraries.contains("libQt6Network")) << libraries.constData();
}
