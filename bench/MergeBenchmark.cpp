// Merging and adding database versions at scale, side by side with reading the files
// involved, in one run. Also times the straightforward scan of the target tree that the
// indexed merge replaces, on the same data.
#include "CodeFileReader.h"
#include "CodeFileWriter.h"
#include "CodeGenerator.h"
#include "GameDatabase.h"
#include "Merger.h"
#include "TreeWalk.h"

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace fs = boost::filesystem;
using model::Node;

namespace {

constexpr long Games = 5000;
constexpr long VersionsPerGame = 4; // 20,000 versions a file
constexpr long CheatsPerVersion = 30;
constexpr int DatabaseRecords = 50000;
// Passed as the console to recordsFor and addVersionsTo.
constexpr int GbaConsole = 4;

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path generated(const fs::path& folder, const char* name, long crcBase, long changeEvery)
{
    const fs::path path = folder / name;
    // Reused when it exists, so changing the constants above takes deleting bench/out first.
    if (!fs::exists(path)) {
        // The order follows GeneratorOptions: games, versions, cheats, crcBase, changeEvery.
        bench::GeneratorOptions options{Games, VersionsPerGame, CheatsPerVersion, crcBase, changeEvery};
        model::writeCodeFile(path, *bench::generateCodes(options));
    }
    return path;
}

// Half the records name CRCs the target has, half new ones; titles repeat in runs.
fs::path generatedDatabase(const fs::path& folder)
{
    const fs::path path = folder / "game_database.xml";
    if (fs::exists(path))
        return path;
    // Binary, so the \r\n line ends are written as they are on every platform.
    std::ofstream out(path.string(), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<database>\r\n";
    for (int i = 0; i < DatabaseRecords; ++i) {
        // Even records count up from 0x10000000 and odd ones from 0x30000000: i = 4 gives
        // 0x10000004, among the base file's 20,000 CRCs, while even i from 20,000 on falls past
        // them and every odd i lies outside both generated ranges.
        const long crc = (i % 2 == 0 ? 0x10000000 : 0x30000000) + i;
        char line[200];
        // Every tenth record, i = 9, 19 and so on, is SFC; titles go by i / 3, so records 0, 1 and
        // 2 share Database game 0.
        std::snprintf(
            line, sizeof line,
            "  <game system=\"%s\" title=\"Database game %d\" save-name=\"save%d\" CRC=\"%08lX\" inDB=\"true\"/>\r\n",
            i % 10 == 9 ? "SFC" : "GBA", i / 3, i, crc);
        out << line;
    }
    out << "</database>\r\n";
    return path;
}

// The merge as a scan of the live target tree for every imported item.
struct ScanMerger {
    Node::Ptr target;
    // Counts added versions and added cheats together.
    int added = 0;

    // For each imported version: merge into the target version with the same CRC, else add a copy
    // under the game of the same title, else under a new game; both lookups go through the live
    // target, which grows as versions are added.
    void merge(const Node::Ptr& imported)
    {
        for (const Node::Ptr& game : imported->children()) {
            for (const Node::Ptr& version : game->children()) {
                const Node::Ptr found = model::findVersionWithCrc(*target, version->crc);
                if (found) {
                    mergeVersion(found, version);
                } else if (Node::Ptr targetGame = target->findByTitle(game->title)) {
                    targetGame->appendChild(version->clone());
                    ++added;
                } else {
                    Node::Ptr newGame = model::makeGame(game->title);
                    newGame->appendChild(version->clone());
                    target->appendChild(newGame);
                    ++added;
                }
            }
        }
    }

    void mergeVersion(const Node::Ptr& targetVersion, const Node::Ptr& version)
    {
        for (const Node::Ptr& cheat : version->children()) {
            Node::Ptr existing = targetVersion->findCheat(cheat->title, cheat->hacker);
            if (!existing) {
                targetVersion->appendChild(cheat->clone());
                ++added;
            } else if (*existing != *cheat) {
                existing->code = cheat->code;
                existing->format = cheat->format;
            }
        }
    }
};

// Adding database versions by scanning the tree for every record.
int scanAddVersions(const model::GameDatabase& database, const Node::Ptr& root, int console)
{
    int count = 0;
    for (const model::GameRecord& record : database.recordsFor(console)) {
        // A record whose CRC the tree has is skipped; otherwise it joins the game of its title,
        // made once and then found by later records of the same title.
        if (model::findVersionWithCrc(*root, record.crc))
            continue;
        Node::Ptr game = root->findByTitle(record.title);
        if (!game) {
            game = model::makeGame(record.title);
            root->appendChild(game);
        }
        game->appendChild(model::makeVersion(record.crc, ""));
        ++count;
    }
    return count;
}

void report(const char* what, double seconds, double budget)
{
    std::printf("%-46s %7.3f s   %5.2f of the budget %s\n", what, seconds, seconds / budget,
                seconds <= budget ? "(ok)" : "(over)");
}

} // namespace

int main()
{
    const fs::path folder = fs::path("bench") / "out";
    fs::create_directories(folder);
    const fs::path base = generated(folder, "merge-base.xml", 0x10000000, 0);
    const fs::path allNew = generated(folder, "merge-all-new.xml", 0x20000000, 0);
    const fs::path changed = generated(folder, "merge-changed.xml", 0x10000000, 10);
    const fs::path database = generatedDatabase(folder);

    const double readTwo = secondsOf([&] {
        model::readCodeFile(base);
        model::readCodeFile(allNew);
    });
    std::printf("reading two files of 20,000 versions: %.3f s (the budget of each merge)\n", readTwo);

    // allNew shares no CRC with base, so every version is added; changed has base's CRCs and
    // titles, and its cheats 0, 10, 20 and so on, 60,000 of 600,000, have values one higher.
    for (const auto& [name, source] : {std::pair{"merge, all CRCs new", allNew},
                                       std::pair{"merge, all CRCs shared, every 10th cheat changed", changed}}) {
        // Fresh copies for each case, so neither merge sees the other's results.
        const Node::Ptr target = model::readCodeFile(base);
        const Node::Ptr imported = model::readCodeFile(source);
        model::Merger merger(target);
        report(name, secondsOf([&] { merger.merge(imported); }), readTwo);
        std::printf("%46s added %d, updated %d\n", "", merger.added(), merger.updated());

        // A separate target, read from base, so the scan starts where Merger started.
        const Node::Ptr scanTarget = model::readCodeFile(base);
        ScanMerger scan{scanTarget};
        const double scanSeconds = secondsOf([&] { scan.merge(imported); });
        std::printf("%-46s %7.3f s   (scan of the target, replaced)\n", "", scanSeconds);
    }

    // The budget for adding versions: reading the target and loading the database.
    const double readTargetAndDatabase = secondsOf([&] {
        model::readCodeFile(base);
        model::GameDatabase records;
        records.load(database);
    });
    std::printf("reading the target and a %d-record database: %.3f s\n", DatabaseRecords, readTargetAndDatabase);
    const Node::Ptr target = model::readCodeFile(base);
    model::GameDatabase records;
    records.load(database);
    int added = 0;
    report("add database versions", secondsOf([&] { added = records.addVersionsTo(target, GbaConsole); }),
           readTargetAndDatabase);
    std::printf("%46s added %d\n", "", added);
    // Read again, since target now holds the added versions.
    const Node::Ptr scanTarget = model::readCodeFile(base);
    const double scanSeconds = secondsOf([&] { scanAddVersions(records, scanTarget, GbaConsole); });
    std::printf("%-46s %7.3f s   (scan of the target, replaced)\n", "", scanSeconds);
    return 0;
}
