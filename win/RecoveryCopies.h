#pragma once

#include "FileStamp.h"
#include "Hardware.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a recovery copy stands for: the code file, its console, whether it was open as
// part of a cheats folder, and what the file held when the tree was read from it.
struct RecoveryRecord {
    boost::filesystem::path codeFile;
    model::Hardware console = 0;
    bool inFolder = true;
    std::optional<model::FileStamp> diskStamp;
};

// A document's unsaved tree, printed on the window's thread.
struct RecoverySnapshot {
    RecoveryRecord record;
    std::string bytes;
};

// Copies of documents with unsaved changes, so that a crash does not lose them. About two
// seconds after a document's last change its snapshot is taken (on the window's thread)
// and written by the safe writer on a thread of its own, which also removes the copies of
// documents that were saved or whose changes were dropped, in the order asked. The copies
// live in a private folder of the user's (mode 0700, each copy 0600), named by a hash of
// the code file's whole path, so that two folders with the same file names never share
// one.
class RecoveryCopies : public QObject {
public:
    static constexpr int DelayMs = 2000;
    static constexpr int RetryWhileBusyMs = 100;
    // The snapshot of a console's document, or nothing when it has no unsaved changes.
    using Snapshot = std::function<std::optional<RecoverySnapshot>(model::Hardware console)>;

    // No copies are kept when `folder` is empty.
    RecoveryCopies(QString folder, Snapshot snapshot);
    ~RecoveryCopies() override;

    void changed(model::Hardware console);
    void discard(const boost::filesystem::path& codeFile);
    // Waits until every copy asked for is written or removed.
    void flush();

    // The copy kept for a code file, if any. One that cannot be read still counts (with
    // what is known of it): it is reported when its tree is asked for, and kept.
    std::optional<RecoveryRecord> recordFor(const boost::filesystem::path& codeFile) const;
    // Every record kept.
    std::vector<RecoveryRecord> records() const;
    // The tree of the copy for a code file; raises the reader's exceptions, and
    // stream_error when the copy cannot be read.
    model::Node::Ptr readTree(const boost::filesystem::path& codeFile) const;
    boost::filesystem::path copyPathFor(const boost::filesystem::path& codeFile) const;

private:
    void writeDue();

    QString folder_;
    Snapshot snapshot_;
    QTimer timer_;
    std::set<model::Hardware> due_;
    QThreadPool writer_;
};
