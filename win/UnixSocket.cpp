/*
 * Thin wrappers over POSIX local stream sockets. listenAt gives a listener at a path only its
 * owner may read or write. connectTo gives a client with send and receive timeouts. peerIsThisUser
 * compares the peer's user id with the caller's, and sendAll loops until every byte is written.
 * Failures return an empty FileDescriptor or false.
 */
#include "UnixSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace unix_socket {

namespace {

constexpr int Backlog = 16;

// False when the path does not fit in an address.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the closing zero, which the zeroed address provides, so the path
    // must be strictly shorter.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

bool setTimeout(int socket, int option, int milliseconds)
{
    // 2500 ms becomes 2 seconds and 500000 microseconds.
    const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return ::setsockopt(socket, SOL_SOCKET, option, &timeout, sizeof timeout) == 0;
}

} // namespace

model::FileDescriptor listenAt(const QByteArray& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return {};
    model::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    ::unlink(path.constData()); // left by a listener that died
    if (!socket.valid() || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), Backlog) != 0)
        return {};
    return socket;
}

model::FileDescriptor connectTo(const QByteArray& path, int timeoutMs)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return {};
    model::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A connection waits for room in a full queue as long as a send would.
    if (!socket.valid() || !setTimeout(socket.get(), SO_SNDTIMEO, timeoutMs)
        || !setTimeout(socket.get(), SO_RCVTIMEO, timeoutMs)
        || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return socket;
}

bool peerIsThisUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED reports the credentials of the connected process.
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool sendAll(int socket, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL makes a closed peer an error return rather than SIGPIPE.
        const ssize_t written =
            ::send(socket, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        // Interrupted calls are retried; any other error ends with false.
        if (written < 0 && errno != EINTR)
            return false;
        sent += written > 0 ? written : 0;
    }
    return true;
}

} // namespace unix_socket
