/*
 * Resolves symbolic links one path component at a time, the way the kernel walks a path.
 * Components wait in a deque. Each step lstats the resolved prefix plus the next component and
 * keeps it when it is not a link or does not exist. A link's target is instead spliced in at the
 * front, and an absolute target restarts from the root. Every link counts toward a limit of 40
 * hops and must pass mayFollow before it is read.
 */
#include "LinkResolution.h"

#include "Exceptions.h"
#include "FileContent.h"
#include "Utf.h"

#include <boost/filesystem/operations.hpp>

#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace model {

const char* const UntrustedLinkMessage = N_("他のユーザーが共有フォルダに置いたリンクはたどりません。");
const char* const LinkLoopMessage = N_("リンクが循環しています。");

namespace {

constexpr int MaxLinkHops = 40;

// The rule of the kernel's fs.protected_symlinks.
bool mayFollow(const fs::path& folder, const struct stat& link)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    const bool sharedFolder = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    // Outside a sticky, world-writable folder, every link is followed.
    return !sharedFolder || link.st_uid == ::geteuid() || link.st_uid == folderInfo.st_uid;
}

void pushFront(std::deque<fs::path>& pending, const fs::path& path)
{
    std::deque<fs::path> components;
    for (const fs::path& component : path)
        if (component != "/" && component != "." && !component.empty())
            components.push_back(component);
    pending.insert(pending.begin(), components.begin(), components.end());
}

} // namespace

fs::path resolveLinksForWriting(const fs::path& path)
{
    std::deque<fs::path> pending;
    pushFront(pending, path);
    fs::path resolved = path.is_absolute() ? fs::path("/") : fs::path();
    int hops = 0;
    while (!pending.empty()) {
        const fs::path next = resolved / pending.front();
        pending.pop_front();
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        if (++hops > MaxLinkHops)
            throw stream_error(translated(LinkLoopMessage), pathToUtf16(path));
        // An empty prefix means a relative path at its start, so the current folder is the one
        // checked.
        if (!mayFollow(resolved.empty() ? fs::path(".") : resolved, info))
            throw stream_error(translated(UntrustedLinkMessage), pathToUtf16(next));
        boost::system::error_code error;
        const fs::path target = fs::read_symlink(next, error);
        if (error)
            throw stream_error(translated(CannotOpenMessage), pathToUtf16(next), systemReason(error.value()));
        if (target.is_absolute())
            resolved = "/";
        // For example, for /a/b where b links to ../c, the components become "..", "c", giving
        // /a/../c, which lexically_normal turns into /c.
        pushFront(pending, target);
    }
    return resolved.lexically_normal();
}

} // namespace model
