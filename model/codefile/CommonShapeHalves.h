#pragma once

#include "CommonCodeFileReader.h"

#include <boost/filesystem/path.hpp>

namespace model {

// Reads a large file of the common shape in two halves side by side, where there are two
// processors: split just before a game near its middle, `head` is handed the first half
// on a thread of its own and `tail` the second (see TextPart). True when the file was
// read so and both halves were of the common shape; false when it is small, cannot be
// split so, or left the common shape, which the sinks may have been handed part of: read
// it another way then, into new sinks. Raises stream_error when the file cannot be read.
bool readCommonShapeInHalves(const boost::filesystem::path& path, CommonShapeSink& head, CommonShapeSink& tail);

} // namespace model
