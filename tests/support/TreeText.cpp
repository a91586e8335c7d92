/*
 * Lets tests state trees as text. An indented outline becomes a tree of games, versions and
 * cheats, and a tree is printed back in the same outline form. Fixed XML snippets and the writer's
 * code-file text for an outline are also provided. treeFromOutline keeps the latest open node of
 * each level as the parent of the next line, and appendOutline walks children in order to write
 * the reverse.
 */
#include "TreeText.h"

#include "CodeFileWriter.h"

#include "CodeFileReader.h"
#include "CodeFormat.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

using model::Node;
using model::NodeType;

namespace {

Node::Ptr cheatFromLine(const std::string& line)
{
    // The author is the text between the last " [" before the first ']' and that ']'. For "Speed
    // [Ann] = 1234:56 #Raw" this gives name "Speed", author "Ann", and rest " = 1234:56 #Raw".
    const std::size_t open = line.rfind(" [", line.find(']'));
    const std::size_t close = line.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        throw std::invalid_argument("cheat line needs 'name [author]': " + line);
    Node::Ptr cheat = model::makeCheat(line.substr(0, open), line.substr(open + 2, close - open - 2));
    std::string rest = line.substr(close + 1);
    // The format is split off before the code is read. " = 1234:56 #Raw" gives format "Raw" and
    // leaves " = 1234:56", whose code is "1234:56".
    const std::size_t hash = rest.find(" #");
    if (hash != std::string::npos) {
        cheat->format = model::formatFromName(rest.substr(hash + 2));
        rest.erase(hash);
    }
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    if (rest.rfind(" = ", 0) == 0)
        cheat->code = rest.substr(3);
    return cheat;
}

Node::Ptr versionFromLine(const std::string& line)
{
    // The CRC runs up to the first blank, and the title is everything after it. With no blank, the
    // title is empty.
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return model::makeVersion(line, "");
    return model::makeVersion(line.substr(0, blank), line.substr(blank + 1));
}

} // namespace

Node::Ptr treeFromOutline(const std::string& outline)
{
    auto root = std::make_shared<Node>(NodeType::Root);
    std::vector<Node::Ptr> open{root};
    std::istringstream lines(outline);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t depth = line.find_first_not_of(' ');
        // Lines of blanks only, or empty lines, are skipped.
        if (depth == std::string::npos)
            continue;
        // Two blanks make a level, and odd indents round down: three blanks give level 1. Level 2
        // and deeper are all cheats.
        const std::size_t level = depth / 2;
        const std::string text = line.substr(depth);
        Node::Ptr node = level == 0 ? model::makeGame(text) : level == 1 ? versionFromLine(text) : cheatFromLine(text);
        // open[L] is the parent for a node of level L. Resizing drops deeper entries when the
        // outline steps back, and the new node becomes the parent for level L+1.
        open.resize(level + 1);
        open.back()->appendChild(node);
        open.push_back(node);
    }
    return root;
}

// The text is taken by copy, so whatever the parser does with its buffer leaves the caller's
// string untouched.
Node::Ptr parseText(std::string text)
{
    return model::parseCodeText(text.data());
}

namespace {

void appendOutline(const Node& node, int level, bool withFlags, std::string& out)
{
    // The root writes no line of its own, and its children start at level 0.
    if (node.type != NodeType::Root) {
        out.append(static_cast<std::size_t>(level) * 2, ' ');
        out += node.type == NodeType::Version ? node.displayText().substr(4) : node.displayText();
        if (node.type == NodeType::Cheat && !node.code.empty())
            out += " = " + node.code;
        if (node.type == NodeType::Cheat && node.format != 0)
            out += std::string(" #").append(model::formatName(node.format));
        // The marks follow the label in this order, so a modified duplicate ends in "+ !".
        if (withFlags && node.flags.test(Node::Modified))
            out += " +";
        if (withFlags && node.flags.test(Node::Duplicate))
            out += " !";
        out += "\n";
    }
    for (const Node::Ptr& child : node.children())
        appendOutline(*child, node.type == NodeType::Root ? 0 : level + 1, withFlags, out);
}

} // namespace

std::string outlineOf(const Node& root, bool withFlags)
{
    std::string out;
    appendOutline(root, 0, withFlags, out);
    return out;
}

// versionOutline(2) gives "G\n  1\n    c0 [x]\n    c1 [x]\n". versionXml(2) gives the same game as
// elements.
std::string versionOutline(int cheats)
{
    std::string outline = "G\n  1\n";
    for (int i = 0; i < cheats; ++i)
        outline += "    c" + std::to_string(i) + " [x]\n";
    return outline;
}

std::string versionXml(int cheats)
{
    std::string xml = "<game title=\"G\"><version CRC=\"1\">";
    for (int i = 0; i < cheats; ++i)
        xml += "<cheat hacker=\"x\" name=\"c" + std::to_string(i) + "\"/>";
    return xml + "</version></game>";
}

std::string gamesWithDuplicatesXml()
{
    return "<game title=\"A\"><version CRC=\"1\">"
           "<cheat name=\"x\" hacker=\"h\">1234:56</cheat><cheat name=\"x\" hacker=\"h\"/>"
           "<cheat name=\"x\" hacker=\"i\"/><cheat name=\"ab\" hacker=\"c\"/>"
           "<cheat name=\"a\" hacker=\"bc\"/></version><version CRC=\"1\"/></game>\n"
           "<game title=\"A\"><version CRC=\"1\"/><version CRC=\"2\"/></game>\n"
           "<game title=\"B\"/>\n";
}

std::string codeFileXml(const std::string& body)
{
    // The body sits inside a database element with fmtver 1.0, after the XML declaration.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<database fmtver=\"1.0\">\n" + body + "</database>\n";
}

std::string codeFileOf(const std::string& outline)
{
    // The outline goes through the real writer, so the expected text follows whatever the writer
    // produces.
    return model::codeFileText(*treeFromOutline(outline));
}

} // namespace testing_support
