#include "operations/editors/basicprogram.h"

#include "operations/files/extractjob.h"
#include "runner/fileretry.h"
#include "runner/workfiles.h"
#include "tools/imagetool/imagetool.h"
#include "tools/petcat/petcat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace df::editors {
namespace {

constexpr int kDeleteTick = 5;
constexpr int kComplaintLines = 4;
// Save works on a copy of the working image in a folder of its own.
const QString kSaveFolder = QStringLiteral("basicsave");
const QString kImageCopy = kSaveFolder + QStringLiteral("/temp.d64");
const QString kCheckCopy = kSaveFolder + QStringLiteral("/check.prg");

std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(actualPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void runScript(const QStringList& commands, const ConsoleOptions& console, int tickMs, int boundMs)
{
    deleteFile(kFlagFile);
    Script script(commands);
    script.holdTail(HoldLine::MainWindow, console).complete(Completion::Marker);
    script.write();
    startScript(kScriptName, console.mode());
    waitForMarker(tickMs, {}, boundMs);
    // The interpreter may still hold the script for a moment after the marker.
    waitForRelease(kDeleteTick, kScriptName, 10000);
}

bool prgWritten(const QString& file)
{
    const QFileInfo prg(actualPath(file));
    return prg.exists() && prg.size() > 2;   // a load address and at least the end mark
}

void clearResults(const QStringList& files)
{
    for (const QString& file : files)
        deleteRetrying(file, kDeleteTick);
}

QString stripLeadingBlanks(QString line)
{
    int blanks = 0;
    while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
        ++blanks;
    return line.mid(blanks);
}

// Text to PRG in its own script, so that nothing else runs when it fails.
SaveOutcome convert(const QStringList& lines, const QString& versionSwitch, const QString& prgFile,
                    const ConsoleOptions& console, int tickMs, int boundMs)
{
    clearResults({workfiles::kBasicText, prgFile, workfiles::kToolErrors});
    if (!writeProgramText(workfiles::kBasicText, lines))
        return {SaveResult::TextNotWritten, {}};
    runScript({petcat::toPrg(versionSwitch, workfiles::kBasicText, prgFile, workfiles::kToolErrors)}, console,
              tickMs, boundMs);
    if (!prgWritten(prgFile))
        return {SaveResult::NotConverted, converterComplaint(workfiles::kToolErrors)};
    return {SaveResult::Saved, {}};
}

// Puts the bytes that followed the old program back behind the new one.
SaveOutcome appendTrailing(SaveOutcome outcome, const QString& prgFile, const QByteArray& trailing)
{
    if (outcome.result != SaveResult::Saved || trailing.isEmpty())
        return outcome;
    QFile prg(actualPath(prgFile));
    const qint64 size = prg.size();
    if (!prg.open(QIODevice::Append) || prg.write(trailing) != trailing.size() || !prg.flush()) {
        prg.close();
        deleteRetrying(prgFile, kDeleteTick);
        return {SaveResult::TextNotWritten, {}};
    }
    prg.close();
    outcome.trailingAddress = loadAddressAt(contentOf(prgFile).value_or(QByteArray()), int(size));
    return outcome;
}

// The converted program into a copy of the working image, read back from
// there; only a copy that holds it replaces the working image.
SaveOutcome writeIntoImage(const SaveRequest& request)
{
    QDir(kSaveFolder).removeRecursively();
    QDir().mkpath(kSaveFolder);
    if (!QFile::copy(actualPath(workfiles::kLeftImage), kImageCopy))
        return {SaveResult::NotWritten, QStringLiteral("cannot copy ") + workfiles::kLeftImage};
    QStringList commands;
    // Only a file that is there is deleted: the name is never a pattern
    // that could reach another file.
    if (request.replacing)
        commands << imagetool::remove(kImageCopy, request.cbmName);
    commands << errorsRedirected(imagetool::write(kImageCopy, workfiles::kBasicProgram, request.cbmName),
                                 workfiles::kToolErrors)
             << imagetool::read(kImageCopy, request.cbmName, kCheckCopy);
    runScript(commands, request.console, request.tickMs, request.boundMs);
    const std::optional<QByteArray> written = contentOf(workfiles::kBasicProgram);
    if (!written || contentOf(kCheckCopy) != written)
        return {SaveResult::NotWritten, converterComplaint(workfiles::kToolErrors)};
    QString why;
    if (!extract::replaceTarget(kImageCopy, actualPath(workfiles::kLeftImage), kWorkFileRetryLimitMs, &why))
        return {SaveResult::NotWritten, why};
    return {SaveResult::Saved, {}};
}

} // namespace

bool writeProgramText(const QString& file, const QStringList& lines)
{
    return writeAnsiLines(file, lines);
}

QString converterComplaint(const QString& errorFile)
{
    QStringList said;
    for (const QString& line : readAnsiLines(errorFile).value_or(QStringList())) {
        if (!line.trimmed().isEmpty())
            said << line.trimmed();
        if (said.size() == kComplaintLines)
            break;
    }
    return said.join(QStringLiteral("\n\r"));
}

LoadOutcome loadFromImage(const LoadRequest& request)
{
    clearResults({workfiles::kBasicText, workfiles::kBasicProgram, workfiles::kToolErrors});
    runScript({imagetool::read(workfiles::kLeftImage, request.cbmName, workfiles::kBasicProgram),
               petcat::toText(request.toTextSwitch, workfiles::kBasicProgram, workfiles::kBasicText,
                              workfiles::kToolErrors)},
              request.console, request.tickMs, request.boundMs);
    LoadOutcome outcome;
    const QByteArray prg = contentOf(workfiles::kBasicProgram).value_or(QByteArray());
    if (const std::optional<int> end = programEnd(prg); end && *end < prg.size()) {
        outcome.trailingBytes = prg.mid(*end);
        outcome.trailingAddress = loadAddressAt(prg, *end);
    }
    if (std::optional<QStringList> lines = readAnsiLines(workfiles::kBasicText)) {
        for (QString& line : *lines)
            line = stripLeadingBlanks(line);
        outcome.lines = std::move(lines);
    } else {
        outcome.converterMessage = converterComplaint(workfiles::kToolErrors);
    }
    clearResults({workfiles::kBasicProgram, workfiles::kBasicText, workfiles::kToolErrors});
    return outcome;
}

SaveOutcome saveIntoImage(const SaveRequest& request)
{
    SaveOutcome outcome = appendTrailing(convert(request.lines, request.toPrgSwitch, workfiles::kBasicProgram,
                                                 request.console, request.tickMs, request.boundMs),
                                         workfiles::kBasicProgram, request.trailingBytes);
    if (outcome.result == SaveResult::Saved) {
        clearResults({workfiles::kToolErrors});
        const SaveOutcome written = writeIntoImage(request);
        if (written.result != SaveResult::Saved)
            outcome = written;
    }
    QDir(kSaveFolder).removeRecursively();
    clearResults({workfiles::kBasicProgram, workfiles::kBasicText, workfiles::kToolErrors});
    return outcome;
}

SaveOutcome convertToPrg(const ConvertRequest& request)
{
    SaveOutcome outcome =
        appendTrailing(convert(request.lines, request.toPrgSwitch, request.prgFile, request.console, request.tickMs,
                               request.boundMs),
                       request.prgFile, request.trailingBytes);
    clearResults({workfiles::kBasicText, workfiles::kToolErrors});
    return outcome;
}

std::optional<int> programEnd(const QByteArray& prg)
{
    // As the converter lists it: one line after the other, each ended by its
    // zero byte; the links point into the memory the program was saved from.
    int pos = 2;
    while (pos + 2 <= prg.size()) {
        if (prg.at(pos) == 0 && prg.at(pos + 1) == 0)
            return pos + 2;
        const int end = prg.indexOf('\0', pos + 4);
        if (pos + 4 > prg.size() || end < 0)
            return std::nullopt;
        pos = end + 1;
    }
    return std::nullopt;
}

QByteArray bytesAfterProgram(const QByteArray& prg)
{
    const std::optional<int> end = programEnd(prg);
    return end ? prg.mid(*end) : QByteArray();
}

int loadAddressAt(const QByteArray& prg, int offset)
{
    if (prg.size() < 2)
        return 0;
    return ((quint8(prg.at(0)) | quint8(prg.at(1)) << 8) + offset - 2) & 0xFFFF;
}

} // namespace df::editors
