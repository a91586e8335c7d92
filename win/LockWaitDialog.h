#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>

class Prompter;
class QProgressDialog;
class QWidget;

// While a read or a save on a worker thread waits for a file another program is using,
// a small modal dialog says so, and its cancel button stops the wait (the work then fails
// with the lock's message). It is the wait of every file lock of the process for as long
// as it lives.
class CLockWaitDialog : public QObject {
public:
    CLockWaitDialog(Prompter& prompter, QWidget* parent);
    ~CLockWaitDialog() override;

private:
    void show(const QString& file);
    void close();

    Prompter& prompter_;
    QWidget* parent_;
    QPointer<QProgressDialog> dialog_;
    std::atomic<bool> cancelled_{false};
};
