#pragma once

#include "FileStamp.h"
#include "Hardware.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a recovery copy stands for: the code file, its console, whether it was open as
// part of a cheats folder, and what the file held when the tree was read from it; and
// the copy itself, with when it was last written.
struct RecoveryRecord {
    boost::filesystem::path codeFile;
    model::Hardware console = 0;
    bool inFolder = true;
    std::optional<model::FileStamp> diskStamp;
    boost::filesystem::path copy;
    std::int64_t writtenNs = 0;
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
// one, and by the run that wrote them: a run writes only its own copy of a file, so that
// a copy of a crashed run the user has not decided on yet is never overwritten. A copy
// that is restored becomes the run's own.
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
    // This run's copy of the code file goes: its changes were saved or dropped.
    void discard(const boost::filesystem::path& codeFile);
    // The copy goes: the user dropped what it holds.
    void discardCopy(const RecoveryRecord& record);
    // The restored copy becomes this run's copy of its code file.
    void adopt(const RecoveryRecord& record);
    // Waits until every copy asked for is written or removed.
    void flush();

    // The copies kept for a code file, newest first, this run's own left out. One that
    // cannot be read still counts (with what is known of it): it is reported when its
    // tree is asked for, and kept.
    std::vector<RecoveryRecord> recordsFor(const boost::filesystem::path& codeFile) const;
    // Every copy that can be read, newest first.
    std::vector<RecoveryRecord> records() const;
    // The tree of a copy; raises the reader's exceptions, and stream_error when the copy
    // cannot be read.
    model::Node::Ptr readTree(const RecoveryRecord& record) const;
    // Where this run keeps its copy of the code file.
    boost::filesystem::path copyPathFor(const boost::filesystem::path& codeFile) const;

private:
    void writeDue();
    void remove(const boost::filesystem::path& copy);
    std::string runName() const;
    std::string namePrefix(const boost::filesystem::path& codeFile) const;
    // Copies of this user's in the folder whose names start with `prefix`, newest first.
    std::vector<RecoveryRecord> copiesStartingWith(const std::string& prefix, bool readableOnly) const;

    QString folder_;
    std::string started_; // names this run's copies, with the process id
    std::map<boost::filesystem::path, boost::filesystem::path> adopted_; // code file to copy
    Snapshot snapshot_;
    QTimer timer_;
    std::set<model::Hardware> due_;
    QThreadPool writer_;
};
