#include "CodeFileRewrite.h"

#include "AtomicFileWriter.h"
#include "CodeFilePrinter.h"
#include "CommonCodeFileReader.h"
#include "CommonShapeParts.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "Node.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace model {

namespace {

// Prints what the fast reader finds in a text, or in one part of it. A start tag says
// whether children follow (and a version's, how many cheats), so a game waits for its
// first version and a version for its end; the reader's texts stay valid until the game
// has been read, when gameRead() is called.
class PrintingSink : public CommonShapeSink {
public:
    explicit PrintingSink(CodeFilePrinter& printer, TextPart part = TextPart::Whole)
        : printer_(printer), part_(part), databaseStarted_(part == TextPart::Middle || part == TextPart::Tail)
    {
    }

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
        // Before a middle part or the tail, "database" goes on.
        const bool gamesFollow = part_ == TextPart::Head || part_ == TextPart::Middle;
        if (!databaseStarted_)
            printer_.startDatabase(gamesFollow);
        if (!gamesFollow)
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
    const TextPart part_;
    bool databaseStarted_; // by this sink or, before a middle part or the tail, by another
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

// A large file's parts printed side by side, each into a text of its own, and written in
// the file's order as each can go (see CommonShapeParts::readInOrder). A few texts are
// held at a time, in buffers used again and again.
class PrintingInParts {
public:
    explicit PrintingInParts(const CommonShapeParts& parts) : parts_(parts) {}

    // False, with part of the file written, when a part left the common shape.
    bool print(const std::function<void(std::string_view)>& write)
    {
        return parts_.readInOrder([this](std::size_t part, auto) -> CommonShapeSink& { return begin(part); }, Held,
                                  [&](std::size_t part) { write(finished(part)); });
    }

private:
    // Enough that a thread seldom waits for the other to end the part before its own.
    static constexpr std::size_t Held = 3;

    struct Printing {
        TextBuffer text{HugePageBytes * 3};
        CodeFilePrinter printer{text};
        std::optional<PrintingSink> sink;
    };

    CommonShapeSink& begin(std::size_t part)
    {
        Printing& printing = printing_[part % Held];
        printing.text.clear();
        return printing.sink.emplace(printing.printer, parts_.kindOf(part));
    }

    std::string_view finished(std::size_t part)
    {
        Printing& printing = printing_[part % Held];
        printing.sink->finish();
        return printing.text.text();
    }

    const CommonShapeParts& parts_;
    Printing printing_[Held];
};

// Makes what `writer` was given durable and puts it in place.
void putInPlace(AtomicFileWriter& writer)
{
    writer.finish();
    writer.checkUnchanged();
    writer.commit();
}

// A large file without a stamp is printed in parts side by side (a stamp is the hash of
// the whole file read in order, which parts cannot give); false when it is not read so.
bool rewriteInParts(const boost::filesystem::path& from, const boost::filesystem::path& to)
{
    const std::optional<CommonShapeParts> parts = CommonShapeParts::split(from);
    if (!parts)
        return false;
    AtomicFileWriter writer(to);
    // A part that leaves the common shape leaves the temporary file to be removed with the writer.
    if (!PrintingInParts(*parts).print([&writer](std::string_view text) { writer.write(text); }))
        return false;
    putInPlace(writer);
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
    if (!refuseChangedTarget && rewriteInParts(from, to))
        return true;
    FileWindow window(from, refuseChangedTarget ? FileWindow::Stamping::On : FileWindow::Stamping::Off);
    AtomicFileWriter writer(to);
    // Anything else leaves the temporary file behind to be removed with the writer.
    if (!printAsRead([&writer](std::string_view chunk) { writer.write(chunk); },
                     [&window](CommonShapeSink& sink) { return readCommonShape(window, sink); }))
        return false;
    if (refuseChangedTarget)
        writer.setReadStamp(window.stamp());
    putInPlace(writer);
    return true;
}

} // namespace model
