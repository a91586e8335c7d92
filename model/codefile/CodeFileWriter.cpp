/*
 * Prints a tree as code file text through a CodeFilePrinter, which hands its output in chunks to a
 * callback. codeFileText gathers the chunks into a string, while writeCodeFiles streams them into
 * one AtomicFileWriter per file. Every file is printed and finished, then every target checked,
 * then all committed.
 */
#include "CodeFileWriter.h"

#include "AtomicFileWriter.h"
#include "CodeFilePrinter.h"

#include <memory>
#include <string>

namespace model {

namespace {

// Prints a tree element by element.
void printTree(const Node& root, CodeFilePrinter& printer)
{
    // The flag tells whether games follow; an empty root gives the empty "database" element that
    // writeEmptyCodeFile writes.
    printer.startDatabase(!root.children().empty());
    for (const Node::Ptr& game : root.children()) {
        printer.startGame(game->title, !game->children().empty());
        for (const Node::Ptr& version : game->children()) {
            // The start tag carries the cheat count, so it is taken from the children before any
            // cheat is printed.
            printer.startVersion(version->crc, version->children().size(), version->title);
            for (const Node::Ptr& cheat : version->children())
                printer.cheat(cheat->format, cheat->hacker, cheat->title, cheat->code);
            printer.endVersion(version->children().size());
        }
        printer.endGame(!game->children().empty());
    }
    printer.endDatabase(!root.children().empty());
}

} // namespace

void printCodeFile(const Node& root, const std::function<void(std::string_view)>& writeChunk)
{
    CodeFilePrinter printer(writeChunk);
    printTree(root, printer);
}

std::string codeFileText(const Node& root)
{
    std::string text;
    printCodeFile(root, [&](std::string_view chunk) { text += chunk; });
    return text;
}

FileStamp writeCodeFile(const boost::filesystem::path& path, const Node& root, std::optional<FileStamp> readStamp)
{
    // A batch of one file, whose only stamp is front().
    return writeCodeFiles({{path, &root, readStamp}}).front();
}

std::vector<FileStamp> writeCodeFiles(const std::vector<CodeFileWrite>& files)
{
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    for (const CodeFileWrite& file : files) {
        writers.push_back(std::make_unique<AtomicFileWriter>(file.path, file.readStamp));
        AtomicFileWriter& writer = *writers.back();
        printCodeFile(*file.root, [&](std::string_view chunk) { writer.write(chunk); });
        writer.finish();
    }
    for (const auto& writer : writers)
        writer->checkUnchanged();
    std::vector<FileStamp> stamps;
    // Stamps come back in the order of `files`.
    for (const auto& writer : writers)
        stamps.push_back(writer->commit());
    return stamps;
}

void writeEmptyCodeFile(const boost::filesystem::path& path)
{
    writeCodeFile(path, Node(NodeType::Root));
}

} // namespace model
