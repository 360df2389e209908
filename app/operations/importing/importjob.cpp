#include "operations/importing/importjob.h"

#include "model/cbmnames.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/imagetool/dirlisting.h"
#include "tools/imagetool/imagetool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace df::importing {

using converters::ImportKind;

namespace {

constexpr int kTickMs = 25;
constexpr int kMarkerTickMs = 100;
constexpr int kCopyTickMs = 10;

// The left working copy's file names as the image tool lists them now.
QStringList imageNames()
{
    deleteFile(workfiles::kDriveListing);
    runAndWait(hiddenParameters(imagetool::list(workfiles::kLeftImage), workfiles::kImageListing), kTickMs);
    const std::optional<QStringList> text = readAnsiLines(workfiles::kDriveListing);
    deleteRetrying(workfiles::kDriveListing, kTickMs);
    const std::optional<PaneListing> listing = text ? paneListingFromDirText(*text) : std::nullopt;
    return listing ? listing->lines : QStringList{};
}

bool sourceReadable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

void deleteWorkFiles(const QStringList& extra)
{
    for (const QString& name : converters::importWorkFiles() + extra)
        deleteRetrying(name, kTickMs);
}

} // namespace

JobOutcome runImport(const JobRequest& request)
{
    const bool toFloppy = request.destination == Destination::Floppy;
    const QString transit = converters::floppyTransitFile(request.cbmName);
    const QStringList floppyFiles{transit, workfiles::kToolOutput};
    // Whatever an earlier run left must not be taken for this run's result.
    deleteWorkFiles(toFloppy ? floppyFiles : QStringList{});
    deleteFile(kFlagFile);

    if (!sourceReadable(request.sourcePath) ||
        !copyFileRetrying(request.sourcePath, converters::sourceCopyName(request.kind), kCopyTickMs)) {
        deleteWorkFiles({});
        return {Result::SourceUnreadable, {}, {}};
    }

    const int before = toFloppy ? 0 : filecopy::countNamed(imageNames(), request.cbmName);
    Script script(converters::conversionLines(request.kind, request.cutHeaderBytes));
    if (toFloppy) {
        QDir().mkpath(filecopy::kTransitFolder);
        script.add(converters::writeToFloppyLines(request.cbmName, request.transferMode, request.driveNumber));
    } else {
        script.add(converters::writeToImageLine(request.cbmName));
    }
    script.holdTail(HoldLine::MainWindow, request.console).complete(Completion::Marker).write();
    startScript(kScriptName, request.console.mode());
    const bool aborted = request.waitForScript ? request.waitForScript()
                                               : waitForMarker(kMarkerTickMs) != WaitResult::Done;

    JobOutcome outcome;
    outcome.blocks = converters::dosBlocks(QFileInfo(converters::kImportedPrg).size());
    if (toFloppy) {
        const std::optional<QStringList> aus = readAnsiLines(workfiles::kToolOutput);
        outcome.toolOutput = aus.value_or(QStringList{});
        const filecopy::WriteReport report = filecopy::judgeFloppyWrite(aus);
        outcome.driveStatus = report.reason;
        if (aborted)
            outcome.result = Result::Aborted;
        else if (report.outcome == filecopy::WriteOutcome::NameExists)
            outcome.result = Result::NameExists;
        else if (aus && converters::floppyWriteConfirmed(*aus))
            outcome.result = Result::Written;
        else
            outcome.result = Result::NotWritten;
    } else {
        waitForRelease(kTickMs);
        // The image tool's silence is no success: the image must list one
        // more file of the name now.
        const QStringList after = imageNames();
        outcome.result = filecopy::countNamed(after, request.cbmName) > before ? Result::Written : Result::NotWritten;
        for (const QString& line : after)
            if (names::lineName(line) == request.cbmName)
                outcome.blocks = names::lineBlocks(line);
    }
    waitForRelease(kTickMs);
    deleteWorkFiles(toFloppy ? floppyFiles : QStringList{});
    deleteRetrying(kScriptName, kTickMs);
    if (toFloppy)
        QDir().rmdir(filecopy::kTransitFolder);
    return outcome;
}

} // namespace df::importing
