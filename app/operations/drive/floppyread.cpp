#include "operations/drive/floppyread.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "runner/workfiles.h"
#include "tools/nibtools/nibtools.h"
#include "tools/opencbm/opencbm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace df::floppyread {
namespace {

constexpr int kTickMs = 25;

const QString& kImage = workfiles::kLeftImage;      // temp.d64: the result, whatever its format
const QString& kKept = workfiles::kKeptLeftImage;   // the previous working copy meanwhile
const QString kD71 = QStringLiteral("temp.d71");
const QString kNib = QStringLiteral("temp.nib");
const QString kG64 = QStringLiteral("temp.g64");
const QString& kLog = transferlog::kLogFile;
const QString& kErrors = transferlog::kErrorFile;

const QString kOriginal = QStringLiteral("--transfer=original");

const Bilingual kNoProgress{QStringLiteral("NibTools   - no process bar available -"),
                            QStringLiteral("NibTools   - kein Fortschrittsbalken verfügbar -")};
const Bilingual kNoToolsFolder{QStringLiteral("The tools folder cannot be opened."),
                               QStringLiteral("Der Tools-Ordner kann nicht geöffnet werden.")};
const Bilingual kCopyBusy{QStringLiteral("The working copy temp.d64 is in use."),
                          QStringLiteral("Die Arbeitskopie temp.d64 ist in Benutzung.")};
const Bilingual kFilesBusy{QStringLiteral("The working files of the transfer are in use."),
                           QStringLiteral("Die Arbeitsdateien der Übertragung sind in Benutzung.")};

// The factors in hundredths, so a product that is a half is exactly one.
struct Factors {
    const char* mode;
    int singleSided;
    int doubleSided;
};
const std::array<Factors, 4> kFactors{{
    {"--transfer=parallel", 32, 96},
    {"--transfer=serial2", 83, 192},
    {"--transfer=serial1", 164, 330},
    {"--transfer=original", 424, 785},
}};

// numerator / denominator to the nearest whole number, halves to the even one.
int roundedQuotient(long long numerator, long long denominator)
{
    long long whole = numerator / denominator;
    long long rest = numerator % denominator;
    if (rest < 0) {
        rest += denominator;
        --whole;
    }
    if (2 * rest > denominator || (2 * rest == denominator && whole % 2 != 0))
        ++whole;
    return int(whole);
}

// Every file the tools write, so nothing of an earlier run is read as new.
const QStringList kToolFiles{kD71, kNib, kG64, kLog, kErrors, nibtools::kOwnNibFile, nibtools::kOwnNibLog};

bool deleteAll(const QStringList& names)
{
    bool gone = true;
    for (const QString& name : names)
        gone &= deleteRetrying(name, kTickMs);
    return gone;
}

bool imageThere()
{
    const QFileInfo image(actualPath(kImage));
    return image.isFile() && image.size() > 0;
}

// The previous working copy comes back; a partial result goes.
bool restorePrevious(bool kept)
{
    if (!deleteRetrying(kImage, kTickMs))
        return false;
    return !kept || moveFile(kKept, kImage);
}

// Ends a read that is still running: the marker the abort started, the
// tools, and the interpreter with them.
void stopTools()
{
    constexpr int kRoundMs = 500;
    for (int waited = 0; waited < kReleaseBoundMs; waited += kRoundMs) {
        killAll(kMarkerProgram);
        killAll(nibtools::kNibread);
        killAll(opencbm::kD64copy);
        if (waitForRelease(kTickMs, kScriptName, kRoundMs) == WaitResult::Done)
            break;
    }
    killAll(kMarkerProgram);
}

// A start track above the end track: the classic nibread answers with its
// usage, the Linux build reads nothing and ends as if it had read a disk.
// Either way the options are refused before a tool runs.
bool tracksBackwards(const QString& nibOptions)
{
    static const QRegularExpression start(QStringLiteral("(?:^|\\s)-S(\\d+)")), end(QStringLiteral("(?:^|\\s)-E(\\d+)"));
    const QRegularExpressionMatch s = start.match(nibOptions), e = end.match(nibOptions);
    return s.hasMatch() && e.hasMatch() && s.captured(1).toInt() > e.captured(1).toInt();
}

Outcome readInToolsFolder(const Request& request, const QString& language, ProgressView& view)
{
    if (request.choice.tool == Tool::Nibtools && tracksBackwards(request.nibOptions)) {
        transferlog::Check refused;
        refused.logRead = true;
        refused.refused = true;
        return {Result::Failed, refused, fileExists(kImage), {}};   // the loaded image stays as it was
    }
    if (!deleteAll(QStringList(kToolFiles) << kAbortFile << kKept))
        return {Result::Failed, std::nullopt, false, inLanguage(language, kFilesBusy)};
    const bool kept = fileExists(kImage);
    if (kept && !moveFile(kImage, kKept))
        return {Result::Failed, std::nullopt, false, inLanguage(language, kCopyBusy)};

    Script(scriptLines(request)).write();
    startScript(kScriptName, request.console.mode());
    const int expected = expectedSeconds(request.transferMode, request.choice, request.serialD64Seconds);
    const WaitResult waited = waitWithOverlay(OverlayEnd::Marker, expected, language, view, request.boundMs);

    Outcome outcome;
    if (waited != WaitResult::Done || abortRequested()) {
        stopTools();
        outcome.result = waited == WaitResult::Done ? Result::Aborted : Result::Failed;
        if (waited != WaitResult::Done)
            outcome.problem = waitTimedOutText(language);
    } else {
        waitForRelease(kTickMs);
        if (request.console.mode() == Window::Hidden)
            outcome.check = transferlog::checkFiles(request.choice.tool == Tool::OpenCbm ? transferlog::Tool::OpenCbm
                                                                                         : transferlog::Tool::Nibtools);
        // A refused or cable-less nibread, or a tool that left nothing: no image.
        const bool stopped = outcome.check && outcome.check->stops();
        outcome.result = imageThere() && !stopped ? Result::Read : Result::Failed;
    }

    if (outcome.result == Result::Read) {
        deleteRetrying(kKept, kTickMs);
        QFile::setPermissions(actualPath(kImage),
                              QFile::permissions(actualPath(kImage)) | QFile::WriteOwner | QFile::ReadOwner);
    } else if (restorePrevious(kept)) {
        outcome.previousRestored = kept;
    } else {
        outcome.problem = inLanguage(language, kCopyBusy);
    }
    deleteAll(QStringList(kToolFiles) << kScriptName << kAbortFile);
    return outcome;
}

}   // namespace

bool isDoubleSided(const QString& driveType)
{
    return driveType.left(3) == QLatin1String("157");
}

Choice choiceFrom(const DialogState& state, const QString& driveType)
{
    if (state.nibtools)
        return {Tool::Nibtools, state.g64 ? Format::G64 : Format::D64, false};
    if (state.d71 && isDoubleSided(driveType))
        return {Tool::OpenCbm, Format::D71, false};
    return {Tool::OpenCbm, Format::D64, state.fortyTracks};
}

bool readsOneSideOfTwo(const Choice& choice, const QString& driveType, std::optional<int> diskBlocks)
{
    return isDoubleSided(driveType) && diskBlocks && *diskBlocks > kSingleSidedBlocks && choice.format != Format::D71;
}

std::optional<int> blockSum(const QStringList& listLines, const QString& blocksFreeLine)
{
    const auto leadingNumber = [](const QString& line) -> std::optional<int> {
        const QString first = line.section(QLatin1Char(' '), 0, 0);
        bool ok = false;
        const int value = first.toInt(&ok);
        return ok && !first.isEmpty() && first.front().isDigit() ? std::optional<int>(value) : std::nullopt;
    };
    const std::optional<int> free = leadingNumber(blocksFreeLine);
    if (!free)
        return std::nullopt;
    int sum = *free;
    for (const QString& line : listLines)
        sum += leadingNumber(line).value_or(0);
    return sum;
}

QStringList scriptLines(const Request& r)
{
    const bool hidden = r.console.mode() == Window::Hidden;
    QString line1, line2, line4 = QStringLiteral("@ECHO OFF");
    if (r.choice.tool == Tool::OpenCbm) {
        if (r.choice.format == Format::D71) {
            line1 = opencbm::d64copyReadTwoSided(r.transferMode, r.driveNumber, kD71);
            line2 = QStringLiteral("rename ") + kD71 + QLatin1Char(' ') + kImage;
        } else {
            line1 = opencbm::d64copyRead(r.transferMode, r.warpOption, r.choice.fortyTracks, r.driveNumber, kImage);
            line2 = QStringLiteral("@ECHO ON");
        }
        if (hidden)
            line1 += QStringLiteral(" 1> ") + kLog + QStringLiteral(" 2> ") + kErrors;
    } else {
        line1 = nibtools::nibread(r.nibOptions, kNib);
        // The result check reads nibread's log, also when no console shows it.
        if (hidden)
            line1 = redirected(line1, kLog);
        if (r.choice.format == Format::G64) {
            line2 = nibtools::nibconv(kNib, kG64);
            line4 = QStringLiteral("rename ") + kG64 + QLatin1Char(' ') + kImage;
        } else {
            line2 = nibtools::nibconv(kNib, kImage);
        }
    }
    Script script;
    script.add({line1, line2, QStringLiteral("@ECHO OFF"), line4});
    script.holdLines(HoldLine::MainWindow, r.console).complete(Completion::Marker);
    return script.lines();
}

int expectedSeconds(const QString& transferMode, const Choice& choice, int serialD64Seconds)
{
    if (choice.tool == Tool::Nibtools)
        return 0;
    for (const Factors& f : kFactors) {
        if (transferMode != QLatin1String(f.mode))
            continue;
        if (choice.format == Format::D71)
            return roundedQuotient(1LL * serialD64Seconds * f.doubleSided, 100);
        const int seconds = roundedQuotient(1LL * serialD64Seconds * f.singleSided, 100);
        return choice.fortyTracks ? roundedQuotient(11LL * seconds, 10) : seconds;
    }
    return 0;
}

QString transferOptions(const Request& r, const QString& language)
{
    if (r.choice.tool == Tool::Nibtools)
        return inLanguage(language, kNoProgress);
    if (r.choice.format == Format::D71)
        return QStringLiteral("OpenCBM ") + r.transferMode + QStringLiteral(" --two-sided");
    QString text = QStringLiteral("OpenCBM ") + r.transferMode + QLatin1Char(' ') + r.warpOption + QLatin1Char(' ');
    if (r.transferMode != kOriginal)
        text += QStringLiteral(" --start-track=1")
                + (r.choice.fortyTracks ? QStringLiteral(" --end-track=40") : QStringLiteral(" --end-track=35"));
    return text;
}

QString imageType(const Choice& choice)
{
    switch (choice.format) {
    case Format::D71:
        return QStringLiteral("d71");
    case Format::G64:
        return QStringLiteral("g64");
    default:
        return QStringLiteral("d64");
    }
}

Outcome readDisk(const Request& request, const QString& language, ProgressView& view)
{
    const QString saved = currentFolder();
    if (!setCurrentFolder(request.toolsFolder))
        return {Result::Failed, std::nullopt, false, inLanguage(language, kNoToolsFolder)};
    Outcome outcome = readInToolsFolder(request, language, view);
    setCurrentFolder(saved);
    return outcome;
}

}   // namespace df::floppyread
