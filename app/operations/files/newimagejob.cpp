#include "operations/files/newimagejob.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "operations/files/newimage.h"
#include "runner/eventwait.h"

#include <QFileInfo>

namespace df::newimage {
namespace {

constexpr int Tick = 25;
constexpr int SettleMs = 500;
constexpr int ReasonLines = 3;

const Bilingual kCreateError{QStringLiteral("Error while creating disk images."),
                             QStringLiteral("Fehler beim Erstellen des Disk-Images.")};
const Bilingual kNoToolsFolder{QStringLiteral("The tools folder cannot be opened."),
                               QStringLiteral("Der Tools-Ordner kann nicht geöffnet werden.")};
const Bilingual kCopyBusy{QStringLiteral("The working copy temp.d64 is in use."),
                          QStringLiteral("Die Arbeitskopie temp.d64 ist in Benutzung.")};
const Bilingual kNoEnd{QStringLiteral("The image tool did not finish."),
                       QStringLiteral("Das Image-Tool wurde nicht fertig.")};
const Bilingual kNoImage{QStringLiteral("The image tool left no image."),
                         QStringLiteral("Das Image-Tool hat kein Image erzeugt.")};

QString text(const QString& language, const Bilingual& texts)
{
    return pick(language, texts).value_or(QString());
}

bool imageWritten()
{
    const QFileInfo image(actualPath(QLatin1String(WorkingCopy)));
    return image.exists() && image.size() > 0;
}

// The first lines of what the image tool complained about, if it did.
QString toolComplaint()
{
    const std::optional<QStringList> lines = readAnsiLines(QLatin1String(ErrorFile));
    QStringList said;
    for (const QString& line : lines.value_or(QStringList())) {
        if (!line.trimmed().isEmpty())
            said << line.trimmed();
        if (said.size() == ReasonLines)
            break;
    }
    return said.join(QStringLiteral("\n\r"));
}

// Puts the previous working copy back after a failed creation.
void restorePrevious(bool kept)
{
    if (!kept)
        return;
    deleteRetrying(QLatin1String(WorkingCopy), Tick);
    moveFile(QLatin1String(KeptWorkingCopy), QLatin1String(WorkingCopy));
}

JobOutcome runInToolsFolder(const JobRequest& request, const QString& language)
{
    deleteFile(kFlagFile);
    deleteRetrying(QLatin1String(ErrorFile), Tick);
    deleteRetrying(QLatin1String(KeptWorkingCopy), Tick);
    const bool kept = fileExists(QLatin1String(WorkingCopy));
    if (kept && !moveFile(QLatin1String(WorkingCopy), QLatin1String(KeptWorkingCopy)))
        return {false, text(language, kCopyBusy)};

    const bool consoleHidden = request.console.mode() == Window::Hidden;
    Script script;
    script.add(formatCommand(request.diskName, request.id, request.format, consoleHidden))
        .holdTail(HoldLine::SecondaryWindow, request.console)
        .complete(Completion::Marker);
    script.write();
    startScript(kScriptName, request.console.mode());
    const WaitResult waited = waitForMarker(Tick, {}, request.markerBoundMs);
    settleAfterScript(SettleMs);

    if (waited != WaitResult::Done || !imageWritten()) {
        QString reason = consoleHidden ? toolComplaint() : QString();
        if (reason.isEmpty())
            reason = text(language, waited == WaitResult::Done ? kNoImage : kNoEnd);
        deleteRetrying(kScriptName, Tick);
        restorePrevious(kept);
        deleteRetrying(QLatin1String(ErrorFile), Tick);
        return {false, reason};
    }
    waitForRelease(Tick);
    deleteRetrying(QLatin1String(KeptWorkingCopy), Tick);
    deleteRetrying(QLatin1String(ErrorFile), Tick);
    return {true, {}};
}

} // namespace

JobOutcome createImage(const JobRequest& request, const QString& language)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {false, text(language, kNoToolsFolder)};
    JobOutcome outcome = runInToolsFolder(request, language);
    setCurrentFolder(saved);
    return outcome;
}

void reportFailure(const QString& language, const QString& reason)
{
    QString message = pick(language, kCreateError).value_or(kCreateError.us);
    if (!reason.isEmpty())
        message += QStringLiteral("\n\r") + reason;
    showMessage(QStringLiteral("Error!"), message, PromptIcon::Warning);
}

} // namespace df::newimage
