/*
 * Fed by the common-shape reader as it streams. LintSink keeps the current game and version as a
 * message path and counts lines from the last counted position up to each cheat start. It stores a
 * finding for each cheat that lintCheat flags. writeFindings later prints them, shifted by the
 * lines of the parts before this one.
 */
#include "LintSink.h"

#include "CheatLint.h"

#include "ByteSearch.h"
#include "Node.h"
#include "Utf.h"

#include <utility>

namespace cli {

LintSink::LintSink(model::Hardware console, std::string file) : console_(console), file_(std::move(file)) {}

void LintSink::game(std::string_view title)
{
    // Each path part is cut to MessagePathPartBytes, as in messages.
    gamePath_ = "/" + model::cutText(title, model::MessagePathPartBytes);
}

void LintSink::version(std::string_view crc, std::string_view title)
{
    versionPath_ =
        gamePath_ + "/" + model::cutText(model::Node::versionText(crc, title), model::MessagePathPartBytes) + "/";
    // Resetting this per version lets the cheat limit apply to each version separately.
    cheatsOfVersion_ = 0;
}

void LintSink::cheatStarts(const char* position)
{
    line_ += static_cast<int>(model::countLineFeeds(counted_, position));
    counted_ = position;
}

// The lines up to where the reader leaves are counted while those bytes are still there.
void LintSink::textLeaves(const char* from)
{
    cheatStarts(from);
}

void LintSink::textResumes(const char* to)
{
    // The pointer moves to the new bytes without adding lines, since textLeaves already counted up
    // to where the reader left.
    counted_ = to;
}

// Returning false stops the fast reader. The count is compared before it is incremented, so with a
// limit of 3 the fourth cheat of a version returns false.
bool LintSink::cheat(std::string_view name, std::string_view hacker, model::CodeFormat format, std::string_view code,
                     std::string_view)
{
    // Past the limit the tree reader reports the error.
    if (cheatsOfVersion_++ >= static_cast<std::size_t>(model::MaxCheatsPerVersion))
        return false;
    const std::optional<CheatFinding> finding = lintCheat(console_, code, format);
    if (!finding)
        return true;
    counts.add(*finding);
    findings_.push_back(
        {line_, *finding,
         versionPath_ + model::cutText(model::Node::cheatText(name, hacker), model::MessagePathPartBytes)});
    return true;
}

void LintSink::writeFindings(std::ostream& out, int linesBefore) const
{
    // Adding linesBefore turns a line within this part into a line of the whole file.
    for (const Finding& finding : findings_)
        out << findingLine(file_, linesBefore + finding.line, finding.finding, finding.path);
}

} // namespace cli
