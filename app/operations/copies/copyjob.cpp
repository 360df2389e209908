#include "operations/copies/copyjob.h"
#include "model/commontexts.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "runner/drivetime.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/opencbm/opencbm.h"

#include <QDir>

namespace df::copyjob {

namespace {

using namespace filecopy;
using disksource::DiskSource;
using disksource::FloppySource;
using disksource::ImageSource;
using disksource::Kind;

const QString kWarningCaption = QStringLiteral("Diskferry!");
const QString kCaption = QStringLiteral("Diskferry");
const QString& kToolOutput = workfiles::kToolOutput;
const QString& kToolErrors = workfiles::kToolErrors;
const QString& kDriveCopyTool = opencbm::kCbmcopy;
constexpr int kDeleteTickMs = 25;
constexpr int kMarkerTickMs = 100;
constexpr int kStopRoundMs = 500;
// The drive needs these pauses around the kill of its control tool after an abort.
constexpr int kBeforeControlKillMs = 2000;
constexpr int kAfterControlKillMs = 2500;

const Bilingual kOnlyPrg{QStringLiteral("Only files of type PRG can be handled!"),
                         QStringLiteral("Es können nur Dateien vom Typ PRG kopiert werden!")};
using texts::kNameExists;
using texts::kTransferError;
using texts::kReadError;
const Bilingual kCopying{QStringLiteral("Copy "), QStringLiteral("Kopiere ")};
const Bilingual kCopyingFiles{QStringLiteral("Copy files"), QStringLiteral("Kopiere Dateien")};

// Ends the script of an aborted copy. The drive tool is killed, and so is
// the marker its last line may still start: the script would wait for that
// marker, and this for the script, for ever. An abort that came before the
// tool started is met by killing the tool again until the script is over.
void stopAbortedScript(int boundMs)
{
    for (int waited = 0; waited < boundMs; waited += kStopRoundMs) {
        killAll(kDriveCopyTool);
        killAll(kMarkerProgram);
        if (waitForRelease(kDeleteTickMs, kScriptName, kStopRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
}

// The window's hooks, each optional: no overlay is a wait for the marker.
void beginHook(const Progress& progress, const QString& title, bool wholeWork)
{
    if (progress.begin)
        progress.begin(title, wholeWork);
}
void waitHook(const Progress& progress, int expectedSeconds)
{
    if (progress.wait)
        progress.wait(expectedSeconds);
    else
        waitForMarker(kMarkerTickMs);
}
void endHook(const Progress& progress)
{
    if (progress.end)
        progress.end();
}

QStringList listedLines(const DiskSource& source)
{
    const std::optional<disksource::Listing> listing = source.list();
    return listing ? listing->lines : QStringList{};
}

Outcome refused(Outcome outcome, const QString& caption, const QString& text, PromptIcon icon)
{
    outcome.result = Result::Refused;
    outcome.notice = {caption, text, icon, PromptButtons::Ok};
    return outcome;
}

Outcome failed(Outcome outcome, const QString& caption, const QString& text)
{
    outcome.result = Result::Failed;
    outcome.notice = {caption, text, PromptIcon::Warning, PromptButtons::Ok};
    return outcome;
}

// ------------------------------------------------------------------ image -> floppy

Outcome toFloppy(const Request& r, const FloppySource& to, const Progress& progress)
{
    Outcome outcome;
    outcome.selectedName = names::lineName(r.line);
    const std::optional<int> blocks = columnBlocks(r.line);
    if (!blocks)
        return outcome;
    outcome.blocks = *blocks;
    if (!isPrg(r.line)) {
        const QString caption = r.language == QLatin1String("de") ? QStringLiteral("´Diskferry") : kCaption;
        return refused(outcome, caption, inLanguage(r.language, kOnlyPrg), PromptIcon::Warning);
    }
    const QString& name = outcome.selectedName;
    outcome.pcFileName = names::pcFileName(name);
    const QString inTransit = transitPath(outcome.pcFileName);
    if (progress.starting)
        progress.starting(name);

    QDir().mkpath(kTransitFolder);
    Script(r.from->readOut(name, inTransit).lines + to.writeIn(inTransit, name))
        .holdTail(HoldLine::MainWindow, r.console)
        .complete(Completion::Marker)
        .write();
    startScript(r.scriptPath, r.console.mode());
    beginHook(progress, inLanguage(r.language, kCopying) + name.toUpper(), false);
    waitHook(progress, expectedSeconds(*blocks, r.serialD64Seconds, to.transferMode()));
    const bool aborted = abortRequested();
    if (aborted) {
        // Stop the write and leave neither the abort file nor a marker
        // behind for the next operation to trip over.
        stopAbortedScript(r.stopBoundMs);
        deleteRetrying(kAbortFile, kDeleteTickMs);
    }
    endHook(progress);

    const std::optional<QStringList> aus = readAnsiLines(kToolOutput);
    outcome.toolOutput = aus ? aus->join(QLatin1Char('\n')) : QString();
    // A write cut off by the user is no success either, and a drop stops there.
    const WriteReport report = aborted ? WriteReport{WriteOutcome::Aborted, {}} : judgeFloppyWrite(aus);
    outcome.reason = report.reason;
    switch (report.outcome) {
    case WriteOutcome::Aborted:
        outcome.result = Result::Aborted;
        break;
    case WriteOutcome::NameExists:
        outcome = refused(outcome, kCaption, inLanguage(r.language, kNameExists), PromptIcon::None);
        break;
    case WriteOutcome::Failed:
        // Also a fatal report on the third line (write protection, a full
        // disk, no disk): nothing arrived, so it is no success.
        outcome = failed(outcome, kCaption, inLanguage(r.language, kTransferError));
        break;
    case WriteOutcome::Written:
        outcome.result = Result::Copied;
        // The disk holds the file under the name the drive tool gave it.
        outcome.added = {
            names::listLine(*blocks, FloppySource::floppyNameOf(outcome.pcFileName), names::lineType(r.line))};
        break;
    }

    for (const QString& file : {kFlagFile, kScriptName, kToolOutput, inTransit, inTransit + QStringLiteral(".prg")})
        deleteRetrying(file, kDeleteTickMs);
    QDir().rmdir(kTransitFolder);
    return outcome;
}

// ------------------------------------------------------------------ floppy or image -> image

// The clean-up of an aborted copy into the image: the script and the drive
// tool ended, every file of it gone, the drive's control tool ended.
void stopAbortedCopyToImage(const QStringList& readFiles, int boundMs, const QString& toolsFolder)
{
    stopAbortedScript(boundMs);
    deleteRetrying(kAbortFile, kDeleteTickMs);
    deleteRetrying(kToolErrors, kDeleteTickMs);
    for (const QString& file : readFiles)
        deleteRetrying(file, kDeleteTickMs);
    runnerSleep(driveTimeMs(kBeforeControlKillMs, toolsFolder));
    killAll(opencbm::kCbmctrl);
    runnerSleep(driveTimeMs(kAfterControlKillMs, toolsFolder));
}

Outcome toImage(const Request& r, const ImageSource& to, const Progress& progress)
{
    Outcome outcome;
    outcome.selectedName = names::lineName(r.line);
    outcome.blocks = columnBlocks(r.line).value_or(0);
    outcome.pcFileName = names::pcFileName(outcome.selectedName);
    if (progress.starting)
        progress.starting(outcome.selectedName);

    const bool fromFloppy = r.from->kind() == Kind::Floppy;
    // A read from the floppy leaves its file under the name the drive tool
    // picks; it is taken only as "<pc name>.prg": the bare PC name may be any
    // file of the tools folder ("temp.d64", "c1541").
    const QString received = outcome.pcFileName + QStringLiteral(".prg");
    QStringList readFiles;
    int expected = kImageToImageSeconds;
    bool wholeWork = false;
    if (!fromFloppy) {
        if (nameClash(r.work, r.destinationLines))
            return refused(outcome, kCaption, inLanguage(r.language, kNameExists), PromptIcon::None);
        wholeWork = true;
        outcome.selectedName = quotedNames(r.work);
        Script({to.copyInLine(static_cast<const ImageSource&>(*r.from), r.work)})
            .holdTail(HoldLine::MainWindow, r.console)
            .complete(Completion::Marker)
            .write();
    } else {
        if (!isPrg(r.line))
            return refused(outcome, kCaption, inLanguage(r.language, kOnlyPrg), PromptIcon::Warning);
        if (nameClash(r.work.mid(0, 1), r.destinationLines))
            return refused(outcome, kCaption, inLanguage(r.language, kNameExists), PromptIcon::None);
        const disksource::ReadOut read = r.from->readOut(outcome.selectedName, received);
        readFiles = read.arrivesAs;
        readFiles << received;
        // Whatever an earlier run left under the names the read will use must
        // not pass for the file read now.
        for (const QString& file : readFiles)
            deleteRetrying(file, kDeleteTickMs);
        Script(read.lines).holdTail(HoldLine::MainWindow, r.console).complete(Completion::Marker).write();
        const auto& floppy = static_cast<const FloppySource&>(*r.from);
        expected = expectedSeconds(outcome.blocks, r.serialD64Seconds, floppy.transferMode());
    }

    startScript(r.scriptPath, r.console.mode());
    const QString firstName = names::lineName(r.work.isEmpty() ? r.line : r.work.first());
    beginHook(progress,
              wholeWork && r.work.size() > 1 ? inLanguage(r.language, kCopyingFiles)
                                             : inLanguage(r.language, kCopying) + firstName.toUpper(),
              wholeWork);
    waitHook(progress, expected);
    endHook(progress);

    if (abortRequested()) {
        if (progress.stopping)
            progress.stopping();
        stopAbortedCopyToImage(readFiles, r.stopBoundMs, r.toolsFolder);
        outcome.result = Result::Aborted;
        outcome.driveReset = true;
        // The image tool cannot be stopped: what it copied before the abort stays.
        if (!fromFloppy)
            outcome.arrived = checkImageCopy(r.work, listedLines(to)).arrived;
        return outcome;
    }
    waitForRelease(kDeleteTickMs);
    outcome.result = Result::Copied;
    if (fromFloppy) {
        for (const QString& file : readFiles)
            if (!fileExists(received) && fileExists(file))
                moveFile(file, received);
        if (!fileExists(received)) {
            const std::optional<QStringList> error = readAnsiLines(kToolErrors);
            outcome.toolOutput = error ? error->join(QLatin1Char('\n')) : QString();
            outcome.reason = readFailureReason(error.value_or(QStringList{}));
            outcome = failed(outcome, kWarningCaption, inLanguage(r.language, kReadError));
        } else {
            // The image tool's word is not taken for it either: the image
            // must list one more file of the name afterwards (a full image
            // keeps it out). The file arrives under the name the floppy lists.
            const QString& nameInImage = outcome.selectedName;
            const int before = countNamed(listedLines(to), nameInImage);
            Script(to.writeIn(received, nameInImage)).complete(Completion::Marker).write();
            startScript(kScriptName, Window::Hidden);
            waitForMarker(kMarkerTickMs);
            if (countNamed(listedLines(to), nameInImage) <= before)
                outcome = failed(outcome, kCaption, inLanguage(r.language, kTransferError));
        }
    } else {
        // The image tool's word is not taken for it: the image must now list
        // every name (a full image or a file type the tool cannot copy leaves
        // some or all of them out).
        const ImageCopyCheck check = checkImageCopy(r.work, listedLines(to));
        if (!check.complete()) {
            outcome = failed(outcome, kCaption, inLanguage(r.language, kTransferError));
            outcome.arrived = check.arrived;
        }
    }
    deleteRetrying(kToolErrors, kDeleteTickMs);
    waitForRelease(kDeleteTickMs);
    for (const QString& file : readFiles)
        deleteRetrying(file, kDeleteTickMs);
    if (outcome.result == Result::Copied)
        outcome.added = fromFloppy ? QStringList{r.work.value(0, r.line)} : r.work;
    return outcome;
}

}   // namespace

Outcome run(const Request& request, const Progress& progress)
{
    if (!request.from || !request.to || request.line.isEmpty())
        return {};
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {};
    Outcome outcome;
    if (request.to->kind() == Kind::Floppy && request.from->kind() == Kind::Image)
        outcome = toFloppy(request, static_cast<const FloppySource&>(*request.to), progress);
    else if (request.to->kind() == Kind::Image)
        outcome = toImage(request, static_cast<const ImageSource&>(*request.to), progress);
    setCurrentFolder(saved);
    return outcome;
}

}   // namespace df::copyjob
