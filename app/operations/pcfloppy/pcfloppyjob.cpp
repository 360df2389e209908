#include "operations/pcfloppy/pcfloppyjob.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <functional>
#include <system_error>

namespace df::pcfloppy {
namespace {

using floptrack::Progress;
using floptrack::Verdict;

constexpr int kTickMs = 100;
constexpr int kTicksPerTest = 10;
constexpr int kRetryMs = 25;
constexpr qint64 kD81Size = 819200;

const QString& kOutput = workfiles::kDriveListing;   // DIR.TXT: all the utility printed
const QString& kImage = workfiles::kPcFloppyImage;
const QString& kWorkingCopy = workfiles::kLeftImage;

const Bilingual kNoToolsFolder{QStringLiteral("The tools folder cannot be opened."),
                               QStringLiteral("Der Tools-Ordner kann nicht geöffnet werden.")};
const Bilingual kFilesInUse{QStringLiteral("The working files of the floppy utility are in use."),
                            QStringLiteral("Die Arbeitsdateien des Disketten-Tools sind in Benutzung.")};
const Bilingual kNoAnswer{QStringLiteral("The floppy utility \"floptrack\" gave no answer."),
                          QStringLiteral("Das Disketten-Tool \"floptrack\" hat keine Antwort gegeben.")};
const Bilingual kIncomplete{QStringLiteral("The floppy utility did not finish: %1"),
                            QStringLiteral("Das Disketten-Tool wurde nicht fertig: %1")};
const Bilingual kNoImage{QStringLiteral("The floppy utility left no complete D81 image."),
                         QStringLiteral("Das Disketten-Tool hat kein vollständiges D81-Image erzeugt.")};
const Bilingual kNotReplaced{QStringLiteral("The working copy temp.d64 could not be replaced by the new image."),
                             QStringLiteral("Die Arbeitskopie temp.d64 konnte nicht durch das neue Image ersetzt "
                                            "werden.")};
const Bilingual kNoWorkingCopy{QStringLiteral("The working copy temp.d64 could not be copied for writing."),
                               QStringLiteral("Die Arbeitskopie temp.d64 konnte nicht zum Schreiben kopiert "
                                              "werden.")};
const Bilingual kNotDoubleDensity{
    QStringLiteral("CRC-check failed! You must use DD floppy discs (720kb). PC standard HD (1.44MB) floppy discs "
                   "will not work with a 1581 drive."),
    QStringLiteral("CRC-Prüfung fehlgeschlagen! Du musst eine DD-Diskette (720kb) verwenden. Standard HD "
                   "Disketten (1,44 MB) laufen nicht in der 1581.")};
const Bilingual kNoDrive{
    QStringLiteral("Floppy drive %1: cannot be opened: this PC has no drive %1:, or you may not use it."),
    QStringLiteral("Das Diskettenlaufwerk %1: lässt sich nicht öffnen: dieser PC hat kein Laufwerk %1:, oder der "
                   "Zugriff darauf fehlt.")};
const Bilingual kNoDisk{QStringLiteral("There is no disk in drive %1:. Insert the disk and try again."),
                        QStringLiteral("Im Laufwerk %1: liegt keine Diskette. Bitte Diskette einlegen und erneut "
                                       "versuchen.")};
const Bilingual kWriteProtected{
    QStringLiteral("The disk in drive %1: is write-protected. Slide its write-protect tab to close the hole, "
                   "then try again."),
    QStringLiteral("Die Diskette in Laufwerk %1: ist schreibgeschützt. Bitte den Schreibschutzschieber schließen "
                   "und erneut versuchen.")};
const Bilingual kTrackNotReadable{
    QStringLiteral("Track %1, side %2 could not be read: the disk is not formatted, is not a DD disk (720 KB), "
                   "or is damaged."),
    QStringLiteral("Spur %1, Seite %2 konnte nicht gelesen werden: die Diskette ist nicht formatiert, keine "
                   "DD-Diskette (720 KB) oder beschädigt.")};
const Bilingual kNotReadable{
    QStringLiteral("The disk could not be read: it is not formatted, is not a DD disk (720 KB), or is damaged."),
    QStringLiteral("Die Diskette konnte nicht gelesen werden: sie ist nicht formatiert, keine DD-Diskette "
                   "(720 KB) oder beschädigt.")};
const Bilingual kTrackNotWritable{
    QStringLiteral("Track %1, side %2 could not be written: use a DD disk (720 KB) that is not damaged."),
    QStringLiteral("Spur %1, Seite %2 konnte nicht geschrieben werden: bitte eine unbeschädigte DD-Diskette "
                   "(720 KB) verwenden.")};
const Bilingual kNotWritable{
    QStringLiteral("The disk could not be written: use a DD disk (720 KB) that is not damaged."),
    QStringLiteral("Die Diskette konnte nicht beschrieben werden: bitte eine unbeschädigte DD-Diskette (720 KB) "
                   "verwenden.")};
const Bilingual kTrackNotFormatted{
    QStringLiteral("Track %1, side %2 could not be written: the disk is not formatted. Write again with \"Format "
                   "disk\" ticked."),
    QStringLiteral("Spur %1, Seite %2 konnte nicht geschrieben werden: die Diskette ist nicht formatiert. Bitte mit "
                   "\"Formatiere Diskette\" erneut schreiben.")};
const Bilingual kNotFormatted{
    QStringLiteral("The disk could not be written: it is not formatted. Write again with \"Format disk\" ticked."),
    QStringLiteral("Die Diskette konnte nicht beschrieben werden: sie ist nicht formatiert. Bitte mit \"Formatiere "
                   "Diskette\" erneut schreiben.")};
const Bilingual kNoSeek{QStringLiteral("The drive's head could not reach track %1."),
                        QStringLiteral("Der Schreib-/Lesekopf des Laufwerks erreichte Spur %1 nicht.")};
const Bilingual kToolSays{QStringLiteral("(floptrack: %1)"), QStringLiteral("(floptrack: %1)")};
const Bilingual kWriteAborted{QStringLiteral("Writing was stopped: the disk holds only part of the image."),
                              QStringLiteral("Das Schreiben wurde abgebrochen: die Diskette enthält nur einen Teil "
                                             "des Images.")};
const Bilingual kWritten{QStringLiteral("Image written successfully."),
                         QStringLiteral("Imageübertragung erfolgreich abgeschlossen.")};

QString text(const QString& language, const Bilingual& texts) { return inLanguage(language, texts); }

// Bounded: a file the system will not let go of ends the step with false.
bool retried(const std::function<bool()>& step)
{
    for (int waited = 0;; waited += kRetryMs) {
        if (step())
            return true;
        if (waited >= kWorkFileRetryLimitMs)
            return false;
        runnerSleep(kRetryMs);
        runnerProcessMessages();
    }
}

// A read the utility could not finish (or that was killed) may leave its
// partial image beside the name: "temp.d81.XXXXXX".
bool deletePartialImages()
{
    bool gone = true;
    const QStringList partial = QDir::current().entryList({kImage + QStringLiteral(".*")}, QDir::Files);
    for (const QString& name : partial)
        gone &= deleteRetrying(name, kRetryMs);
    return gone;
}

// Every file the last run may have left, so nothing old is read as new.
bool deleteOldFiles()
{
    bool gone = true;
    for (const QString& name : {kFlagFile, kAbortFile, kOutput, kImage})
        gone &= deleteRetrying(name, kRetryMs);
    return gone && deletePartialImages();
}

QByteArray outputBytes()
{
    QFile file(actualPath(kOutput));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Waited { Finished, Aborted, TimedOut };

// The flag wait with the overlay: the time line on every tick, the bar from
// the utility's progress lines, the flag and the abort marker after every
// tenth tick.
Waited waitForUtility(int expectedSeconds, const QString& language, ProgressView& view, int boundMs,
                      const std::function<Progress(const QStringList&)>& progressOf)
{
    const int start = clockSeconds();
    view.setBarMaximum(progressOf({}).total);
    view.setBarPosition(0);
    const int budget = std::max(1, boundMs / kTickMs);
    bool hinted = false;
    for (int tick = 1; tick <= budget; ++tick) {
        runnerSleep(kTickMs);
        runnerProcessMessages();
        const int elapsed = elapsedSeconds(start);
        if (auto line = timeLine(language, expectedSeconds, elapsed))
            view.setTimeLine(*line);
        if (!hinted)
            if (const auto hint = overdueHint(language, expectedSeconds, elapsed)) {
                view.showHint(*hint);
                hinted = true;
            }
        if (tick % kTicksPerTest != 0)
            continue;
        view.setBarPosition(progressOf(floptrack::outputLines(outputBytes())).done);
        if (fileExists(kFlagFile))
            return Waited::Finished;
        if (abortRequested())
            return Waited::Aborted;
    }
    return Waited::TimedOut;
}

// Ends a utility that is still at work and lets the script end.
void stopUtility()
{
    killAll(floptrack::kProgram);
    killAll(kMarkerProgram);   // started by the abort request
    waitForRelease(kRetryMs, kScriptName, kWorkFileRetryLimitMs);
}

void deleteRunFiles()
{
    waitForRelease(kRetryMs, kScriptName, kWorkFileRetryLimitMs);
    for (const QString& name : {kOutput, kFlagFile, kAbortFile, kImage})
        deleteRetrying(name, kRetryMs);
    deletePartialImages();
}

struct Run {
    Waited waited = Waited::Finished;
    QStringList lines;
};

Run runUtility(const QString& command, const ConsoleOptions& console, int expectedSeconds, const QString& language,
               ProgressView& view, int boundMs, const std::function<Progress(const QStringList&)>& progressOf)
{
    Script script;
    script.add(redirected(command, kOutput)).holdTail(HoldLine::SecondaryWindow, console).complete(Completion::Flag);
    script.write();
    startScript(kScriptName, console.mode());
    Run run;
    run.waited = waitForUtility(expectedSeconds, language, view, boundMs, progressOf);
    if (run.waited != Waited::Finished) {
        stopUtility();
        return run;
    }
    run.lines = floptrack::outputLines(outputBytes());
    view.setBarPosition(progressOf(run.lines).done);
    return run;
}

Outcome notFinished(const Run& run, const QString& language)
{
    if (run.waited == Waited::Aborted)
        return {Result::Aborted, {}};
    return {Result::Failed, text(language, kIncomplete).arg(waitTimedOutText(language))};
}

// What the user can do about a failure the utility reported, with the
// track and side it stopped at; the utility's own words stay below.
QString explained(const floptrack::Result& result, const QStringList& lines, floptrack::Drive drive,
                  const QString& language)
{
    using floptrack::Cause;
    const QString letter = drive == floptrack::Drive::B ? QStringLiteral("B") : QStringLiteral("A");
    const std::optional<floptrack::Place> place = floptrack::lastPlace(lines);
    const auto at = [&](const Bilingual& withPlace, const Bilingual& without) {
        return place ? text(language, withPlace).arg(place->track).arg(place->side) : text(language, without);
    };
    QString advice;
    switch (floptrack::causeOf(result.message)) {
    case Cause::NoDrive: advice = text(language, kNoDrive).arg(letter); break;
    case Cause::NoDisk: advice = text(language, kNoDisk).arg(letter); break;
    case Cause::WriteProtected: advice = text(language, kWriteProtected).arg(letter); break;
    case Cause::NotReadable: advice = at(kTrackNotReadable, kNotReadable); break;
    case Cause::NotWritable: advice = at(kTrackNotWritable, kNotWritable); break;
    case Cause::NotFormatted: advice = at(kTrackNotFormatted, kNotFormatted); break;
    case Cause::NoSeek:
        // The seek comes before a track's progress line: it failed on the step after the last one shown.
        advice = text(language, kNoSeek).arg(!place ? 0 : place->side == 1 ? place->track : place->track + 1);
        break;
    case Cause::Other: break;
    }
    if (advice.isEmpty())
        return result.message;
    return advice + QStringLiteral("\n\r\n\r") + text(language, kToolSays).arg(result.message);
}

Outcome failure(const floptrack::Result& result, const QStringList& lines, floptrack::Drive drive,
                const QString& language)
{
    switch (result.verdict) {
    case Verdict::NoAnswer:
        return {Result::Failed, text(language, kNoAnswer)};
    case Verdict::NotDoubleDensity:
        return {Result::Failed, text(language, kNotDoubleDensity)};
    default:
        return {Result::Failed, explained(result, lines, drive, language)};
    }
}

bool completeImage()
{
    const QFileInfo image(actualPath(kImage));
    return image.isFile() && image.size() == kD81Size;
}

// The new image takes the working copy's place in one rename, so there is
// never a moment without one of the two.
bool replaceWorkingCopy()
{
    return retried([] {
        std::error_code error;
        std::filesystem::rename(actualPath(kImage).toStdString(), actualPath(kWorkingCopy).toStdString(), error);
        return !error;
    });
}

Outcome readInToolsFolder(const ReadRequest& request, const QString& language, ProgressView& view)
{
    if (!deleteOldFiles())
        return {Result::Failed, text(language, kFilesInUse)};
    const Run run = runUtility(floptrack::readDisk(request.drive, kImage), request.console, kReadSeconds, language,
                               view, request.boundMs, floptrack::readProgress);
    if (run.waited != Waited::Finished) {
        deleteRunFiles();
        return notFinished(run, language);
    }
    const floptrack::Result result = floptrack::readResult(run.lines);
    Outcome outcome{Result::Succeeded, {}};
    if (result.verdict != Verdict::Succeeded)
        outcome = failure(result, run.lines, request.drive, language);
    else if (!completeImage())
        outcome = {Result::Failed, text(language, kNoImage)};
    else if (!replaceWorkingCopy())
        outcome = {Result::Failed, text(language, kNotReplaced)};
    deleteRunFiles();
    return outcome;
}

Outcome writeInToolsFolder(const WriteRequest& request, const QString& language, ProgressView& view)
{
    if (!deleteOldFiles())
        return {Result::Failed, text(language, kFilesInUse)};
    if (!fileExists(kWorkingCopy) || !copyFileRetrying(actualPath(kWorkingCopy), kImage, kRetryMs))
        return {Result::Failed, text(language, kNoWorkingCopy)};
    const auto progressOf = [&](const QStringList& lines) { return floptrack::writeProgress(lines, request.options); };
    const Run run = runUtility(floptrack::writeDisk(kImage, request.options, request.drive), request.console,
                               kWriteSeconds, language, view, request.boundMs, progressOf);
    Outcome outcome{Result::Succeeded, {}};
    if (run.waited == Waited::Aborted) {
        outcome = {Result::Aborted, text(language, kWriteAborted)};
    } else if (run.waited != Waited::Finished) {
        outcome = notFinished(run, language);
    } else {
        const floptrack::Result result = floptrack::writeResult(run.lines);
        if (result.verdict != Verdict::Succeeded)
            outcome = failure(result, run.lines, request.drive, language);
    }
    deleteRunFiles();
    // The copy the utility read may have been made read-only; the working copy stays writable.
    QFile::setPermissions(actualPath(kWorkingCopy), QFile::permissions(actualPath(kWorkingCopy)) | QFile::WriteOwner);
    return outcome;
}

template<typename Request, typename Job>
Outcome inToolsFolder(const Request& request, const QString& language, ProgressView& view, Job job)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {Result::Failed, text(language, kNoToolsFolder)};
    Outcome outcome = job(request, language, view);
    setCurrentFolder(saved);
    return outcome;
}

} // namespace

Outcome readDisk(const ReadRequest& request, const QString& language, ProgressView& view)
{
    return inToolsFolder(request, language, view, readInToolsFolder);
}

Outcome writeDisk(const WriteRequest& request, const QString& language, ProgressView& view)
{
    return inToolsFolder(request, language, view, writeInToolsFolder);
}

void reportWrite(const QString& language, const Outcome& outcome)
{
    if (outcome.result == Result::Succeeded) {
        showMessage(QStringLiteral("Diskferry"), text(language, kWritten), PromptIcon::Information);
        return;
    }
    if (!outcome.message.isEmpty())
        showMessage(outcome.result == Result::Aborted ? QStringLiteral("Warning!") : QStringLiteral("Error!"),
                    outcome.message, PromptIcon::Warning);
}

void reportRead(const Outcome& outcome)
{
    if (outcome.result == Result::Failed && !outcome.message.isEmpty())
        showMessage(QStringLiteral("Error!"), outcome.message, PromptIcon::Warning);
}

} // namespace df::pcfloppy
