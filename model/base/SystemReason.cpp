/*
 * Turns error numbers into reasons in the user's language. reasonText picks a Japanese source text
 * for common errors, marked with N_ and translated only when returned, and other numbers fall back
 * to strerror.
 */
#include "SystemReason.h"

#include "Translation.h"

#include <boost/format.hpp>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace model {

namespace {

const char* reasonText(int error)
{
    switch (error) {
    case ENOENT: return N_("ファイルまたはフォルダがありません");
    case EACCES:
    case EPERM: return N_("アクセスが許可されていません");
    case ENOSPC: return N_("ディスクの空き容量が足りません");
    case EDQUOT: return N_("ディスクの使用量が上限に達しています");
    case EROFS: return N_("読み取り専用のファイルシステムです");
    case EISDIR: return N_("フォルダです");
    case ENOTDIR: return N_("パスの途中がフォルダではありません");
    case ENAMETOOLONG: return N_("名前が長すぎます");
    case ELOOP: return N_("リンクが多すぎます");
    case EMFILE:
    case ENFILE: return N_("開いているファイルが多すぎます");
    case EIO: return N_("入出力エラーです");
    case EBUSY:
    case ETXTBSY: return N_("使用中です");
    // NotARegularFile is negative, so it cannot match a system error number.
    case NotARegularFile: return N_("通常のファイルではありません");
    default: return nullptr;
    }
}

} // namespace

std::string systemReason(int error)
{
    if (error == 0)
        return {};
    if (const char* ours = reasonText(error))
        return translated(ours);
    return std::strerror(error);
}

std::string systemReasonAbout(int error, const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    // A path with no slash, or only a leading one as in "/x", yields no folder to check.
    const std::string folder = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    struct stat info {};
    // E.g. for "/a/b/c.xml" with "/a/b" absent, stat of the folder also fails with ENOENT, and the
    // folder is named instead of the file.
    if (error == ENOENT && !folder.empty() && ::stat(folder.c_str(), &info) != 0 && errno == ENOENT)
        return (boost::format(translated(N_("フォルダ %1% がありません"))) % folder).str();
    return systemReason(error);
}

std::string withReason(const std::string& message, const std::string& reason)
{
    if (reason.empty())
        return message;
    return (boost::format(translated(N_("%1%（%2%）"))) % message % reason).str();
}

} // namespace model
