#pragma once

#include "CodeFormat.h"
#include "TextBuffer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace model {

// Lays out a code file the way an indenting XML printer does, element by element in
// document order: one element a line, a tab per level, CR LF after every line and for
// every line feed inside a value. An element without children closes its start tag
// ("/>"), so each start says whether children follow.
class CodeFilePrinter {
public:
    // Hands the text to `writeChunk` in chunks of about a mebibyte.
    explicit CodeFilePrinter(const std::function<void(std::string_view)>& writeChunk);
    // Puts all of the text into `out`, for the caller to hand on: a part of a file, printed
    // side by side with the others.
    explicit CodeFilePrinter(TextBuffer& out);

    void startDatabase(bool hasGames);
    void startGame(std::string_view title, bool hasVersions);
    void startVersion(std::string_view crc, std::size_t cheats, std::string_view title);
    void cheat(CodeFormat format, std::string_view hacker, std::string_view name, std::string_view code);
    // A cheat element that already stands as cheat() would write it, copied as it is.
    void cheatAsWritten(std::string_view element);
    void endVersion(std::size_t cheats);
    void endGame(bool hasVersions);
    // Ends the file and hands out the rest of the text.
    void endDatabase(bool hasGames);

private:
    void indent(int level);
    void closeStartTag(bool childless);
    void openStartTag(std::string_view name);
    void closeElement(bool childless, int level, std::string_view name);
    void endTag(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void codeText(std::string_view code);
    void escaped(std::string_view text, int unescaped);
    void flush();

    const std::function<void(std::string_view)>* const writeChunk_;
    std::unique_ptr<TextBuffer> ownBuffer_;
    TextBuffer& out_;
};

} // namespace model
