#pragma once

#include "CodeFormat.h"
#include "Node.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace model {

class FileWindow;

// What the fast reader finds, element by element in document order: a game, a version of
// the last game, a cheat of the last version. `cheat` returns false when that version
// already holds the most cheats it may; its `asWritten` is the whole element when that
// stands exactly as the printer writes it (see readCheatAsWritten), and empty otherwise.
// The texts stay valid until the game they belong to has been read.
class CommonShapeSink {
public:
    virtual ~CommonShapeSink() = default;
    virtual void game(std::string_view title) = 0;
    virtual void version(std::string_view crc, std::string_view title) = 0;
    virtual bool cheat(std::string_view name, std::string_view hacker, CodeFormat format, std::string_view code,
                       std::string_view asWritten) = 0;
    // Where the next cheat's start tag begins in the text, just before cheat() is called.
    virtual void cheatStarts(const char* /*position*/) {}
    // The last game has been read (or "database", when no game is open): its texts go next.
    virtual void gameRead() {}
    // Where the reader goes on: at the start of its text, and, with a window that moves on,
    // at the start of each next text.
    virtual void textResumes(const char* /*to*/) {}
    // The reader leaves its text at `from`: before it moves on to the next text, which then
    // starts with what followed, and where it ends reading. Pointers into the old text are
    // valid until then, not after.
    virtual void textLeaves(const char* /*from*/) {}
};

// Told where the fast reader stands after each game and after "database": nothing before
// that is read again, and the texts handed on so far are valid until it returns. Returns
// the text from there on, which may have moved or grown.
using ReadProgress = std::function<std::string_view(const char* position)>;

// What part of a file a text is. A large file can be read in parts side by side, split
// just before games: the head ends between games, "database" still open, a middle part
// starts with a game and ends between games, and the tail starts with a game.
enum class TextPart { Whole, Head, Middle, Tail };

// The fast reader's pass over `text` (see readCommonCodeFile) handing what it finds to
// `sink`; false, with part of the file handed on, when the text leaves the common shape.
bool readCommonShape(const char* text, std::size_t size, CommonShapeSink& sink, const ReadProgress& progress = nullptr,
                     TextPart part = TextPart::Whole);

// The same over all that `window` holds, read on as the reader goes; false also when a
// game is too large to be seen whole in the window.
bool readCommonShape(FileWindow& window, CommonShapeSink& sink, TextPart part = TextPart::Whole);

// Reads a code file of the common shape quickly, without building an XML document first:
// declarations or processing instructions, then "database" with "game", "version" and
// "cheat" elements, attributes, text and the predefined and numeric character references.
// Returns an empty pointer for anything else (comments, CDATA, other entities, unexpected
// names, errors of any kind, the cheat limit): the XML parser then reads the file, so
// results and errors are always the parser's own. Never changes `text`. Given
// `duplicates`, the reader marks the tree's duplicates as it goes (see DuplicateMarker)
// and counts them there.
Node::Ptr readCommonCodeFile(const char* text, std::size_t size, const ReadProgress& progress = nullptr,
                             int* duplicates = nullptr);
// The same through `window` (see readCommonShape).
Node::Ptr readCommonCodeFile(FileWindow& window, int* duplicates = nullptr);

} // namespace model
