#include "CodeFileRewrite.h"

#include "AtomicFileWriter.h"
#include "CodeFilePrinter.h"
#include "CommonCodeFileReader.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "Node.h"

#include <functional>
#include <string_view>
#include <vector>

namespace model {

namespace {

// Prints what the fast reader finds. A start tag says whether children follow (and a
// version's, how many cheats), so a game waits for its first version and a version for
// its end; the reader's texts stay valid until the game has been read, when gameRead() is
// called.
class PrintingSink : public CommonShapeSink {
public:
    explicit PrintingSink(CodeFilePrinter& printer) : printer_(printer) {}

    void game(std::string_view title) override
    {
        if (!databaseStarted_)
            printer_.startDatabase(true);
        databaseStarted_ = true;
        gameTitle_ = title;
        inGame_ = true;
    }

    void version(std::string_view crc, std::string_view title) override
    {
        printVersion();
        if (!gameStarted_)
            printer_.startGame(gameTitle_, true);
        gameStarted_ = true;
        versionCrc_ = crc;
        versionTitle_ = title;
        inVersion_ = true;
    }

    bool cheat(std::string_view name, std::string_view hacker, CodeFormat format, std::string_view code,
               std::string_view asWritten) override
    {
        if (cheats_.size() >= static_cast<std::size_t>(MaxCheatsPerVersion))
            return false;
        cheats_.push_back({format, hacker, name, code, asWritten});
        return true;
    }

    void gameRead() override
    {
        if (!inGame_)
            return;
        printVersion();
        if (!gameStarted_)
            printer_.startGame(gameTitle_, false);
        printer_.endGame(gameStarted_);
        inGame_ = gameStarted_ = false;
    }

    void finish()
    {
        gameRead();
        if (!databaseStarted_)
            printer_.startDatabase(false);
        printer_.endDatabase(databaseStarted_);
    }

private:
    struct Cheat {
        CodeFormat format;
        std::string_view hacker, name, code, asWritten;
    };

    void printVersion()
    {
        if (!inVersion_)
            return;
        printer_.startVersion(versionCrc_, cheats_.size(), versionTitle_);
        for (const Cheat& cheat : cheats_) {
            if (cheat.asWritten.empty())
                printer_.cheat(cheat.format, cheat.hacker, cheat.name, cheat.code);
            else
                printer_.cheatAsWritten(cheat.asWritten);
        }
        printer_.endVersion(cheats_.size());
        cheats_.clear();
        inVersion_ = false;
    }

    CodeFilePrinter& printer_;
    bool databaseStarted_ = false;
    bool inGame_ = false;
    bool gameStarted_ = false;
    bool inVersion_ = false;
    std::string_view gameTitle_, versionCrc_, versionTitle_;
    std::vector<Cheat> cheats_;
};

// Prints to `write` what `read` hands the sink it is given; false, with part of it
// printed, when the text leaves the common shape.
template <typename Read> bool printAsRead(const std::function<void(std::string_view)>& write, Read read)
{
    CodeFilePrinter printer(write);
    PrintingSink printing(printer);
    if (!read(printing))
        return false;
    printing.finish();
    return true;
}

} // namespace

std::optional<std::string> rewrittenCommonText(const char* text, std::size_t size)
{
    std::string written;
    if (!printAsRead([&written](std::string_view chunk) { written += chunk; },
                     [&](CommonShapeSink& sink) { return readCommonShape(text, size, sink); }))
        return std::nullopt;
    return written;
}

bool rewriteCommonCodeFile(const boost::filesystem::path& from, const boost::filesystem::path& to,
                           bool refuseChangedTarget)
{
    resolveInterruptedWrite(from);
    FileWindow window(from, refuseChangedTarget ? FileWindow::Stamping::On : FileWindow::Stamping::Off);
    AtomicFileWriter writer(to);
    // Anything else leaves the temporary file behind to be removed with the writer.
    if (!printAsRead([&writer](std::string_view chunk) { writer.write(chunk); },
                     [&window](CommonShapeSink& sink) { return readCommonShape(window, sink); }))
        return false;
    if (refuseChangedTarget)
        writer.setReadStamp(window.stamp());
    writer.finish();
    writer.checkUnchanged();
    writer.commit();
    return true;
}

} // namespace model
