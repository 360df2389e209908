#include "tools/handover/handover.h"

#include "model/cbmnames.h"
#include "tools/copies/filecopy.h"
#include "tools/drivetools/dialect.h"
#include "tools/imagetool/imagetool.h"

#include <QFileInfo>

namespace df::handover {

namespace {

// The fetch reads from "temp.d64" relative to the tools folder, while writes go into the copy
// under the handover folder.
const QString kLeftImage = QStringLiteral("temp.d64");

bool runnable(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

// A proposal: a launcher of the tools folder (or, without one, the first
// program it needs, found on the PATH) when every program it needs is there.
struct Proposal {
    const char* launcher;
    QStringList needs;
};

// Tries the proposals in order and returns the first one whose every needed name findExecutable
// resolves; an empty result from it marks a missing program. A proposal with an empty launcher
// name yields the path of its first program. Otherwise it yields the launcher under
// <tools>/launchers, but only when that is an executable file; if not, the search goes on to the
// next proposal. Empty when none fits.
QString firstFitting(const QList<Proposal>& proposals, const QString& toolsFolder,
                     const std::function<QString(const QString&)>& findExecutable)
{
    for (const Proposal& proposal : proposals) {
        QStringList found;
        for (const QString& name : proposal.needs)
            found << findExecutable(name);
        if (found.contains(QString()))
            continue;
        if (!*proposal.launcher)
            return found.first();
        const QString launcher =
            toolsFolder + QLatin1Char('/') + kLauncherFolder + QLatin1Char('/') + QLatin1String(proposal.launcher);
        if (runnable(launcher))
            return launcher;
    }
    return {};
}

}   // namespace

QString pcName(const QString& cbmName, const QString& typeLetter)
{
    QString name = names::pcFileName(cbmName);
    // Every dot becomes "_", so the extension's dot is the only one in the PC name.
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return name + (typeLetter == QLatin1String("s") ? QStringLiteral(".seq") : QStringLiteral(".prg"));
}

QString handedPath(const QString& cbmName, const QString& typeLetter)
{
    return kFolder + QLatin1Char('/') + pcName(cbmName, typeLetter);
}

QString readLine(const QString& image, const QString& cbmName, const QString& file)
{
    return imagetool::kProgram + QLatin1Char(' ') + image + QStringLiteral(" -read ") + imagetool::nameArgument(cbmName)
           + QLatin1Char(' ') + file;
}

QString fetchFromImageLine(const QString& cbmName, const QString& typeLetter)
{
    return readLine(kLeftImage, cbmName, handedPath(cbmName, typeLetter));
}

QStringList writeBackToImageLines(const QString& cbmName, const QString& typeLetter)
{
    // The delete line comes first and the write second. The write names the entry with ",<type
    // letter>" so the file goes back as the type it was fetched as.
    return {imagetool::deleteFiles(kImageCopy, {cbmName}),
            imagetool::kProgram + QLatin1Char(' ') + kImageCopy + QStringLiteral(" -write ") + handedPath(cbmName, typeLetter)
                + QLatin1Char(' ') + imagetool::nameArgument(cbmName + QLatin1Char(',') + typeLetter)};
}

QString listImageCopyLine()
{
    return imagetool::list(kImageCopy);
}

// Counts up from df-edit-1 and returns the first name no pane line carries. For example, with
// df-edit-1 and df-edit-2 listed it returns df-edit-3.
QString floppyStandInName(const QStringList& paneLines)
{
    QStringList taken;
    for (const QString& line : paneLines)
        taken << names::lineName(line);
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("df-edit-%1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

QString writeBackToFloppyLine(const QString& standInName, const QString& transferMode, const QString& driveNumber)
{
    // Both forms send the tool's error output to aus.txt. The Linux dialect builds its copy line
    // through filecopy; the other spells "cbmcopy -w" itself with the single-file transfer mode.
    if (drivetools::speaksLinux())
        return filecopy::writeToFloppyLine(kFolder + QLatin1Char('/') + standInName, transferMode, driveNumber)
               + QStringLiteral(" 2> aus.txt");
    return QStringLiteral("cbmcopy -w ") + filecopy::singleFileMode(transferMode) + QLatin1Char(' ') + driveNumber
           + QLatin1Char(' ') + kFolder + QLatin1Char('/') + standInName + QStringLiteral(" 2> aus.txt");
}

const QList<BlockingForm>& blockingForms()
{
    static const QList<BlockingForm> forms{
        {"gedit", "--wait"},         {"gnome-text-editor", "--standalone"},
        {"kate", "--block"},         {"mousepad", "--disable-server"},
        {"geany", "--new-instance"}, {"gvim", "--nofork"},
        {"code", "--wait"},          {"codium", "--wait"},
        {"subl", "--wait"},
    };
    return forms;
}

// Matches on the file name, not the full path. Each matching form adds its switch before the file,
// and an unknown program gets only the file. For example, /usr/bin/kate with x.seq gives the
// arguments "--block" and "x.seq".
Command blockingCommand(const QString& programPath, const QString& file)
{
    Command command{programPath, {}};
    const QString name = QFileInfo(programPath).fileName();
    for (const BlockingForm& form : blockingForms())
        if (name == QLatin1String(form.program))
            command.arguments << QLatin1String(form.switchText);
    command.arguments << file;
    return command;
}

QString blockingNote()
{
    QStringList forms;
    for (const BlockingForm& form : blockingForms())
        forms << QStringLiteral("%1 %2").arg(QLatin1String(form.program), QLatin1String(form.switchText));
    return QStringLiteral("Editors and DirMaster must not return before the file is closed. These forms wait: ")
           + forms.join(QStringLiteral(", "))
           + QStringLiteral("; console editors run in xterm through bin/launchers (hexedit, nano, vi). DirMaster is a "
                            "Windows program: name a launcher of your own.");
}

QString proposedHexEditor(const QString& toolsFolder, const std::function<QString(const QString&)>& findExecutable)
{
    return firstFitting({{"hexedit-xterm", {QStringLiteral("xterm"), QStringLiteral("hexedit")}}}, toolsFolder,
                        findExecutable);
}

QString proposedTextEditor(const QString& toolsFolder, const std::function<QString(const QString&)>& findExecutable)
{
    // The order is the preference. Nano in xterm comes first, then the desktop editors, which need
    // no launcher and each have a blocking form above, and vi in xterm comes last.
    QList<Proposal> proposals{{"nano-xterm", {QStringLiteral("xterm"), QStringLiteral("nano")}}};
    for (const char* desktop : {"gedit", "gnome-text-editor", "kate", "mousepad", "geany"})
        proposals.append({"", {QLatin1String(desktop)}});
    proposals.append({"vi-xterm", {QStringLiteral("xterm"), QStringLiteral("vi")}});
    return firstFitting(proposals, toolsFolder, findExecutable);
}

}   // namespace df::handover
