#pragma once
// Which drive tools the scripts run: the virtual drive's tools in the tools
// folder, or the OpenCBM and nibtools installed on this system (found on the
// PATH, or in a folder the user names). The choice lives in a small file of
// its own beside the settings file, which keeps its fixed lines.

#include <QString>
#include <QStringList>

#include <optional>

namespace df::drivetools {

inline const QString kChoiceFile = QStringLiteral("drivetools.ini");
// What the command interpreter reads to take the drive tools from elsewhere
// than the tools folder: a folder, or "PATH".
inline constexpr const char* kToolsVariable = "DISKFERRY_DRIVE_TOOLS";

// The programs the choice is about.
inline const QStringList kDriveTools{QStringLiteral("cbmctrl"),  QStringLiteral("cbmcopy"), QStringLiteral("d64copy"),
                                     QStringLiteral("cbmforng"), QStringLiteral("cbmformat"), QStringLiteral("nibread"),
                                     QStringLiteral("nibwrite"), QStringLiteral("nibconv")};

struct ToolChoice {
    bool installed = false;
    QString folder;   // installed tools: their folder; empty: the PATH
};

// The stored choice; nothing when none was ever made (the first start).
std::optional<ToolChoice> readToolChoice(const QString& toolsFolder);
bool writeToolChoice(const QString& toolsFolder, const ToolChoice& choice);

// Where `tool` is found for the choice: in its folder, else on the PATH,
// never in the tools folder. Empty when it is not there.
QString installedTool(const QString& tool, const QString& folder);

// Puts the choice in force: the command lines' dialect and what the command
// interpreter (and so every script) finds under the tools' names.
void applyToolChoice(const QString& toolsFolder, const ToolChoice& choice);

// What the main window's title adds: which tools are in use. Empty for the
// virtual drive speaking as first built.
QString toolsInUseText(const ToolChoice& choice, const QString& language);

}   // namespace df::drivetools
