#pragma once

#include "PosixFile.h"

#include <QByteArray>

// Stream sockets at a path in the file system, through which a user's own programs talk.
// Plain system calls: Qt's local sockets live in its network library, which with what it
// needs (Kerberos, proxies) took every start of the editor about 3 ms to load.
namespace unix_socket {

// A non-blocking socket listening at `path`, which it replaces, open to this user only;
// invalid when that fails.
model::FileDescriptor listenAt(const QByteArray& path);
// A socket connected to the one listening at `path`; connecting, each send and each
// receive give up after `timeoutMs`. Invalid when nobody listens there.
model::FileDescriptor connectTo(const QByteArray& path, int timeoutMs);
// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int socket);
// Sends every byte without raising SIGPIPE; false when the other end is gone or slow.
bool sendAll(int socket, const QByteArray& bytes);

} // namespace unix_socket
