#include "operations/editors/lynxarchive.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "operations/image/imagesave.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "runner/eventwait.h"

#include <QFileInfo>

namespace df::lynx {
namespace {

constexpr int Tick = 25;
constexpr int SettleMs = 500;
constexpr int ReasonLines = 3;
constexpr int StopRoundMs = 500;

const QString kErrors = workfiles::kToolErrors;

const Bilingual kUnpackError{QStringLiteral("Error while extracting Lynx archiv."),
                             QStringLiteral("Fehler beim Entpacken des Lynx-Archives.")};
const QString kPackError =
    QStringLiteral("Fehler beim Erstellen des Archivs! Mehr Infos eventuell durch hinzuziehen von CMD.");
const Bilingual kNoToolsFolder{QStringLiteral("The tools folder cannot be opened."),
                               QStringLiteral("Der Tools-Ordner kann nicht geöffnet werden.")};
const Bilingual kPathNotPassable{
    QStringLiteral("The archive's path holds characters that cannot be handed to the archiver:\n\r%1"),
    QStringLiteral("Der Pfad des Archivs enthält Zeichen, die dem Archivierer nicht übergeben werden können:\n\r%1")};
const Bilingual kNoEnd{QStringLiteral("The archiver did not finish."),
                       QStringLiteral("Der Archivierer wurde nicht fertig.")};
const Bilingual kNoResult{QStringLiteral("The archiver left no file."),
                          QStringLiteral("Der Archivierer hat keine Datei erzeugt.")};
const Bilingual kCopyBusy{QStringLiteral("The working copy %1 cannot be replaced."),
                          QStringLiteral("Die Arbeitskopie %1 kann nicht ersetzt werden.")};
const Bilingual kWorkingCopyMissing{QStringLiteral("There is no working copy to pack."),
                                    QStringLiteral("Es gibt keine Arbeitskopie zum Packen.")};
const Bilingual kTargetNotWritable{QStringLiteral("The archive cannot be written to\n\r%1"),
                                   QStringLiteral("Das Archiv kann nicht geschrieben werden nach\n\r%1")};

QString text(const QString& language, const Bilingual& texts) { return inLanguage(language, texts); }

bool nonEmptyFile(const QString& name)
{
    const QFileInfo file(actualPath(name));
    return file.exists() && file.size() > 0;
}

// The first lines of what the tools complained about, if they did.
QString toolComplaint()
{
    QStringList said;
    for (const QString& line : readAnsiLines(kErrors).value_or(QStringList())) {
        if (!line.trimmed().isEmpty())
            said << line.trimmed();
        if (said.size() == ReasonLines)
            break;
    }
    return said.join(QStringLiteral("\n\r"));
}

void deleteAll(const QStringList& names)
{
    for (const QString& name : names)
        deleteRetrying(name, Tick);
}

QStringList unpackResults()
{
    QStringList names;
    for (starlynx::ImageKind kind : {starlynx::ImageKind::D64, starlynx::ImageKind::D71, starlynx::ImageKind::D81})
        names << starlynx::resultFile(workfiles::kLynxImageBase, kind);
    return names;
}

const QStringList kPackFiles{workfiles::kPackedArchive, workfiles::kPackG64, workfiles::kPackD64};

// Ends an aborted script: the tools are killed, and so is the marker the last
// line may still start, until the interpreter has let go of the script.
void stopScript()
{
    for (int waited = 0; waited < kReleaseBoundMs; waited += StopRoundMs) {
        killAll(starlynx::kProgram);
        killAll(starlynx::kG64Converter);
        killAll(kMarkerProgram);
        if (waitForRelease(Tick, kScriptName, StopRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
}

// Writes and starts the script, waits for its marker and tells how it ended.
// The script is gone afterwards in every case.
Result runScript(const Script& script, const ConsoleOptions& console, const MarkerWait& wait, int boundMs)
{
    script.write();
    startScript(kScriptName, console.mode());
    const WaitResult waited = wait ? wait() : waitForMarker(Tick, {}, boundMs);
    if (abortRequested()) {
        stopScript();
        deleteRetrying(kAbortFile, Tick);
        return Result::Aborted;
    }
    killAll(kMarkerProgram);
    settleAfterScript(SettleMs);
    if (waited != WaitResult::Done) {
        stopScript();
        return Result::Failed;
    }
    waitForRelease(Tick);
    return Result::Done;
}

// The reason of a failed run: the tools' own words when the console was
// hidden and they said something, else ours.
QString failureReason(const QString& language, const ConsoleOptions& console, Result ran)
{
    QString reason = console.mode() == Window::Hidden ? toolComplaint() : QString();
    if (reason.isEmpty())
        reason = text(language, ran == Result::Done ? kNoResult : kNoEnd);
    return reason;
}

Outcome unpackInToolsFolder(const UnpackRequest& request, const QString& language)
{
    const QStringList results = unpackResults();
    deleteFile(kFlagFile);
    deleteAll(results);
    deleteRetrying(kErrors, Tick);

    const bool hidden = request.console.mode() == Window::Hidden;
    QString line = starlynx::unpack(request.archive, starlynx::unpackOptions(request.choice), workfiles::kLynxImageBase);
    if (hidden)
        line = errorsRedirected(line, kErrors);
    Script script;
    script.add(line).holdTail(HoldLine::SecondaryWindow, request.console).complete(Completion::Marker);
    const Result ran = runScript(script, request.console, request.wait, request.markerBoundMs);

    const QString result = starlynx::resultFile(workfiles::kLynxImageBase, request.choice.kind);
    Outcome outcome{ran, {}};
    if (ran == Result::Done && !nonEmptyFile(result))
        outcome = {Result::Failed, failureReason(language, request.console, ran)};
    else if (ran == Result::Failed)
        outcome.reason = failureReason(language, request.console, ran);
    // The new image takes the working copy's place whole, or not at all.
    else if (ran == Result::Done && writeImageFile(actualPath(result), request.workingCopy) != ImageWriteResult::Written)
        outcome = {Result::Failed, text(language, kCopyBusy).arg(request.workingCopy)};

    deleteAll(results);
    deleteRetrying(kErrors, Tick);
    deleteFile(kFlagFile);
    return outcome;
}

Outcome packInToolsFolder(const PackRequest& request, const QString& language)
{
    if (!fileExists(request.workingCopy))
        return {Result::Failed, text(language, kWorkingCopyMissing)};
    deleteFile(kFlagFile);
    deleteAll(kPackFiles);
    deleteRetrying(kErrors, Tick);

    const bool hidden = request.console.mode() == Window::Hidden;
    const QString errors = hidden ? QStringLiteral(" 2>> ") + kErrors : QString();
    Script script;
    QString source = request.workingCopy;
    if (request.g64) {
        // The converter writes into files of its own: the working copy keeps
        // its G64 bytes, and Save writes them back as they were.
        if (!copyFileRetrying(request.workingCopy, workfiles::kPackG64, kWorkFileRetryMs))
            return {Result::Failed, text(language, kCopyBusy).arg(request.workingCopy)};
        script.add(starlynx::g64ToD64(workfiles::kPackG64, workfiles::kPackD64) + errors);
        source = workfiles::kPackD64;
    }
    script.add(starlynx::pack(source, workfiles::kPackedArchive) + errors)
        .holdTail(HoldLine::MainWindow, request.console)
        .complete(Completion::Marker);
    const Result ran = runScript(script, request.console, request.wait, request.markerBoundMs);

    Outcome outcome{ran, {}};
    if (ran == Result::Done && !nonEmptyFile(workfiles::kPackedArchive))
        outcome = {Result::Failed, failureReason(language, request.console, ran)};
    else if (ran == Result::Failed)
        outcome.reason = failureReason(language, request.console, ran);
    else if (ran == Result::Done) {
        // Written beside the chosen file and put in its place only when whole:
        // a failure leaves the file the user chose untouched.
        switch (writeImageFile(actualPath(workfiles::kPackedArchive), request.target)) {
        case ImageWriteResult::Written:
            break;
        case ImageWriteResult::WorkingCopyMissing:
            outcome = {Result::Failed, text(language, kNoResult)};
            break;
        case ImageWriteResult::TargetNotWritable:
        case ImageWriteResult::InToolsFolder:   // the window refuses these before; never call them saved
            outcome = {Result::Failed, text(language, kTargetNotWritable).arg(request.target)};
            break;
        }
    }

    deleteAll(kPackFiles);
    deleteRetrying(kErrors, Tick);
    deleteFile(kFlagFile);
    return outcome;
}

template <typename Request, typename Job>
Outcome inToolsFolder(const Request& request, const QString& language, Job job)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {Result::Failed, text(language, kNoToolsFolder)};
    Outcome outcome = job(request, language);
    deleteRetrying(kScriptName, Tick);
    setCurrentFolder(saved);
    return outcome;
}

} // namespace

Outcome unpackArchive(const UnpackRequest& request, const QString& language)
{
    // A path the script cannot carry would reach the archiver as another name.
    if (!starlynx::fitsIntoScript(request.archive))
        return {Result::Failed, text(language, kPathNotPassable).arg(request.archive)};
    return inToolsFolder(request, language, unpackInToolsFolder);
}

Outcome packImage(const PackRequest& request, const QString& language)
{
    return inToolsFolder(request, language, packInToolsFolder);
}

void reportUnpackFailure(const QString& language, const QString& reason)
{
    QString message = text(language, kUnpackError);
    if (!reason.isEmpty())
        message += QStringLiteral("\n\r") + reason;
    showMessage(QStringLiteral("Error!"), message, PromptIcon::Warning);
}

void reportPackFailure(const QString& reason)
{
    QString message = kPackError;
    if (!reason.isEmpty())
        message += QStringLiteral("\n\r") + reason;
    showMessage(QStringLiteral("Diskferry!"), message, PromptIcon::None, PromptButtons::Ok);
}

} // namespace df::lynx
