/*
 * Builds the extraction command lines: reading one file from temp.d64 or from the floppy, then
 * turning the read PRG into the chosen result. convertLines and resultFile switch on the same
 * Kind, so the caller runs the first one's lines and then finds the file the second one names; a
 * PRG needs no lines and stays where it was read. Names go through the platform's argument
 * quoting, except the T64 entry name, which goes through the image tool's name argument.
 */
#include "tools/converters/extractlines.h"

#include "platform/cmdline.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/drivetools/dialect.h"
#include "tools/imagetool/imagetool.h"

namespace df::extractlines {

namespace {

QString quoted(const QString& name)
{
    return QString::fromStdString(platform::quotedArgument(name.toStdString()));
}

} // namespace

// For example, "demo" gives "extract/demo.prg" and "demo.prg" gives "extract/demo.prg.prg".
QString readPrgPath(const QString& pcName)
{
    // Always ".prg": the converters take the name without it, so a name that
    // itself ends in ".prg" keeps that ending in the archive and on tape.
    return kExtractFolder + QLatin1Char('/') + pcName + QStringLiteral(".prg");
}

QString readFromImageLine(const QString& cbmName, const QString& pcFile)
{
    return QStringLiteral("c1541 temp.d64 -read ") + quoted(cbmName) + QLatin1Char(' ') + quoted(pcFile);
}

QString readFromFloppyLine(const QString& cbmName, const QString& transferMode, const QString& driveNumber)
{
    // The Linux line comes from filecopy and sends its errors to error.tmp itself; the other line
    // sends them to workfiles::kToolErrors.
    if (drivetools::speaksLinux())
        return filecopy::readFromFloppyLine(cbmName, transferMode, driveNumber);
    return QStringLiteral("cbmcopy -r ") + filecopy::singleFileMode(transferMode) + QLatin1Char(' ') + driveNumber +
           QLatin1Char(' ') + quoted(cbmName) + QStringLiteral(" 2> ") + workfiles::kToolErrors;
}

QStringList convertLines(Kind kind, const QString& prg, const QString& cbmName)
{
    switch (kind) {
    case Kind::Prg:
        return {};
    case Kind::Bin:
        // Only the source and the result, with no cut count, unlike the three-argument prg2bin
        // line of an import.
        return {QStringLiteral("prg2bin ") + quoted(prg) + QLatin1Char(' ') + kBinResult};
    case Kind::Wav:
        // "--" keeps a name starting with "-" a file name.
        return {QStringLiteral("prg2wav -o ") + kWavResult + QStringLiteral(" -- ") + quoted(prg)};
    case Kind::T64:
        // The template must be copied first, because prgtot64 then runs on temp.t64.
        return {QStringLiteral("copy ") + kT64Template + QLatin1Char(' ') + kT64Result,
                QStringLiteral("prgtot64 ") + quoted(prg) + QLatin1Char(' ') + kT64Result + QLatin1Char(' ')
                    + imagetool::nameArgument(cbmName)};
    }
    // Reached only for a value outside the enum; resultFile falls back to `prg` in the same case.
    return {};
}

QString resultFile(Kind kind, const QString& prg)
{
    switch (kind) {
    case Kind::Prg:
        return prg;
    case Kind::Bin:
        return kBinResult;
    case Kind::Wav:
        return kWavResult;
    case Kind::T64:
        return kT64Result;
    }
    return prg;
}

} // namespace df::extractlines
