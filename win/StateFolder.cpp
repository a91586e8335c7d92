#include "StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateMode = 0700;

// Makes `folder` and every missing folder above it with mode 0700; true when it is a
// folder of ours afterwards (links followed: the user may keep it elsewhere).
bool makeOwnFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        const QString parent = QFileInfo(folder).path();
        if (errno != ENOENT || parent == folder || !makeOwnFolder(parent)
            || (::mkdir(path.constData(), PrivateMode) != 0 && errno != EEXIST) || ::stat(path.constData(), &info) != 0)
            return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Makes a private folder in `parent` and checks it.
QString privateFolderIn(const QString& parent, const QString& name)
{
    const QString folder = QDir(parent).filePath(name);
    if (::mkdir(QFile::encodeName(folder).constData(), PrivateMode) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

bool isPrivateFolder(const QString& folder)
{
    struct stat info {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString stateHome()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return QDir::isAbsolutePath(state) ? state : QDir(QDir::homePath()).filePath(QStringLiteral(".local/state"));
}

QString privateStateFolder(const QString& name)
{
    const QString state = stateHome();
    if (!makeOwnFolder(state))
        return QString();
    const QString quillet = privateFolderIn(state, QStringLiteral("quillet"));
    return quillet.isEmpty() ? QString() : privateFolderIn(quillet, name);
}
