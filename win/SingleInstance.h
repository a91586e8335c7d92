#pragma once

#include "PosixFile.h"

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// The folder of the user's own for the instance lock and socket: $XDG_RUNTIME_DIR when it
// is a private folder of this user, else "instance" in the user's state folder (see
// StateFolder.h), never the shared temporary folder, where another user could occupy the
// name. Empty when no such folder can be had: then every start runs on its own.
QString instanceFolder();

// One editor per user. The first instance holds a lock in the user's own folder (released
// by the system if it dies) and listens on a socket beside it; a later start of the same
// user asks it to raise its window and, when it was given one, to open a path. Only the
// same user's requests are heard, and only short, well-formed ones.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    bool isFirst() const { return lock_.valid(); }
    const QString& folder() const { return folder_; }
    QString socketPath() const;
    // In the first instance: call `request` whenever a later start asks, with the absolute
    // path it was given (empty for none).
    void listen(const std::function<void(const QString& path)>& request);
    // In a later instance: hand the request to the first one; false when nobody took it
    // within a short time (none is running, or it is frozen).
    bool sendToFirst(const QString& path = QString()) const;

private:
    void hear(model::FileDescriptor connection, const std::function<void(const QString& path)>& request);

    QString folder_;
    model::FileDescriptor lock_;
    // Declared after the lock, so that they close first.
    model::FileDescriptor server_;
    std::unique_ptr<QSocketNotifier> serverNotifier_; // and the connections being heard
};
