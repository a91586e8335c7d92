#include "CodeFileReader.h"

#include "CodeFileVocabulary.h"
#include "CodeFormat.h"
#include "CommonCodeFileReader.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "FileWindow.h"
#include "InPlaceBackup.h"
#include "Utf.h"
#include "XmlParse.h"

#include <boost/format.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace model {

const char* const VersionMismatchMessage = N_("バージョンが一致しません。");
const char* const UnexpectedNodeMessage = N_("正しくないノードが存在しています。");
const char* const UnsupportedFormatMessage = N_("%sは非対応のフォーマット形式です。");
const char* const NoDatabaseMessage = N_("database要素がありません。");

namespace {

using XmlNode = rapidxml::xml_node<char>;

bool hasName(const XmlNode& node, const char* name)
{
    const std::size_t length = std::strlen(name);
    return node.name_size() == length && std::memcmp(node.name(), name, length) == 0;
}

std::string attributeText(const XmlNode& element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element.first_attribute(name, std::strlen(name));
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// The parser's trimming steps back past the start of a text that decodes to nothing but
// whitespace (" &#32;"), leaving a wrapped-around length: such a text is empty.
std::string elementText(const XmlNode& element)
{
    const std::size_t size = element.value_size();
    return size > static_cast<std::size_t>(PTRDIFF_MAX) ? std::string() : std::string(element.value(), size);
}

// Every child of a container must be an element of one name.
void expectName(const XmlNode& child, const char* name, const Node& parent)
{
    if (!hasName(child, name))
        throw node_error(translated(UnexpectedNodeMessage),
                         parent.path(MessagePathPartBytes) + "/"
                             + cutText({child.name(), child.name_size()}, MessagePathPartBytes));
}

void readCheat(const XmlNode& element, Node& version)
{
    expectName(element, vocabulary::Cheat.data(), version);
    Node::Ptr cheat =
        makeCheat(attributeText(element, vocabulary::Name.data()), attributeText(element, vocabulary::Hacker.data()));
    if (const auto* format = element.first_attribute(vocabulary::Format.data(), vocabulary::Format.size())) {
        const std::string name(format->value(), format->value_size());
        try {
            cheat->format = formatFromName(name);
        } catch (const std::runtime_error&) {
            throw node_error(
                (boost::format(translated(UnsupportedFormatMessage)) % cutText(name, MessagePathPartBytes)).str(),
                version.path(MessagePathPartBytes));
        }
    }
    cheat->code = elementText(element);
    version.appendChild(std::move(cheat));
}

void readVersion(const XmlNode& element, Node& game)
{
    expectName(element, vocabulary::Version.data(), game);
    Node::Ptr version =
        makeVersion(attributeText(element, vocabulary::Crc.data()), attributeText(element, vocabulary::Title.data()));
    game.appendChild(version);
    for (const XmlNode* child = element.first_node(); child; child = child->next_sibling())
        readCheat(*child, *version);
}

void readGame(const XmlNode& element, Node& root)
{
    expectName(element, vocabulary::Game.data(), root);
    Node::Ptr game = makeGame(attributeText(element, vocabulary::Title.data()));
    root.appendChild(game);
    for (const XmlNode* child = element.first_node(); child; child = child->next_sibling())
        readVersion(*child, *game);
}

// The general path: the XML parser builds a document first.
Node::Ptr parseWithXmlParser(char* text, std::size_t size)
{
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    parseXmlInPlace<rapidxml::parse_trim_whitespace>(*document, text, size);

    const XmlNode* database = document->first_node(vocabulary::Database.data(), vocabulary::Database.size());
    if (!database)
        return nullptr;
    const auto* version =
        database->first_attribute(vocabulary::FormatVersionAttribute.data(), vocabulary::FormatVersionAttribute.size());
    if (!version || std::string_view(version->value(), version->value_size()) != vocabulary::FormatVersion)
        throw node_error(translated(VersionMismatchMessage), std::string(vocabulary::Database));

    auto root = std::make_shared<Node>(NodeType::Root);
    for (const XmlNode* child = database->first_node(); child; child = child->next_sibling())
        readGame(*child, *root);
    return root;
}

} // namespace

Node::Ptr parseCodeText(char* text)
{
    const std::size_t size = std::strlen(text);
    if (Node::Ptr root = readCommonCodeFile(text, size))
        return root;
    return parseWithXmlParser(text, size);
}

namespace {

// The tree reader's window. The tree being built costs far more time than the reads, so a
// window smaller than the counting readers' reads as fast, and takes 3.5 MiB less off the
// peak of a large file's open. A game of up to an eighth of it is always seen whole, and
// real games are small: the largest of the RetroArch collection's MD, GBA and SFC cheats,
// imported, takes 14 KiB.
constexpr std::size_t TreeWindowBytes = (512u << 10) - 1;

// A file of the common shape read through a small window; nothing for any other file, or
// for one with a game too large to be seen whole in the window.
Node::Ptr readThroughWindow(const boost::filesystem::path& path, FileStamp* stamp, int* duplicates)
{
    FileWindow window(path, stamp ? FileWindow::Stamping::On : FileWindow::Stamping::Off, TreeWindowBytes);
    Node::Ptr root = readCommonCodeFile(window, duplicates);
    if (!root)
        return nullptr;
    if (stamp)
        *stamp = window.stamp();
    return root;
}

} // namespace

Node::Ptr readCodeFile(const boost::filesystem::path& path, FileStamp* stamp, int* duplicates)
{
    resolveInterruptedWrite(path);
    if (Node::Ptr root = readThroughWindow(path, stamp, duplicates))
        return root;
    return parseFileContent(path, [&](FileContent& content) {
        // What the fast reader has read is given back as it goes; should the file then
        // need the XML parser after all, it is read again.
        const std::size_t size = std::strlen(content.bytes.get());
        Node::Ptr root = readCommonCodeFile(content.bytes.get(), size,
                                            content.releasingBehind(content.bytes.get() + size), duplicates);
        if (!root && content.released())
            content = readFileContent(path);
        if (stamp)
            *stamp = content.stamp;
        if (root)
            return root;
        root = parseWithXmlParser(content.bytes.get(), std::strlen(content.bytes.get()));
        if (root && duplicates)
            *duplicates = root->markDuplicates() + root->markDuplicateCrcs();
        return root;
    });
}

} // namespace model
