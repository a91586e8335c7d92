// Any bytes as a game database: records are read or a model error is raised, and adding
// the records of each console to a small tree never fails.
#include "Exceptions.h"
#include "GameDatabase.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    model::GameDatabase database;
    try {
        database.loadText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const model::parse_error&) {
        return 0;
    } catch (const model::node_error&) {
        return 0;
    }
    auto root = std::make_shared<model::Node>(model::NodeType::Root);
    root->appendChild(model::makeGame("Game"));
    for (int console = 0; console < model::HardwareCount; ++console)
        database.addVersionsTo(root, console);
    return 0;
}
