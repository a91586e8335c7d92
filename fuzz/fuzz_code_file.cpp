// Any bytes as a code file: the reader either builds a tree or raises one of its model
// errors. When the fast reader of common files accepts the text, the XML parser (made to
// read it by a leading comment) must build the same tree, and counting the text as it is
// read must give the counts and duplicates of that tree, and writing it again as it is
// read must give the bytes of writing that tree.
#include "CodeFileCounts.h"
#include "CodeFileReader.h"
#include "CodeFileRewrite.h"
#include "CodeFileWriter.h"
#include "CommonCodeFileReader.h"
#include "Exceptions.h"
#include "TreeWalk.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

model::Node::Ptr parseOrNull(std::string text)
{
    try {
        return model::parseCodeText(text.data());
    } catch (const model::parse_error&) {
    } catch (const model::node_error&) {
    } catch (const model::code_error&) {
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseOrNull(text);

    const model::Node::Ptr fast = model::readCommonCodeFile(text.c_str(), std::strlen(text.c_str()));
    const auto counts = model::countCommonShape(text.c_str(), std::strlen(text.c_str()));
    if (bool(fast) != bool(counts))
        std::abort();
    if (fast) {
        const model::TreeCounts tree = model::countTree(*fast);
        const auto duplicates = static_cast<std::size_t>(fast->markDuplicates() + fast->markDuplicateCrcs());
        if (tree.games != counts->games || tree.versions != counts->versions || tree.cheats != counts->cheats
            || duplicates != counts->duplicates)
            std::abort();
        const auto rewritten = model::rewrittenCommonText(text.c_str(), std::strlen(text.c_str()));
        if (!rewritten || *rewritten != model::codeFileText(*fast))
            std::abort();
    }
    if (fast && text.rfind("\xEF\xBB\xBF", 0) != 0) {
        const model::Node::Ptr full = parseOrNull("<!---->" + text);
        if (!full || *full != *fast)
            std::abort();
    }
    return 0;
}
