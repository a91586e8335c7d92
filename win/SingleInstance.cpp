#include "SingleInstance.h"

#include "StateFolder.h"
#include "UnixSocket.h"

#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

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

SingleInstance::~SingleInstance()
{
    if (server_.valid())
        ::unlink(QFile::encodeName(socketPath()).constData());
}

QString SingleInstance::socketPath() const
{
    return QDir(folder_).filePath(SocketName);
}

void SingleInstance::listen(const std::function<void(const QString& path)>& request)
{
    server_ = unix_socket::listenAt(QFile::encodeName(socketPath()));
    if (!server_.valid())
        return;
    serverNotifier_ = std::make_unique<QSocketNotifier>(server_.get(), QSocketNotifier::Read);
    QObject::connect(serverNotifier_.get(), &QSocketNotifier::activated, serverNotifier_.get(), [this, request] {
        for (;;) {
            model::FileDescriptor connection(::accept4(server_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!connection.valid())
                return; // none waiting; a failed one is tried again on the next call
            if (unix_socket::peerIsThisUser(connection.get()))
                hear(std::move(connection), request);
        }
    });
}

// Collects the first line of a connection as it arrives, without holding up the window;
// a well-formed request is answered and handed on, and the connection closes either way.
void SingleInstance::hear(model::FileDescriptor connection, const std::function<void(const QString& path)>& request)
{
    struct Heard {
        model::FileDescriptor connection;
        QByteArray received;
    };
    auto heard = std::make_shared<Heard>(Heard{std::move(connection), {}});
    auto* notifier = new QSocketNotifier(heard->connection.get(), QSocketNotifier::Read, serverNotifier_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, heard, request] {
        char bytes[MaxRequestBytes];
        const ssize_t got = ::recv(heard->connection.get(), bytes, sizeof bytes - heard->received.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            heard->received.append(bytes, got);
        const qsizetype lineEnd = heard->received.indexOf('\n');
        if (got > 0 && lineEnd < 0 && heard->received.size() < MaxRequestBytes)
            return; // the rest of the line is still on its way
        notifier->setEnabled(false);
        notifier->deleteLater();
        const std::optional<QString> path =
            lineEnd < 0 ? std::nullopt : pathOfRequest(heard->received.left(lineEnd + 1));
        if (path)
            unix_socket::sendAll(heard->connection.get(), TakenAnswer);
        heard->connection.reset();
        if (path)
            request(*path);
    });
}

bool SingleInstance::sendToFirst(const QString& path) const
{
    if (folder_.isEmpty())
        return false;
    const model::FileDescriptor connection = unix_socket::connectTo(QFile::encodeName(socketPath()), AnswerTimeoutMs);
    if (!connection.valid()
        || !unix_socket::sendAll(connection.get(), path.isEmpty() ? RaiseRequest : OpenPrefix + path.toUtf8() + '\n'))
        return false;
    QByteArray answer;
    char bytes[16];
    while (answer.size() < TakenAnswer.size()) {
        const ssize_t got =
            ::recv(connection.get(), bytes, static_cast<std::size_t>(TakenAnswer.size() - answer.size()), 0);
        if (got == 0 || (got < 0 && errno != EINTR))
            break; // closed, or no answer in time
        answer.append(bytes, got > 0 ? got : 0);
    }
    return answer == TakenAnswer;
}
