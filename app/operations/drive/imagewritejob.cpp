#include "operations/drive/imagewritejob.h"

#include "model/filehelpers.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "runner/eventwait.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace df::imagewritejob {

namespace {

using namespace diskwrite;

constexpr int kRetryMs = 25;
constexpr int kMarkerTickMs = 100;
constexpr int kSettleMs = 500;
constexpr int kDeleteTickMs = 5;
constexpr int kStopRoundMs = 500;

const QString& kErrors = workfiles::kToolErrors;

// A drive's refusal in nibwrite's log: a DOS error status (the power-on
// message aside), or the tool's own words for a drive or image it cannot use.
bool nibtoolsError(const QString& line)
{
    static const QRegularExpression status(QStringLiteral("^(\\d\\d), [^,]*,\\d\\d,\\d\\d\\s*$"));
    const auto match = status.match(line);
    if (match.hasMatch()) {
        const int code = match.captured(1).toInt();
        return code >= 20 && code != 73;
    }
    return line == QLatin1String("The 1581 is not supported.") || line == QLatin1String("Nothing was done.");
}

void stopScript()
{
    for (int waited = 0; waited < kReleaseBoundMs; waited += kStopRoundMs) {
        for (const QString& tool : kWriteTools)
            killAll(tool);
        killAll(kMarkerProgram);
        if (waitForRelease(kRetryMs, kScriptName, kStopRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
}

QString workingCopyIn(const QString& toolsFolder)
{
    return toolsFolder + QLatin1Char('/') + kWorkingCopy;
}

}   // namespace

int workingCopyTracks(const QString& toolsFolder)
{
    return trackuse::d64Tracks(QFileInfo(workingCopyIn(toolsFolder)).size());
}

trackuse::BeyondStandard workingCopyBeyondTrack35(const QString& toolsFolder)
{
    QFile image(workingCopyIn(toolsFolder));
    if (workingCopyTracks(toolsFolder) != trackuse::kExtendedTracks || !image.open(QIODevice::ReadOnly))
        return {};
    return trackuse::beyondTrack35(image.readAll());
}

void deleteOldResults()
{
    for (const QString& name : {kFlagFile, kLog, kErrors, kConverted, kG64Copy, kD71Copy, kNibFile})
        deleteRetrying(name, kRetryMs);
}

bool copyG64WorkingCopy()
{
    return copyFileRetrying(actualPath(kWorkingCopy), kG64Copy, kRetryMs);
}

bool convertG64(const ConsoleOptions& console, const QString& scriptPath)
{
    deleteRetrying(kConverted, kRetryMs);
    Script script;
    script.add(g2dLine()).holdTail(HoldLine::MainWindow, console).complete(Completion::Marker);
    script.write();
    startScript(scriptPath, console.mode());
    waitForMarker(kMarkerTickMs);
    killAll(kMarkerProgram);
    settleAfterScript(kSettleMs);
    waitForRelease(kDeleteTickMs);
    deleteRetrying(kG64Copy, kDeleteTickMs);
    return fileExists(kConverted);
}

QStringList writeScriptLines(const WriteChoices& choices, const ConsoleOptions& console)
{
    Script script(writeCommands(choices));
    // The four command lines end in "@ECHO OFF" of their own; the tail adds
    // the three blank lines, the hold line and the pause.
    script.holdLines(HoldLine::MainWindow, console).complete(Completion::Marker);
    return script.lines();
}

void startWrite(const WriteChoices& choices, const ConsoleOptions& console, const QString& scriptPath)
{
    Script(writeScriptLines(choices, console)).write();
    startScript(scriptPath, console.mode());
}

QStringList nibwriteRefusals(const QStringList& log)
{
    QStringList refusals;
    for (const QString& line : log)
        if (nibtoolsError(line))
            refusals << line;
    return refusals;
}

void deleteWriteFiles()
{
    for (const QString& name : {kErrors, kScriptName, kNibFile, kLog, kD71Copy, kG64Copy, kConverted})
        deleteRetrying(name, kRetryMs);
}

void stopAbortedWrite()
{
    killAll(kMarkerProgram);
    stopScript();
    for (const QString& name : {kAbortFile, kScriptName, kConverted, kG64Copy, kLog, kErrors})
        deleteRetrying(name, kRetryMs);
}

}   // namespace df::imagewritejob
