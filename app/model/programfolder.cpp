#include "model/programfolder.h"
#include "model/settingsfile.h"

#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace df {

namespace {

const QString kToolsFolderName = QStringLiteral("bin");
// What a user's program folder takes from the installed first-run folder by
// a link: read-only files nobody changes.
const char* const kLinkedParts[] = {"doc", "demo"};

// Where the stand-ins look for their state when the program names it; beside
// the stand-ins otherwise, which an installed program cannot write.
constexpr const char* kVirtualDriveVariable = "DISKFERRY_VDRIVE";
constexpr const char* kPcFloppyVariable = "DISKFERRY_PCFDD";

QString toolsOf(const QString& programFolder)
{
    return programFolder + '/' + kToolsFolderName;
}

// Copies the tree `from` into `to`, keeping what is in `to` already. A link
// is made again to where it points, so a relative one still reaches its file
// from the copy. Every copied file and folder is writable by its new owner,
// even when the installed one is not.
bool copyTree(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, ec);
    if (ec)
        return false;
    bool complete = true;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        std::error_code step;
        if (fs::exists(fs::symlink_status(target, step)))
            continue;
        if (it->is_symlink()) {
            const fs::path pointsTo = fs::read_symlink(it->path(), step);
            if (!step)
                fs::create_symlink(pointsTo.is_absolute() ? pointsTo : (it->path().parent_path() / pointsTo).lexically_normal(),
                                   target, step);
        } else if (it->is_directory()) {
            fs::create_directory(target, step);
            fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, step);
        } else {
            fs::copy_file(it->path(), target, step);
            if (!step)
                fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, step);
        }
        complete = complete && !step;
    }
    return complete && !ec;
}

} // namespace

bool toolsFolderUsable(const QString& toolsFolder)
{
    const QFileInfo info(toolsFolder);
    return info.isDir() && info.isReadable() && info.isWritable() && info.isExecutable();
}

std::optional<InstalledParts> installedParts(const QString& programFileFolder)
{
    if (programFileFolder.isEmpty())
        return std::nullopt;
    const QString prefix = QDir::cleanPath(programFileFolder + QStringLiteral("/.."));
    InstalledParts parts{prefix + QStringLiteral("/lib/diskferry"), prefix + QStringLiteral("/share/diskferry")};
    if (!QFileInfo(parts.tools + QStringLiteral("/dfcmd")).isExecutable() || !QFileInfo(toolsOf(parts.firstRun)).isDir())
        return std::nullopt;
    return parts;
}

QString userDataFolder(const QString& xdgDataHome, const QString& home)
{
    // Only an absolute $XDG_DATA_HOME counts; a relative one is to be ignored.
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

bool layOutUserProgramFolder(const InstalledParts& installed, const QString& folder)
{
    const fs::path target(folder.toStdString());
    const fs::path source(installed.firstRun.toStdString());
    if (!copyTree(source / kToolsFolderName.toStdString(), target / kToolsFolderName.toStdString()))
        return false;
    for (const char* part : kLinkedParts) {
        std::error_code ec;
        if (fs::exists(source / part, ec) && !fs::exists(fs::symlink_status(target / part, ec)))
            fs::create_directory_symlink(source / part, target / part, ec);
    }
    return true;
}

ProgramFolderChoice chooseProgramFolder(const QString& startFolder, const QString& programFileFolder,
                                        const QString& userData)
{
    const std::optional<InstalledParts> installed = installedParts(programFileFolder);
    const auto startFolderFits = [&](const QString& tools) {
        return !installed || QFileInfo::exists(tools + '/' + kSettingsFileName);
    };
    if (!startFolder.isEmpty()) {
        const QString clean = QDir::cleanPath(startFolder);
        if (toolsFolderUsable(toolsOf(clean)) && startFolderFits(toolsOf(clean)))
            return {clean, true, {}};
    }
    if (!programFileFolder.isEmpty() && toolsFolderUsable(toolsOf(QDir::cleanPath(programFileFolder))))
        return {QDir::cleanPath(programFileFolder), true, {}};
    if (installed && !userData.isEmpty()) {
        const QString own = QDir::cleanPath(userData + QStringLiteral("/diskferry"));
        const bool laidOut = layOutUserProgramFolder(*installed, own);
        return {own, laidOut && toolsFolderUsable(toolsOf(own)), installed->tools};
    }
    return {QDir::cleanPath(programFileFolder), false, {}};
}

void useInstalledTools(const ProgramFolderChoice& choice)
{
    if (choice.installedTools.isEmpty())
        return;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(choice.installedTools) + (path.isEmpty() ? QByteArray() : ':' + path));
    // The drive tools a user may have installed are looked for past these.
    qputenv("DISKFERRY_STANDINS", QFile::encodeName(choice.installedTools));
    const QString tools = toolsOf(choice.folder);
    qputenv(kVirtualDriveVariable, QFile::encodeName(tools + QStringLiteral("/vdrive")));
    qputenv(kPcFloppyVariable, QFile::encodeName(tools + QStringLiteral("/pcfdd")));
    // One installed program file serves every user: the processes this
    // program waits for and ends are those of the user's own folder.
    df::platform::setProcessScope(df::platform::scopeAtStart(std::getenv("DISKFERRY_PROCESS_SCOPE"),
                                                             std::getenv("DISKFERRY_SCOPE"),
                                                             QFile::encodeName(choice.folder).toStdString()));
}

} // namespace df
