#include "tools/copies/filecopy.h"

#include "runner/scriptrunner.h"
#include "model/cbmnames.h"
#include "platform/cmdline.h"
#include "tools/drivetools/dialect.h"
#include "tools/imagetool/imagetool.h"

#include <QFileInfo>

#include <algorithm>

namespace df::filecopy {

namespace {
const QString kOriginal = QStringLiteral("--transfer=original");
const QString kSerial2 = QStringLiteral("--transfer=serial2");
const QString kParallel = QStringLiteral("--transfer=parallel");
const QString kFatal = QStringLiteral("[Fatal]");
const QString kFileExistsLine = QStringLiteral("[Fatal] could not open file for writing: ") + kFileExistsStatus;

// A name for the image tool: one literal argument, a quote in it spelt {22}.
QString quoted(const QString& text) { return imagetool::nameArgument(text); }
// A name for the drive tool: one literal argument.
QString quotedForDrive(const QString& text)
{
    return QString::fromStdString(platform::quotedArgument(text.toStdString()));
}
} // namespace

QString singleFileMode(const QString& transferMode)
{
    return transferMode == kOriginal ? kSerial2 : transferMode;
}

int expectedSeconds(int blocks, int serialD64Seconds, const QString& transferMode)
{
    // Evaluated in this order so the figures match the ones users know.
    const double seconds = double(blocks) / 100.0 * 30.0 / 103.0 * double(serialD64Seconds) + 4.0;
    int expected = roundHalfEven(seconds);
    if (transferMode == kParallel)
        expected = roundHalfEven(expected / 2.0);
    return expected;
}

std::optional<int> columnBlocks(const QString& line)
{
    QString digits = line.left(4);
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const int blocks = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return blocks;
}

bool isPrg(const QString& line)
{
    return names::lineType(line).toLower() == QLatin1String("prg");
}

int freeCount(const QString& blockFreeText)
{
    return names::lineBlocks(blockFreeText);
}

QString blockFreeText(int freeBlocks)
{
    return QString::number(freeBlocks) + QStringLiteral(" blocks free.");
}

int blocksNeeded(const QStringList& lines)
{
    int sum = 0;
    for (const QString& line : lines)
        sum += names::lineBlocks(line);
    return sum;
}

bool fits(const QString& blockFreeText, const QStringList& lines)
{
    return freeCount(blockFreeText) >= blocksNeeded(lines);
}

bool nameClash(const QStringList& incoming, const QStringList& present)
{
    for (const QString& in : incoming)
        for (const QString& line : present)
            if (names::lineName(in) == names::lineName(line))
                return true;
    return false;
}

QString transitPath(const QString& pcName) { return kTransitFolder + QLatin1Char('/') + pcName; }

QStringList toFloppyLines(const QString& cbmName, const QString& pcName, const QString& transferMode,
                          const QString& driveNumber)
{
    // Both lines spell the PC file alike: a file system that tells letter
    // case apart would not let the drive tool find it otherwise.
    return {imagetool::readListed(QStringLiteral("temp.d64"), cbmName, transitPath(pcName)),
            writeToFloppyLine(transitPath(pcName), transferMode, driveNumber) + QStringLiteral(" 2> aus.txt")};
}

QString floppyNameOfWrittenFile(const QString& pcName)
{
    QString name = pcName.left(names::MaxNameLength);
    if (!drivetools::speaksLinux())
        return name;
    // "_" cannot be said through "-o"; ": ? * , =" would reach the DOS
    // inside its open command and change what it does (another drive, file
    // type or mode, a pattern). The tool makes all of them blanks in a name
    // of its own making; the program's names get the same.
    for (QChar& c : name)
        if (QStringLiteral("_:?*,=").contains(c))
            c = QLatin1Char(' ');
    return name;
}

QString linuxCbmcopyName(const QString& listedName)
{
    // The tool turns $5B-$7E over by $20 on its way to PETSCII.
    static const QString listed = QStringLiteral("[\\]^");
    static const QString given = QStringLiteral("{|}~");
    QString name = listedName;
    for (QChar& c : name) {
        const qsizetype at = listed.indexOf(c);
        if (at >= 0)
            c = given[at];
    }
    return name;
}

QString writeToFloppyLine(const QString& pcFile, const QString& transferMode, const QString& driveNumber)
{
    const QString head = QStringLiteral("cbmcopy -w ") + singleFileMode(transferMode) + QLatin1Char(' ') + driveNumber;
    if (!drivetools::speaksLinux())
        return head + QLatin1Char(' ') + pcFile;
    const QString diskName = floppyNameOfWrittenFile(QFileInfo(pcFile).fileName());
    return head + QStringLiteral(" -o ") + quotedForDrive(linuxCbmcopyName(diskName)) + QStringLiteral(" -- ")
           + quotedForDrive(pcFile);
}

QString readFromFloppyLine(const QString& cbmName, const QString& transferMode, const QString& driveNumber)
{
    const bool forLinux = drivetools::speaksLinux();
    return QStringLiteral("cbmcopy -r ") + singleFileMode(transferMode) + QLatin1Char(' ') + driveNumber
           + (forLinux ? QStringLiteral(" -- ") : QStringLiteral(" "))
           + quotedForDrive(forLinux ? linuxCbmcopyName(cbmName) : cbmName) + QStringLiteral(" 2> error.tmp");
}

QString writeToImageLine(const QString& pcName, const QString& cbmName)
{
    // The name as the floppy lists it: the image tool reads both listings'
    // spelling alike, so the file keeps its bytes (capitals included).
    return imagetool::writeListed(QStringLiteral("temp.d64"), pcName + QStringLiteral(".prg"), cbmName);
}

QString quotedNames(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines)
        names << quoted(names::lineName(line));
    return names.join(QLatin1Char(' '));
}

QString imageToImageLine(const QStringList& lines)
{
    return imagetool::copyBetween(QStringLiteral("temp_re.d64"), QStringLiteral("temp.d64"), names::lineNames(lines));
}

ImageCopyCheck checkImageCopy(const QStringList& workLines, const QStringList& listedLines)
{
    ImageCopyCheck check;
    for (const QString& line : workLines) {
        const QString name = names::lineName(line);
        (nameClash({line}, listedLines) ? check.arrived : check.missing) << name;
    }
    return check;
}

int countNamed(const QStringList& lines, const QString& cbmName)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const QString& line) { return names::lineName(line) == cbmName; }));
}

QStringList receivedFileNames(const QString& cbmName)
{
    // Our own PC name first; the drive tools also turn dots into "_".
    const QString pcName = names::pcFileName(cbmName);
    QString noDots = pcName;
    noDots.replace(QLatin1Char('.'), QLatin1Char('_'));
    QStringList candidates{pcName + QStringLiteral(".prg")};
    if (noDots != pcName)
        candidates << noDots + QStringLiteral(".prg");
    if (!drivetools::speaksLinux())
        return candidates;
    // The Linux cbmcopy: the name it was given, only six characters replaced.
    QString given = linuxCbmcopyName(cbmName);
    for (QChar& c : given)
        if (QStringLiteral("\\/\"<>|").contains(c))
            c = QLatin1Char('_');
    given += QStringLiteral(".prg");
    if (!candidates.contains(given))
        candidates << given;
    return candidates;
}

WriteReport judgeFloppyWrite(const std::optional<QStringList>& ausLines)
{
    if (!ausLines || ausLines->size() < 3)
        return {WriteOutcome::Failed, {}};
    if (ausLines->at(2) == kFileExistsLine)
        return {WriteOutcome::NameExists, kFileExistsStatus};
    // Any fatal report (write protection, disk full, no disk) means nothing was written.
    for (const QString& line : *ausLines)
        if (line.startsWith(kFatal))
            return {WriteOutcome::Failed, readFailureReason({{}, {}, line})};
    return {WriteOutcome::Written, {}};
}

QString readFailureReason(const QStringList& errorLines)
{
    // The tool's own verdict wherever it stands (the Linux cbmcopy has no
    // fixed line for it).
    for (const QString& line : errorLines)
        if (line.startsWith(kFatal))
            return line.mid(kFatal.size() + 1);
    if (errorLines.size() < 3)
        return {};
    const QString& line = errorLines.at(2);
    const int bracket = line.indexOf(QLatin1Char(']'));
    if (bracket < 0)
        return {};
    return line.mid(bracket + 2);
}

} // namespace df::filecopy
