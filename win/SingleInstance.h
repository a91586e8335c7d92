#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One editor per machine. The first instance holds a lock on a file named after a fixed
// GUID (released by the system if it dies) and listens on a socket only its own user can
// reach; a later start of the same user asks it to raise its window. A start while
// another user's editor runs finds no socket of its own user and raises nothing.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFolder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    bool isFirst() const { return lockFd_ >= 0; }
    // In the first instance: call `raise` whenever a later start asks for the window.
    void listen(const std::function<void()>& raise);
    // In a later instance: ask the first one to raise its window; false when nobody answered.
    bool raiseFirst() const;

private:
    QString serverName() const;

    QString lockFolder_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};
