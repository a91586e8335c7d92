#pragma once

#include <boost/filesystem/path.hpp>

namespace model {

// What keeps a code file from being saved where it is: nothing, the file itself (not
// writable), or its folder (no room for the temporary file and the backup a safe save
// writes beside it, whatever the file's own mode). Links are followed as a save follows
// them; the process's effective ids count.
enum class WriteBlock { None, File, Folder };
WriteBlock writeBlockOf(const boost::filesystem::path& file);

} // namespace model
