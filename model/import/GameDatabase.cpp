/*
 * Loads the console's exported game database XML into a flat list of records, appending across
 * files. It filters those records by console and can turn them into empty versions of a code tree.
 */
#include "GameDatabase.h"

#include "CodeFileReader.h"
#include "Exceptions.h"
#include "FileContent.h"
#include "Utf.h"
#include "XmlParse.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace model {

namespace {

using XmlNode = rapidxml::xml_node<char>;

std::string attributeText(const XmlNode& element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element.first_attribute(name, std::strlen(name));
    // A missing attribute reads as empty text. rapidxml compares attribute names case-sensitively
    // by default.
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

GameRecord recordOf(const XmlNode& element)
{
    GameRecord record;
    record.system = attributeText(element, "system");
    record.title = attributeText(element, "title");
    record.saveName = attributeText(element, "save-name");
    record.crc = attributeText(element, "CRC");
    // Only the exact text "true" counts. Any other value, or no attribute, is false.
    record.inDB = attributeText(element, "inDB") == "true";
    return record;
}

} // namespace

void GameDatabase::load(const boost::filesystem::path& path)
{
    parseFileContent(path, [this](FileContent& content) { loadBuffer(content.bytes.get(), content.size); });
}

void GameDatabase::loadText(std::string text)
{
    // The string is taken by value, so the parser may write into a buffer it owns. The buffer is
    // zero-terminated, as parseXmlInPlace needs.
    loadBuffer(text.data(), text.size());
}

void GameDatabase::loadBuffer(char* text, std::size_t size)
{
    // A rapidxml document holds a sizeable memory pool inline, so it is put on the heap rather
    // than on the stack.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    parseXmlInPlace<0>(*document, text, size);
    const XmlNode* database = document->first_node("database", 8);
    if (!database)
        throw node_error(translated(NoDatabaseMessage), "database");

    // The records are appended only after the parse and the "database" check have passed. A throw
    // above leaves `records` as it was.
    std::vector<GameRecord> loaded;
    for (const XmlNode* child = database->first_node(); child; child = child->next_sibling()) {
        // Only element children become records. Any other child of "database" is skipped.
        if (child->type() == rapidxml::node_element)
            loaded.push_back(recordOf(*child));
    }
    records.insert(records.end(), std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
}

std::vector<GameRecord> GameDatabase::recordsFor(Hardware console) const
{
    std::vector<GameRecord> matching;
    for (const GameRecord& record : records) {
        if (record.system == HardwareShortNames[console])
            matching.push_back(record);
    }
    return matching;
}

int GameDatabase::addVersionsTo(const Node::Ptr& root, Hardware console) const
{
    // What a scan of the tree would find first, kept up to date as versions are added.
    std::unordered_set<std::string> knownCrcs;
    // emplace keeps the first game of each title, the one a scan of the tree would find.
    std::unordered_map<std::string, Node*> firstGameWithTitle;
    for (const Node::Ptr& game : root->children()) {
        firstGameWithTitle.emplace(game->title, game.get());
        for (const Node::Ptr& version : game->children())
            knownCrcs.insert(version->crc);
    }

    int count = 0;
    for (const GameRecord& record : records) {
        // Inserting into knownCrcs skips both CRCs that are already in the tree and repeated
        // records of the same CRC in the database.
        if (record.system != HardwareShortNames[console] || !knownCrcs.insert(record.crc).second)
            continue;
        // operator[] adds a null entry for an unknown title. The new game is stored there, so
        // later records of that title join it.
        Node*& game = firstGameWithTitle[record.title];
        if (!game) {
            Node::Ptr newGame = makeGame(record.title);
            game = newGame.get();
            root->appendChild(std::move(newGame));
        }
        game->appendChild(makeVersion(record.crc, ""));
        ++count;
    }
    return count;
}

} // namespace model
