#include "operations/editors/handover.h"

#include "model/filehelpers.h"
#include "operations/drive/drivestatus.h"
#include "operations/files/direntryjobs.h"
#include "operations/files/extractjob.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/handover/handover.h"
#include "tools/imagetool/imagetool.h"
#include "tools/opencbm/doscommands.h"
#include "tools/opencbm/opencbm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace df::handover {
namespace {

constexpr int kTick = 25;
constexpr int kEditorPollMs = 100;
const QString& kDriveCopyTool = opencbm::kCbmcopy;
const QString kCheckCopy = kFolder + QStringLiteral("/check.prg");
int gQuickReturnMs = 1500;

std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool copyBytes(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

WaitResult waitFor(const EditorRequest& request, bool writeBack)
{
    return request.waitForScript ? request.waitForScript(writeBack) : waitForMarker(100);
}

// Runs a script of the hand-over and waits for its marker; false when it did
// not end in time.
bool runQuietScript(const QStringList& lines)
{
    Script(lines).complete(Completion::Marker).write();
    startScript(kScriptName, Window::Hidden);
    const WaitResult waited = waitForMarker(kTick);
    waitForRelease(kTick, kScriptName, waited == WaitResult::Done ? kReleaseBoundMs : kTick);
    return waited == WaitResult::Done;
}

// Ends a script whose drive transfer the user broke off: the drive tool and
// the marker its last line may still start are killed until it is over.
void stopAbortedScript()
{
    constexpr int kRoundMs = 500;
    for (int waited = 0; waited < kReleaseBoundMs; waited += kRoundMs) {
        killAll(kDriveCopyTool);
        killAll(kMarkerProgram);
        if (waitForRelease(kTick, kScriptName, kRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
    deleteRetrying(kAbortFile, kTick);
}

// Everything a hand-over leaves in the tools folder; cleared before its
// scripts run, so nothing of an earlier run passes for this one's, and after.
void clearWorkFiles(const EditorRequest& request)
{
    QDir(kFolder).removeRecursively();
    for (const QString& name : {kFlagFile, workfiles::kToolErrors, workfiles::kToolOutput})
        deleteRetrying(name, kTick);
    if (request.source == Source::Floppy)
        for (const QString& name : filecopy::receivedFileNames(request.cbmName))
            deleteRetrying(name, kTick);
}

// --- Fetching

EditorOutcome fetch(const EditorRequest& request, const QString& handed)
{
    Script fetchScript;
    if (request.source == Source::Image)
        fetchScript.add(fetchFromImageLine(request.cbmName, request.typeLetter));
    else
        fetchScript.add(filecopy::readFromFloppyLine(request.cbmName, request.transferMode, request.driveNumber));
    fetchScript.holdTail(HoldLine::MainWindow, request.console).complete(Completion::Marker).write();
    startScript(kScriptName, request.console.mode());
    const WaitResult waited = waitFor(request, false);
    if (request.source == Source::Floppy && abortRequested()) {
        stopAbortedScript();
        return {Result::Aborted, {}, {}};
    }
    if (waited != WaitResult::Done)
        return {Result::TimedOut, {}, {}};
    waitForRelease(kTick);

    if (request.source == Source::Floppy) {
        // The drive tool names the file it reads; it is taken to the handed place.
        for (const QString& name : filecopy::receivedFileNames(request.cbmName))
            if (fileExists(name) && !fileExists(handed))
                moveFile(name, handed);
    }
    const std::optional<QByteArray> content = contentOf(handed);
    if (!content || content->isEmpty()) {
        QString reason;
        if (request.source == Source::Floppy && fileExists(workfiles::kToolErrors))
            reason = filecopy::readFailureReason(readAnsiLines(workfiles::kToolErrors).value_or(QStringList{}));
        return {Result::FetchFailed, reason, {}};
    }
    return {Result::Unchanged, {}, {}};
}

// --- Editing

struct Edited {
    std::optional<EditorOutcome> stop;   // set: the hand-over ends here
};

Edited edit(const QString& program, const QString& file, const QString& toolsFolder,
            const std::function<bool()>& confirmEditingDone, const QByteArray& before)
{
    const EditorRun run = runEditor(program, file, toolsFolder);
    if (run.end == EditorRun::End::NotStarted)
        return {EditorOutcome{Result::NotStarted, run.reason, {}}};
    if (run.end == EditorRun::End::Failed)
        return {EditorOutcome{Result::EditorFailed, run.reason, {}}};
    // An editor that hands the file to a window already open returns at once;
    // the file is looked at only once the user says the editing is done.
    if (run.atOnce && contentOf(file) == before && confirmEditingDone && !confirmEditingDone())
        return {EditorOutcome{Result::Unchanged, {}, {}}};
    const std::optional<QByteArray> after = contentOf(file);
    if (after == before)
        return {EditorOutcome{Result::Unchanged, {}, {}}};
    if (!after || after->isEmpty())
        return {EditorOutcome{Result::Emptied, {}, {}}};
    return {};
}

// --- Writing back

EditorOutcome writeBackToImage(const EditorRequest& request, const QByteArray& changed)
{
    // Written into a copy of the working image and read back from it; only
    // then does the copy replace the working image.
    if (!copyBytes(workfiles::kLeftImage, kImageCopy))
        return {Result::WriteBackFailed, QStringLiteral("cannot copy ") + workfiles::kLeftImage, {}};
    QStringList lines = writeBackToImageLines(request.cbmName, request.typeLetter);
    lines << readLine(kImageCopy, request.cbmName, kCheckCopy);
    if (!runQuietScript(lines))
        return {Result::TimedOut, {}, {}};
    if (contentOf(kCheckCopy) != changed)
        return {Result::WriteBackFailed, {}, {}};
    QString why;
    if (!extract::replaceTarget(kImageCopy, workfiles::kLeftImage, kWorkFileRetryLimitMs, &why))
        return {Result::WriteBackFailed, why, {}};
    return {Result::TakenBack, {}, {}};
}

EditorOutcome writeBackToFloppy(const EditorRequest& request, const QString& handed)
{
    // The changed file goes onto the disk beside the old one, under a name of
    // its own; only when it is there is the old one scratched and the new
    // one given the old name.
    const QString standIn = floppyStandInName(request.paneLines);
    if (!copyBytes(handed, kFolder + QLatin1Char('/') + standIn))
        return {Result::WriteBackFailed, {}, {}};
    Script({writeBackToFloppyLine(standIn, request.transferMode, request.driveNumber)})
        .holdTail(HoldLine::MainWindow, request.console)
        .complete(Completion::Marker)
        .write();
    startScript(kScriptName, request.console.mode());
    const WaitResult waited = waitFor(request, true);
    if (abortRequested()) {
        stopAbortedScript();
        return {Result::Aborted, {}, standIn};
    }
    if (waited != WaitResult::Done)
        return {Result::TimedOut, {}, {}};
    waitForRelease(kTick);
    const filecopy::WriteReport written = filecopy::judgeFloppyWrite(readAnsiLines(workfiles::kToolOutput));
    if (written.outcome != filecopy::WriteOutcome::Written)
        return {Result::WriteBackFailed, written.reason, {}};

    if (!runQuietScript({opencbm::scratch(request.driveNumber, request.cbmName)}))
        return {Result::PartlyWritten, {}, standIn};
    const drivestatus::Outcome scratched = drivestatus::run({request.driveNumber});
    if (!opencbm::scratchSucceeded(scratched.line()))
        return {Result::PartlyWritten, scratched.line(), standIn};

    direntries::FloppyRenameRequest rename;
    rename.oldName = standIn;
    rename.newName = request.cbmName;
    rename.driveNumber = request.driveNumber;
    rename.console = request.console;
    rename.language = request.language;
    const direntries::Outcome renamed = direntries::renameOnFloppy(rename);
    if (!renamed.done())
        return {Result::PartlyWritten, renamed.message, standIn};
    return {Result::TakenBack, {}, {}};
}

EditorOutcome runInToolsFolder(const EditorRequest& request)
{
    if (request.source == Source::Floppy) {
        const QString refusal = direntries::floppyNameRefusal(request.cbmName, request.paneLines, request.language);
        if (!refusal.isEmpty())
            return {Result::Refused, refusal, {}};
    }
    clearWorkFiles(request);
    QDir().mkpath(kFolder);
    const QString handed = handedPath(request.cbmName, request.typeLetter);
    if (const EditorOutcome fetched = fetch(request, handed); fetched.result != Result::Unchanged)
        return fetched;
    const QByteArray before = contentOf(handed).value_or(QByteArray());

    const Edited edited = edit(request.editorPath, handed, request.toolsFolder, request.confirmEditingDone, before);
    if (edited.stop)
        return *edited.stop;
    const QByteArray changed = contentOf(handed).value_or(QByteArray());
    return request.source == Source::Image ? writeBackToImage(request, changed) : writeBackToFloppy(request, handed);
}

}   // namespace

EditorOutcome handToEditor(const EditorRequest& request)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {Result::FetchFailed, {}, {}};
    const EditorOutcome outcome = runInToolsFolder(request);
    clearWorkFiles(request);
    deleteRetrying(kScriptName, kTick);
    setCurrentFolder(saved);
    return outcome;
}

ImageEditorOutcome handImageToEditor(const ImageEditorRequest& request)
{
    static const QStringList kHandedTypes{"d64", "d71", "d80", "d81", "d82"};
    const QString type = request.imageType.toLower();
    if (!kHandedTypes.contains(type))
        return {ImageResult::NotHanded, {}};
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {ImageResult::NotStarted, {}};
    auto finish = [&](ImageEditorOutcome outcome) {
        QDir(kFolder).removeRecursively();
        setCurrentFolder(saved);
        return outcome;
    };
    // The editor tells the image's kind by its extension; it works on a copy.
    QDir(kFolder).removeRecursively();
    QDir().mkpath(kFolder);
    const QString handed = kFolder + QStringLiteral("/temp.") + type;
    if (!copyBytes(workfiles::kLeftImage, handed))
        return finish({ImageResult::NotStarted, QStringLiteral("cannot copy ") + workfiles::kLeftImage});
    const QByteArray before = contentOf(handed).value_or(QByteArray());
    const Edited edited = edit(request.programPath, handed, request.toolsFolder, request.confirmEditingDone, before);
    if (edited.stop) {
        switch (edited.stop->result) {
        case Result::NotStarted:
            return finish({ImageResult::NotStarted, edited.stop->reason});
        case Result::EditorFailed:
            return finish({ImageResult::EditorFailed, edited.stop->reason});
        case Result::Emptied:
            return finish({ImageResult::NotPlaced, {}});
        default:
            return finish({ImageResult::Unchanged, {}});
        }
    }
    QString why;
    if (!extract::replaceTarget(handed, workfiles::kLeftImage, kWorkFileRetryLimitMs, &why))
        return finish({ImageResult::NotPlaced, why});
    return finish({ImageResult::TakenBack, {}});
}

EditorRun runEditor(const QString& programPath, const QString& file, const QString& folder)
{
    const Command command = blockingCommand(programPath, file);
    QProcess editor;
    editor.setProgram(command.program);
    editor.setArguments(command.arguments);
    editor.setWorkingDirectory(folder);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    editor.start();
    if (!editor.waitForStarted(30000))
        return {EditorRun::End::NotStarted, editor.errorString(), false};
    // The main window stays responsive while the editor is open.
    while (editor.state() != QProcess::NotRunning && !editor.waitForFinished(kEditorPollMs))
        runnerProcessMessages();
    EditorRun run;
    run.atOnce = clock.elapsed() < gQuickReturnMs;
    if (editor.exitStatus() != QProcess::NormalExit)
        run = {EditorRun::End::Failed, QStringLiteral("the program crashed"), run.atOnce};
    else if (editor.exitCode() != 0)
        run = {EditorRun::End::Failed, QStringLiteral("exit code %1").arg(editor.exitCode()), run.atOnce};
    return run;
}

int quickReturnMs()
{
    return gQuickReturnMs;
}
void setQuickReturnMs(int ms)
{
    gQuickReturnMs = ms;
}

}   // namespace df::handover
