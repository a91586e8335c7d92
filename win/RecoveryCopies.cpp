/*
 * Keeps crash copies of unsaved documents, each a file made of a header followed by the document's
 * printed bytes. changed() marks a console due and restarts one single-shot timer. When the timer
 * fires, writeDue() takes each due snapshot on the window's thread and queues its atomic write on
 * writer_. writer_ is the one-thread pool that also runs the removals from discard() and
 * discardCopy(), so file operations happen in the order they were queued. Reading goes the other
 * way: copiesStartingWith() scans the folder, keeps only this user's private copies and parses
 * their headers, and readTree() parses the bytes after the header.
 */
#include "RecoveryCopies.h"

#include "AtomicFileWriter.h"
#include "BackgroundWork.h"
#include "CodeFileReader.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

constexpr mode_t CopyMode = 0600;
// The first line of every copy; parseHeader() refuses a file that does not start with it.
const std::string Magic = "quillet recovery 1\n";
const std::string Suffix = ".recovery";

// Writes each byte as two lowercase hex digits (digits holds two digits plus the terminator), so
// "/x" gives "2f78". The code file's path is stored this way so that spaces or newlines in it
// cannot split the header's whitespace-separated fields or end the header early.
std::string hex(const std::string& bytes)
{
    std::string text;
    char digits[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// Reads pairs of digits back into bytes. An odd last character is dropped, and a pair that does
// not begin with a hex digit makes std::stoi throw.
std::string unhex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

// The record as lines before the copy's bytes, ending in an empty line.
std::string header(const RecoveryRecord& record)
{
    std::ostringstream out;
    out << Magic << "file " << hex(record.codeFile.string()) << "\nconsole " << record.console << "\nfolder "
        << record.inFolder << "\nstamp ";
    // The six stamp fields share one line, separated by spaces; without a stamp, the word none
    // stands there. Either way, the blank line after it ends the header.
    if (const auto& stamp = record.diskStamp)
        out << stamp->present << ' ' << stamp->device << ' ' << stamp->inode << ' ' << stamp->size << ' '
            << stamp->modifiedNs << ' ' << stamp->hash << "\n\n";
    else
        out << "none\n\n";
    return out.str();
}

// The record of a copy's text and where its bytes start; nothing when it is not one.
std::optional<RecoveryRecord> parseHeader(const std::string& text, std::size_t& bytesStart)
{
    // The first blank line ends the header. The magic ends in a single newline and hex paths
    // contain none, so no blank line can come earlier.
    const std::size_t end = text.find("\n\n");
    if (text.compare(0, Magic.size(), Magic) != 0 || end == std::string::npos)
        return std::nullopt;
    std::istringstream in(text.substr(Magic.size(), end - Magic.size()));
    std::string key;
    std::string file;
    std::string stamp;
    RecoveryRecord record;
    in >> key >> file >> key >> record.console >> key >> record.inFolder >> key;
    // Each field follows its key word; the keys are read into key and the last one must be stamp.
    // A console outside the range from 0 up to HardwareCount minus one refuses the copy.
    if (!in || key != "stamp" || record.console < 0 || record.console >= model::HardwareCount)
        return std::nullopt;
    record.codeFile = unhex(file);
    model::FileStamp disk;
    // With none in place of a stamp, the first read fails and diskStamp stays empty; the copy is
    // still accepted.
    if (in >> disk.present >> disk.device >> disk.inode >> disk.size >> disk.modifiedNs >> disk.hash)
        record.diskStamp = disk;
    // Skips both newlines, so bytesStart points at the document's first byte.
    bytesStart = end + 2;
    return record;
}

// A copy is ours only when it is a plain file of this user's that nobody else may open:
// anything else in the folder was not written by us and is never offered. `writtenNs`
// receives when it was written.
bool isOwnPrivateCopy(const fs::path& path, std::int64_t* writtenNs = nullptr)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link is never a regular file here and is refused;
    // any group or other permission bit refuses the file too.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return false;
    if (writtenNs)
        *writtenNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

std::string nanosecondsNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::string readText(const fs::path& path)
{
    // readTree() is handed a record from its caller, so the file is checked here as well before
    // its bytes are read.
    if (!isOwnPrivateCopy(path))
        throw model::stream_error(model::translated(model::CannotReadMessage), model::pathToUtf16(path));
    const model::FileContent content = model::readFileContent(path);
    return std::string(content.bytes.get(), content.size);
}

} // namespace

RecoveryCopies::RecoveryCopies(QString folder, Snapshot snapshot)
    : folder_(std::move(folder)), started_(nanosecondsNow()), snapshot_(std::move(snapshot))
{
    writer_.setMaxThreadCount(1); // copies are written and removed in the order asked
    // Single shot, so each call of changed() pushes the write back instead of adding another one.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { writeDue(); });
}

RecoveryCopies::~RecoveryCopies()
{
    // Lets queued writes and removals finish before the object goes.
    writer_.waitForDone();
}

std::string RecoveryCopies::namePrefix(const fs::path& codeFile) const
{
    // The prefix is sixteen hex digits of the absolute path's hash plus a dot, which is 17
    // characters and the terminator; a hash of 0xab gives 00000000000000ab.
    char name[18];
    std::snprintf(name, sizeof name, "%016llx.",
                  static_cast<unsigned long long>(model::hashBytes(fs::absolute(codeFile).string())));
    return name;
}

fs::path RecoveryCopies::copyPathFor(const fs::path& codeFile) const
{
    // A restored copy keeps its own name, so later writes replace it instead of starting a second
    // copy.
    const auto adopted = adopted_.find(fs::absolute(codeFile));
    if (adopted != adopted_.end())
        return adopted->second;
    // encodeName gives the folder in the file system's encoding. For pid 4242 started at 123, the
    // name is the prefix, then 4242-123, then .recovery.
    return fs::path(QFile::encodeName(folder_).toStdString()) / (namePrefix(codeFile) + runName() + Suffix);
}

// Tells this run's copies from those of runs before it and of other runs at once (a
// child process included).
std::string RecoveryCopies::runName() const
{
    return std::to_string(::getpid()) + '-' + started_;
}

void RecoveryCopies::changed(model::Hardware console)
{
    if (folder_.isEmpty())
        return;
    // due_ is a set, so several changes to one console within the delay produce one write.
    // Restarting the timer keeps that write DelayMs after the last change.
    due_.insert(console);
    timer_.start(DelayMs);
}

void RecoveryCopies::discard(const fs::path& codeFile)
{
    if (folder_.isEmpty())
        return;
    // The removal is queued behind any writes already on writer_, so an earlier write cannot
    // recreate the copy after it is removed.
    remove(copyPathFor(codeFile));
    // Later copies of this code file go back to this run's own name.
    adopted_.erase(fs::absolute(codeFile));
}

void RecoveryCopies::discardCopy(const RecoveryRecord& record)
{
    remove(record.copy);
}

void RecoveryCopies::adopt(const RecoveryRecord& record)
{
    adopted_[fs::absolute(record.codeFile)] = record.copy;
}

void RecoveryCopies::remove(const fs::path& copy)
{
    writer_.start([copy] {
        // A copy that is already gone is not an error.
        boost::system::error_code ignored;
        fs::remove(copy, ignored);
    });
}

void RecoveryCopies::flush()
{
    // A pending timer means snapshots not yet taken; they are written now instead of after the
    // delay.
    if (timer_.isActive()) {
        timer_.stop();
        writeDue();
    }
    writer_.waitForDone();
}

// The snapshots are taken here, on the window's thread, so that the tree does not change
// under them; the writing is left to the writer's thread. While background work runs on
// the documents, the copies wait for it, like everything else a timer starts.
void RecoveryCopies::writeDue()
{
    // due_ is kept, so the marked consoles are written on the retry 100 ms later.
    if (isBackgroundWorkRunning()) {
        timer_.start(RetryWhileBusyMs);
        return;
    }
    for (const model::Hardware console : due_) {
        // No snapshot means no unsaved changes, so nothing is written.
        std::optional<RecoverySnapshot> snapshot = snapshot_(console);
        if (!snapshot)
            continue;
        const fs::path copy = copyPathFor(snapshot->record.codeFile);
        // The whole text is built here and moved into the task, so the writer's thread never
        // touches a document.
        std::string text = header(snapshot->record) + snapshot->bytes;
        writer_.start([copy, text = std::move(text)] {
            try {
                model::AtomicFileWriter writer(copy, std::nullopt, CopyMode);
                writer.write(text);
                writer.commit();
            } catch (const std::exception&) {
                // No copy this time; the next change tries again.
            }
        });
    }
    // Cleared only after every due console has been handled.
    due_.clear();
}

std::vector<RecoveryRecord> RecoveryCopies::recordsFor(const fs::path& codeFile) const
{
    // Unreadable copies are kept here so that the user can still be told about them.
    std::vector<RecoveryRecord> found = copiesStartingWith(namePrefix(codeFile), false);
    const fs::path own = copyPathFor(codeFile);
    // This run's own copy, or its adopted one, is not offered back to it.
    found.erase(std::remove_if(found.begin(), found.end(), [&](const auto& record) { return record.copy == own; }),
                found.end());
    // A copy whose header could not be read has an empty code file. It takes the one asked about,
    // since its name's hash matched.
    for (RecoveryRecord& record : found)
        if (record.codeFile.empty())
            record.codeFile = fs::absolute(codeFile);
    return found;
}

std::vector<RecoveryRecord> RecoveryCopies::records() const
{
    return copiesStartingWith(std::string(), true);
}

std::vector<RecoveryRecord> RecoveryCopies::copiesStartingWith(const std::string& prefix, bool readableOnly) const
{
    std::vector<RecoveryRecord> found;
    boost::system::error_code error;
    const fs::path folder(QFile::encodeName(folder_).toStdString());
    // Any error, a missing folder included, ends the scan with what was found so far; an empty
    // folder_ finds nothing.
    for (fs::directory_iterator entry(folder, error), end; !folder_.isEmpty() && !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::int64_t writtenNs = 0;
        // An empty prefix, as records() passes, matches every name.
        if (name.compare(0, prefix.size(), prefix) != 0 || entry->path().extension() != Suffix
            || !isOwnPrivateCopy(entry->path(), &writtenNs))
            continue;
        RecoveryRecord record;
        try {
            std::size_t start = 0;
            if (const auto parsed = parseHeader(readText(entry->path()), start))
                record = *parsed;
            else if (readableOnly)
                continue;
        } catch (const std::exception&) {
            // A copy that cannot be read or parsed is skipped by records(). recordsFor() keeps it
            // with only its path and write time.
            if (readableOnly)
                continue;
        }
        record.copy = entry->path();
        record.writtenNs = writtenNs;
        found.push_back(record);
    }
    // Newest first; the sort is stable, so copies written in the same nanosecond keep directory
    // order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.writtenNs > b.writtenNs; });
    return found;
}

model::Node::Ptr RecoveryCopies::readTree(const RecoveryRecord& record) const
{
    std::string text = readText(record.copy);
    std::size_t start = 0;
    // A header that fails to parse is reported the same way as an unreadable copy.
    if (!parseHeader(text, start))
        throw model::stream_error(model::translated(model::CannotReadMessage), model::pathToUtf16(record.copy));
    try {
        model::Node::Ptr root = model::parseCodeText(&text[start]);
        // Bytes that parse to nothing give an empty root rather than a null tree.
        return root ? root : std::make_shared<model::Node>(model::NodeType::Root);
    } catch (model::parse_error& error) {
        // The error names the copy rather than the code file, so the message points at the file
        // that holds the bad text.
        error.file = model::pathToUtf16(record.copy);
        throw;
    }
}
