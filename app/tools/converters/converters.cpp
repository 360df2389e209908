/*
 * Builds the command lines and checks for importing one PC file. The file is copied to a fixed
 * source name, turned into temp.prg by a script line chosen for its kind, then written into
 * temp.d64 or onto the floppy through a transit copy. The kKindFiles table ties each kind to its
 * source copy name and also gives the list of work files to clear. Name checks yield a NameProblem
 * that nameProblemText turns into a message in the interface language. The remaining functions
 * estimate blocks, validate the header cut and read the drive tool's error output after a floppy
 * write.
 */
#include "tools/converters/converters.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "runner/scriptrunner.h"
#include "tools/copies/filecopy.h"
#include "tools/drivetools/dialect.h"
#include "platform/cmdline.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace df::converters {

namespace {

QString quoted(const QString& text)
{
    return QString::fromStdString(platform::quotedArgument(text.toStdString()));
}

// Each import kind's source copy name; sourceCopyName and importWorkFiles both walk this table, so
// a new kind needs a row here.
struct KindFiles {
    ImportKind kind;
    const char* sourceCopy;
};
constexpr KindFiles kKindFiles[] = {
    {ImportKind::Prg, "temp.prg"},
    {ImportKind::Rom, "temp.rom"},
    {ImportKind::Bin, "temp.bin"},
    {ImportKind::T64, "temp.t64"},
};

// The characters the drive's DOS reads as part of a command or a pattern, the
// backslash, which PETSCII does not have, and the braces, which the image
// tool reads as a byte written "{xx}".
const QString kRefused = QStringLiteral("\"*?,:=\\{}");

// The messages nameProblemText picks from; the last two take the offending name as %1.
const Bilingual kEmptyName{QStringLiteral("The file name is empty: the file cannot be imported!"),
                           QStringLiteral("Der Dateiname ist leer: die Datei kann nicht importiert werden!")};
const Bilingual kTooLong{
    QStringLiteral("The file name \"%1\" is longer than 16 characters!\n\rPlease rename the file before importing it."),
    QStringLiteral("Der Dateiname \"%1\" ist länger als 16 Zeichen!\n\rBitte die Datei vor dem Import umbenennen.")};
const Bilingual kBadCharacter{
    QStringLiteral("The file name \"%1\" holds characters a CBM file name cannot hold (\" * ? , : = \\ { } or special "
                   "characters)!\n\rPlease rename the file before importing it."),
    QStringLiteral("Der Dateiname \"%1\" enthält Zeichen, die ein CBM-Dateiname nicht enthalten kann (\" * ? , : = \\ { } "
                   "oder Sonderzeichen)!\n\rBitte die Datei vor dem Import umbenennen.")};

} // namespace

QString sourceCopyName(ImportKind kind)
{
    // A linear search; a kind with no row falls back to temp.prg.
    for (const KindFiles& entry : kKindFiles)
        if (entry.kind == kind)
            return QString::fromLatin1(entry.sourceCopy);
    return kImportedPrg;
}

QStringList importWorkFiles()
{
    QStringList files;
    // The contains check keeps each name once even if two rows share a source copy name.
    for (const KindFiles& entry : kKindFiles)
        if (!files.contains(QString::fromLatin1(entry.sourceCopy)))
            files << QString::fromLatin1(entry.sourceCopy);
    return files;
}

QStringList conversionLines(ImportKind kind, int cutHeaderBytes)
{
    switch (kind) {
    case ImportKind::Prg:
        // A PRG's source copy already is temp.prg, so nothing needs converting.
        return {};
    case ImportKind::Rom:
        // For example, a cut of 2 gives "prg2bin temp.rom temp.prg 2".
        return {QStringLiteral("prg2bin %1 %2 %3").arg(sourceCopyName(kind), kImportedPrg).arg(cutHeaderBytes)};
    case ImportKind::Bin:
        return {QStringLiteral("loadstamp %1 %2 $0801").arg(sourceCopyName(kind), kImportedPrg)};
    case ImportKind::T64:
        return {QStringLiteral("t64toprg ") + sourceCopyName(kind)};
    }
    // Reached only for a value outside the enum.
    return {};
}

QString writeToImageLine(const QString& cbmName)
{
    return QStringLiteral("c1541 temp.d64 -write ") + kImportedPrg + QLatin1Char(' ') + quoted(cbmName);
}

QString floppyTransitFile(const QString& cbmName) { return filecopy::transitPath(cbmName); }

QStringList writeToFloppyLines(const QString& cbmName, const QString& transferMode, const QString& driveNumber)
{
    // Quoted once for the copy line; the Linux branch passes the unquoted path, which
    // filecopy::writeToFloppyLine quotes itself, and the other branch maps "original" mode to
    // serial2 through singleFileMode.
    const QString transit = quoted(floppyTransitFile(cbmName));
    const QString write = drivetools::speaksLinux()
                              ? filecopy::writeToFloppyLine(floppyTransitFile(cbmName), transferMode, driveNumber)
                              : QStringLiteral("cbmcopy -w ") + filecopy::singleFileMode(transferMode)
                                    + QLatin1Char(' ') + driveNumber + QLatin1Char(' ') + transit;
    // The copy must come first, so that the drive tool finds the file under its CBM name; the
    // write's error output goes to aus.txt, which floppyWriteConfirmed reads.
    return {QStringLiteral("copy ") + kImportedPrg + QLatin1Char(' ') + transit, write + QStringLiteral(" 2> aus.txt")};
}

int blockEstimate(ImportKind kind, qint64 sourceBytes)
{
    // Evaluated in this order so the figures match the ones users know.
    if (kind == ImportKind::T64) {
        // For example, 52,000 bytes gives 50 × 3.95 = 197.5, which rounds half-even to 198, and
        // since that is over 100 the result is 202.
        const int blocks = roundHalfEven(double(sourceBytes - 2000) / 1000.0 * 3.95);
        return blocks > 100 ? blocks + 4 : blocks;
    }
    // For example, 10,000 bytes gives 10.11 × 3.95 = 39.93, so 40 blocks.
    return roundHalfEven(double(sourceBytes + 110) / 1000.0 * 3.95);
}

int dosBlocks(qint64 fileBytes)
{
    constexpr qint64 kDataBytesPerBlock = 254;
    // Rounds up: 254 bytes take 1 block, 255 take 2, and 0 still takes 1 through the max.
    return int(std::max<qint64>(1, (fileBytes + kDataBytesPerBlock - 1) / kDataBytesPerBlock));
}

QString quickListLine(int blocks, const QString& cbmName)
{
    return names::listLine(blocks, cbmName.toLower(), QStringLiteral("prg"));
}

QString cbmNameFor(const QString& pcFileName)
{
    // completeBaseName drops only the last extension: "Game.V2.prg" becomes "game.v2".
    return QFileInfo(pcFileName).completeBaseName().toLower();
}

NameProblem checkCbmName(const QString& cbmName)
{
    if (cbmName.isEmpty())
        return NameProblem::Empty;
    // Characters are checked before length, so a long name with a refused character is reported as
    // BadCharacter; anything below 0x20 or above 0x7e, non-ASCII included, is refused.
    for (const QChar c : cbmName)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || kRefused.contains(c))
            return NameProblem::BadCharacter;
    if (cbmName.size() > names::MaxNameLength)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QString nameProblemText(NameProblem problem, const QString& cbmName, const QString& language)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return inLanguage(language, kEmptyName);
    case NameProblem::TooLong:
        return inLanguage(language, kTooLong).arg(cbmName);
    case NameProblem::BadCharacter:
        return inLanguage(language, kBadCharacter).arg(cbmName);
    }
    return {};
}

// A 2-byte file gives 0, and a smaller one a negative number, so no cut is accepted.
qint64 maxCutHeaderCount(qint64 fileBytes) { return fileBytes - kLoadAddressBytes; }

std::optional<int> cutHeaderCount(const QString& text, qint64 fileBytes)
{
    const QString trimmed = text.trimmed();
    // isDigit also accepts digits of other scripts, which the 0x7f test turns away; a sign or
    // inner blank fails here, and an empty text fails toLongLong.
    for (const QChar c : trimmed)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return std::nullopt;
    bool ok = false;
    const qint64 count = trimmed.toLongLong(&ok);
    // For example, a 10-byte file allows cuts from 1 to 8; "0" and "9" give nothing.
    if (!ok || count < 1 || count > maxCutHeaderCount(fileBytes))
        return std::nullopt;
    return int(count);
}

bool floppyWriteConfirmed(const QStringList& ausLines)
{
    // Any [Fatal] line outweighs every success line.
    for (const QString& line : ausLines)
        if (line.startsWith(QLatin1String("[Fatal]")))
            return false;
    // The Linux cbmcopy ends a good write with the drive's status alone.
    static const QRegularExpression linuxOk(QStringLiteral("^\\[Info\\] 00, [^,]*,\\d\\d,\\d\\d\\s*$"));
    // Success needs an "[Info] " line naming the copied blocks with status 00, or one such as
    // "[Info] 00, ok,00,00"; no lines at all give false.
    for (const QString& line : ausLines)
        if (line.startsWith(QLatin1String("[Info] "))
            && (line.contains(QLatin1String(" blocks copied: 00,")) || linuxOk.match(line).hasMatch()))
            return true;
    return false;
}

} // namespace df::converters
