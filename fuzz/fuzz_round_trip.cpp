// A tree read from any bytes, written and read again, is the same tree, as long as no
// text holds a line feed (written as CR LF by design).
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool holdsLineFeed(const model::Node& node)
{
    for (const model::NodeText* text : {&node.title, &node.crc, &node.hacker, &node.code}) {
        if (text->view().find('\n') != std::string_view::npos)
            return true;
    }
    for (const model::Node::Ptr& child : node.children()) {
        if (holdsLineFeed(*child))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    model::Node::Ptr first;
    try {
        first = model::parseCodeText(text.data());
    } catch (const model::parse_error&) {
        return 0;
    } catch (const model::node_error&) {
        return 0;
    } catch (const model::code_error&) {
        return 0;
    }
    if (!first || holdsLineFeed(*first))
        return 0;
    std::string written = model::codeFileText(*first);
    const model::Node::Ptr second = model::parseCodeText(written.data());
    if (!second || *second != *first)
        std::abort();
    return 0;
}
