#pragma once

#include <boost/filesystem/path.hpp>

namespace model {

extern const char* const UntrustedLinkMessage;
extern const char* const LinkLoopMessage;

// The file a path names once every symbolic link in it is followed, the way the kernel
// would with its protection of links in shared folders always on: a link inside a sticky,
// world-writable folder (such as /tmp) is followed only when it belongs to us or to the
// folder's owner. Such a link raises stream_error naming the link; a loop or a chain of
// more than 40 links raises stream_error naming the path. A missing last component is
// fine (a file about to be created).
boost::filesystem::path resolveLinksForWriting(const boost::filesystem::path& path);

} // namespace model
