#include "operations/files/extractjob.h"

#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/opencbm/opencbm.h"
#include "runner/eventwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace df::extract {
namespace {

using namespace extractlines;

constexpr int Tick = 25;
constexpr int SettleMs = 500;
constexpr int ConversionTickMs = 50;
const QString& kDriveCopyTool = opencbm::kCbmcopy;
const QString kPartSuffix = QStringLiteral(".diskferry-part");

bool holdsData(const QString& name)
{
    const QFileInfo file(actualPath(name));
    return file.exists() && file.size() > 0;
}

// Everything an extraction leaves in the tools folder; cleared before the
// script runs, so nothing of an earlier run passes for this one's, and after.
void clearWorkFiles(const JobRequest& request)
{
    QDir(kExtractFolder).removeRecursively();
    for (const QString& name : {kBinResult, kWavResult, kT64Result, workfiles::kToolErrors, kFlagFile})
        deleteRetrying(name, Tick);
    if (request.source == Source::Floppy) {
        deleteRetrying(workfiles::kDriveStatus, Tick);
        // The drive tool names the file it reads; these are the names it may use.
        for (const QString& name : filecopy::receivedFileNames(request.cbmName))
            deleteRetrying(name, Tick);
    }
}

WaitResult waitForScript(const JobRequest& request)
{
    return request.waitForScript ? request.waitForScript() : waitForMarker(100);
}

// Ends the script of a read the user broke off: the drive tool and the
// marker its last line may still start are killed until the script is over.
void stopAbortedRead()
{
    constexpr int RoundMs = 500;
    for (int waited = 0; waited < kReleaseBoundMs; waited += RoundMs) {
        killAll(kDriveCopyTool);
        killAll(kMarkerProgram);
        if (waitForRelease(Tick, kScriptName, RoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
    deleteRetrying(kAbortFile, Tick);
}

// The drive's reason for a failed read: only from this run's error output.
QString floppyReadReason()
{
    if (!fileExists(workfiles::kToolErrors))
        return {};
    return filecopy::readFailureReason(readAnsiLines(workfiles::kToolErrors).value_or(QStringList{}));
}

// Moves the file the drive tool left under the read file's fixed place.
bool takeReceivedFile(const JobRequest& request, const QString& prg)
{
    for (const QString& name : filecopy::receivedFileNames(request.cbmName))
        if (fileExists(name))
            return moveFile(name, prg);
    return false;
}

JobOutcome runInToolsFolder(const JobRequest& request)
{
    clearWorkFiles(request);
    const QString prg = readPrgPath(request.pcName);
    QDir().mkpath(kExtractFolder);

    Script read;
    if (request.source == Source::Image)
        read.add(readFromImageLine(request.cbmName, prg)).add(convertLines(request.kind, prg, request.cbmName));
    else
        read.add(readFromFloppyLine(request.cbmName, request.transferMode, request.driveNumber));
    read.holdTail(HoldLine::MainWindow, request.console).complete(Completion::Marker).write();
    startScript(kScriptName, request.console.mode());
    const WaitResult waited = waitForScript(request);
    if (request.source == Source::Floppy && abortRequested()) {
        stopAbortedRead();
        return {Result::Aborted, {}, {}};
    }
    if (waited != WaitResult::Done)
        return {Result::TimedOut, {}, {}};
    settleAfterScript(SettleMs);
    waitForRelease(Tick);

    if (request.source == Source::Floppy) {
        if (!takeReceivedFile(request, prg) || !holdsData(prg))
            return {Result::ReadFailed, {}, floppyReadReason()};
        const QStringList convert = convertLines(request.kind, prg, request.cbmName);
        if (!convert.isEmpty()) {
            Script(convert).complete(Completion::Marker).write();
            startScript(kScriptName, Window::Hidden);
            if (waitForMarker(ConversionTickMs, {}, request.conversionBoundMs) != WaitResult::Done)
                return {Result::TimedOut, {}, {}};
            waitForRelease(Tick);
        }
    } else if (!holdsData(prg)) {
        return {Result::ReadFailed, {}, {}};
    }

    const QString result = resultFile(request.kind, prg);
    if (!holdsData(result))
        return {Result::NotCreated, {}, {}};
    // Files from the image keep the lower-case file names they always had.
    const bool lowerCase = request.source == Source::Image && request.kind != Kind::T64;
    const QString target = lowerCase ? lowerCaseTarget(request.target) : request.target;
    QString why;
    if (!replaceTarget(actualPath(result), target, kWorkFileRetryLimitMs, &why))
        return {Result::NotPlaced, {}, why};
    return {Result::Saved, target, {}};
}

} // namespace

JobOutcome extractFile(const JobRequest& request)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {Result::NotCreated, {}, {}};
    JobOutcome outcome = runInToolsFolder(request);
    clearWorkFiles(request);
    deleteRetrying(kScriptName, Tick);
    setCurrentFolder(saved);
    return outcome;
}

QString extensionOf(Kind kind)
{
    switch (kind) {
    case Kind::Prg:
        return QStringLiteral("prg");
    case Kind::Bin:
        return QStringLiteral("bin");
    case Kind::Wav:
        return QStringLiteral("wav");
    case Kind::T64:
        return QStringLiteral("t64");
    }
    return QStringLiteral("prg");
}

QString withKindExtension(const QString& chosen, Kind kind)
{
    const QFileInfo info(chosen);
    if (!info.suffix().isEmpty() || info.fileName().isEmpty())
        return chosen;
    return chosen + QLatin1Char('.') + extensionOf(kind);
}

QString lowerCaseTarget(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString lower = info.fileName().toLower();
    if (lower == info.fileName())
        return chosen;
    const QString lowered = info.path() + QLatin1Char('/') + lower;
    // The overwrite question was about the chosen file only.
    if (QFileInfo::exists(lowered))
        return chosen;
    return lowered;
}

bool replaceTarget(const QString& from, const QString& target, int boundMs, QString* why)
{
    const QFileInfo targetInfo(target);
    const QString beside = targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName() + kPartSuffix;
    auto fail = [&](const QString& reason) {
        QFile::remove(beside);
        if (why)
            *why = reason;
        return false;
    };
    const int interval = kWorkFileRetryMs;
    // A file a tool still holds may take a moment to become readable.
    for (int waited = 0;; waited += interval) {
        QFile::remove(beside);
        if (QFile::copy(from, beside))
            break;
        if (waited >= boundMs)
            return fail(QStringLiteral("cannot write ") + beside);
        runnerSleep(interval);
    }
    if (QFileInfo(beside).size() != QFileInfo(from).size())
        return fail(QStringLiteral("the copy in ") + beside + QStringLiteral(" is incomplete"));
    std::error_code error;
    for (int waited = 0;; waited += interval) {
        // A rename over the target replaces it in one step: it is either the
        // old file or the new one, never gone.
        std::filesystem::rename(QFile::encodeName(beside).toStdString(), QFile::encodeName(target).toStdString(), error);
        if (!error)
            return true;
        if (waited >= boundMs)
            break;
        runnerSleep(interval);
    }
    return fail(QString::fromStdString(error.message()));
}

} // namespace df::extract
