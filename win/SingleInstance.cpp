#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString InstanceGuid = QStringLiteral("{6A0F3B2E-91C4-4D7A-B5E8-2C1D7F40A9B3}");
constexpr int ConnectTimeoutMs = 2000;
const QByteArray RaiseRequest = "raise\n";

} // namespace

SingleInstance::SingleInstance(const QString& lockFolder) : lockFolder_(QDir(lockFolder).absolutePath())
{
    const QByteArray path = QDir(lockFolder).filePath(QStringLiteral("Quillet-%1.lock").arg(InstanceGuid)).toLocal8Bit();
    // Read-only is enough for a lock, so every user can open a file another user made;
    // a planted symbolic link is not followed.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        lockFd_ = fd;
    else if (fd >= 0)
        ::close(fd);
}

SingleInstance::~SingleInstance()
{
    server_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

// A socket beside the lock file, one per user.
QString SingleInstance::serverName() const
{
    return QDir(lockFolder_).filePath(QStringLiteral("Quillet-%1-%2").arg(InstanceGuid).arg(::getuid()));
}

void SingleInstance::listen(const std::function<void()>& raise)
{
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName());  // left over by an instance of ours that died
    server_->listen(serverName());
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, raise] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, raise] {
                if (socket->readAll().startsWith(RaiseRequest.trimmed()))
                    raise();
                socket->disconnectFromServer();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::raiseFirst() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.waitForDisconnected(ConnectTimeoutMs);
    return true;
}
