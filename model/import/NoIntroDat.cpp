/*
 * Turns the text of a clrmamepro-style DAT file into its games. DatTokens cuts the text into bare
 * words, quoted strings and single parentheses, counting line feeds as it goes. parseNoIntroDat
 * walks those tokens with a stack naming each open "( ... )" block after the unquoted token before
 * it. The first name in the top-level clrmamepro block is stamped onto each game as that game's
 * block opens, so games before the header get an empty system. A top-level game block keeps its
 * first name and the first crc of a second-level rom block, and is kept at its ")" only when it
 * has that crc.
 */
#include "NoIntroDat.h"

#include "Exceptions.h"
#include "Translation.h"
#include "FileContent.h"
#include "Utf.h"
#include "XmlLexer.h"

namespace model {

const char* const UnbalancedMessage = N_("括弧の対応が取れていません");
const char* const UnterminatedStringMessage = N_("文字列が閉じていません");

namespace {

// The words, strings and parentheses of the text, with the line each stands on.
class DatTokens {
public:
    explicit DatTokens(std::string_view text) : text_(text) {}

    // False at the end of the text.
    bool next(std::string& token, bool& quoted)
    {
        // Line feeds skipped here are counted so that line() is the line of the token about to be
        // read; an unterminated string is reported on the line its quote opens.
        while (at_ < text_.size() && xml::isSpace(text_[at_]))
            line_ += text_[at_++] == '\n' ? 1 : 0;
        if (at_ == text_.size())
            return false;
        quoted = text_[at_] == '"';
        if (quoted) {
            const std::size_t close = text_.find('"', at_ + 1);
            if (close == std::string_view::npos)
                throw parse_error(translated(UnterminatedStringMessage), line_);
            // Quoted strings have no escapes and end at the next quote. Line feeds inside them
            // still count, so later lines stay right.
            token.assign(text_.substr(at_ + 1, close - at_ - 1));
            for (const char c : token)
                line_ += c == '\n' ? 1 : 0;
            at_ = close + 1;
        } else if (text_[at_] == '(' || text_[at_] == ')') {
            token.assign(1, text_[at_++]);
        } else {
            // A bare word also ends at a parenthesis, so "game(" gives "game" and then "(".
            const std::size_t start = at_;
            while (at_ < text_.size() && !xml::isSpace(text_[at_]) && text_[at_] != '(' && text_[at_] != ')')
                ++at_;
            token.assign(text_.substr(start, at_ - start));
        }
        return true;
    }

    int line() const { return line_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<DatGame> parseNoIntroDat(std::string_view text)
{
    DatTokens tokens(text);
    std::vector<DatGame> games;
    std::vector<std::string> blocks; // the names of the open "( ... )" blocks
    std::string previous;
    std::string token;
    bool quoted = false;
    DatGame game;
    std::string system;
    while (tokens.next(token, quoted)) {
        if (!quoted && token == "(") {
            // A quoted token leaves `previous` empty, so `"game" (` opens a block with an empty
            // name rather than a game block.
            blocks.push_back(previous);
            if (blocks.size() == 1 && previous == "game")
                game = DatGame{{}, {}, system};
        } else if (!quoted && token == ")") {
            if (blocks.empty())
                throw parse_error(translated(UnbalancedMessage), tokens.line());
            // Only a top-level game block with a CRC becomes a game, so a game without a ROM is
            // dropped.
            if (blocks.size() == 1 && blocks.back() == "game" && !game.crc.empty())
                games.push_back(game);
            blocks.pop_back();
        } else if (blocks.size() == 1 && blocks.front() == "clrmamepro" && previous == "name" && system.empty()) {
            system = token;
        } else if (blocks.size() == 1 && blocks.front() == "game" && previous == "name" && game.name.empty()) {
            game.name = token;
        } else if (blocks.size() == 2 && blocks.back() == "rom" && previous == "crc" && game.crc.empty()) {
            game.crc = token;
        }
        // Quoted tokens never act as keywords: a quoted "name" is not followed by a name value.
        previous = quoted ? std::string() : token;
    }
    if (!blocks.empty())
        throw parse_error(translated(UnbalancedMessage), tokens.line());
    return games;
}

std::vector<DatGame> readNoIntroDat(const boost::filesystem::path& path)
{
    return parseFileContent(path, [](const FileContent& content) {
        return parseNoIntroDat({content.bytes.get(), content.size});
    });
}

} // namespace model
