#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace model {

// Writes the code file `from` again in the writer's layout, to `to` (which may be `from`
// itself), as it reads it: no tree is built, so a file of any size takes little memory and
// the time of little more than reading and writing it. Only a file of the common shape
// (see readCommonCodeFile) is rewritten so; for any other the result is false and nothing
// has been written: read its tree and write that instead. The bytes are those
// writeCodeFile gives for the tree readCodeFile reads. With `refuseChangedTarget` a target
// changed since it was read is refused (changed_error), as writeCodeFile does with the
// stamp of the read. Otherwise its errors are those of readCodeFile and writeCodeFile.
bool rewriteCommonCodeFile(const boost::filesystem::path& from, const boost::filesystem::path& to,
                           bool refuseChangedTarget);

// The same for a text in memory: what it is written as, or nothing when it is not of the
// common shape.
std::optional<std::string> rewrittenCommonText(const char* text, std::size_t size);

} // namespace model
