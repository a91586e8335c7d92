#pragma once

#include "Hardware.h"
#include "Node.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace model {

// One game of the console's exported game database.
struct GameRecord {
    std::string system;
    std::string title;
    std::string saveName;
    std::string crc;
    bool inDB = false;
};

// The records of every game database file read since a folder or file was opened.
class GameDatabase {
public:
    // Appends the file's records. Raises stream_error, parse_error, or node_error when the
    // file has no "database" element; `records` is unchanged then.
    void load(const boost::filesystem::path& path);
    // The same for the text of a database file held in memory.
    void loadText(std::string text);

    std::vector<GameRecord> recordsFor(Hardware console) const;

    // Adds an empty version for every record of the console whose CRC the tree does not
    // hold yet: under the first game of the record's title, or a new game at the end.
    // Returns how many versions were added.
    int addVersionsTo(const Node::Ptr& root, Hardware console) const;

    std::vector<GameRecord> records;

private:
    // Parses a writable, zero-terminated buffer of `size` bytes in place.
    void loadBuffer(char* text, std::size_t size);
};

} // namespace model
