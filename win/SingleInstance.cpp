#include "SingleInstance.h"

#include "StateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 2000;
// How long a later start waits for the first instance to take its request; a first
// instance that does not answer by then is taken as frozen.
constexpr int AnswerTimeoutMs = 2000;
// "raise" or "open PATH", a line each; a path is at most PATH_MAX bytes.
constexpr qint64 MaxRequestBytes = 4096 + 16;
const QByteArray RaiseRequest = "raise\n";
const QByteArray OpenPrefix = "open ";
const QByteArray TakenAnswer = "taken\n";
const QString LockName = QStringLiteral("quillet.lock");
const QString SocketName = QStringLiteral("quillet.socket");

bool socketFitsIn(const QString& folder)
{
    return QFile::encodeName(QDir(folder).filePath(SocketName)).size()
           < static_cast<int>(sizeof(sockaddr_un::sun_path));
}

bool isSameUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::getuid();
}

// The path of a well-formed request ("" for a raise), or nothing for anything else.
std::optional<QString> pathOfRequest(const QByteArray& line)
{
    if (line == RaiseRequest)
        return QString();
    if (!line.startsWith(OpenPrefix) || !line.endsWith('\n'))
        return std::nullopt;
    const QString path = QString::fromUtf8(line.mid(OpenPrefix.size()).chopped(1));
    if (!QDir::isAbsolutePath(path) || path.contains(QChar::ReplacementCharacter) || path.contains(QLatin1Char('\n')))
        return std::nullopt;
    return path;
}

} // namespace

QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime) && socketFitsIn(runtime))
        return runtime;
    const QString state = privateStateFolder(QStringLiteral("instance"));
    return socketFitsIn(state) ? state : QString();
}

SingleInstance::SingleInstance(const QString& folder) : folder_(folder)
{
    if (folder.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(LockName));
    // Never blocks (a FIFO at the name), never follows a link, takes only our own file.
    model::FileDescriptor lock(::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (lock.valid() && ::fstat(lock.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid()
        && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
        lock_ = std::move(lock);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const
{
    return QDir(folder_).filePath(SocketName);
}

void SingleInstance::listen(const std::function<void(const QString& path)>& request)
{
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath()); // left over by an instance of ours that died
    server_->listen(socketPath());
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, request] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!isSameUser(*socket)) {
                socket->abort();
                continue;
            }
            socket->setReadBufferSize(MaxRequestBytes);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, request] {
                if (!socket->canReadLine() && socket->bytesAvailable() < MaxRequestBytes)
                    return;
                const std::optional<QString> path = pathOfRequest(socket->readLine(MaxRequestBytes));
                if (path) {
                    socket->write(TakenAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
                if (path)
                    request(*path);
            });
        }
    });
}

bool SingleInstance::sendToFirst(const QString& path) const
{
    if (folder_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(path.isEmpty() ? RaiseRequest : OpenPrefix + path.toUtf8() + '\n');
    socket.waitForBytesWritten(ConnectTimeoutMs);
    while (socket.bytesAvailable() < TakenAnswer.size())
        if (!socket.waitForReadyRead(AnswerTimeoutMs))
            break;
    return socket.read(TakenAnswer.size()) == TakenAnswer;
}
