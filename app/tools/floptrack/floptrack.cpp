#include "tools/floptrack/floptrack.h"

#include <QRegularExpression>

namespace df::floptrack {
namespace {

constexpr int kTrackSides = 160;   // 80 cylinders, two sides each

const QString kCreated = QStringLiteral("Image created successfully.");
const QString kWritten = QStringLiteral("Image written successfully.");

// The data-error texts of a failed write or verify: the Windows message of a
// German system, and the errno text our tool prints on Linux.
const QStringList kCrcFailures = {
    QStringLiteral("Write failed: Datenfehler (CRC-Prüfung)"),
    QStringLiteral("Write failed: Input/output error"),
    QStringLiteral("Verify failed: Datenfehler (CRC-Prüfung)"),
    QStringLiteral("Verify failed: Input/output error"),
};

QString driveArgument(Drive drive) { return drive == Drive::B ? QStringLiteral("b:") : QStringLiteral("a:"); }

struct ProgressLine {
    QString step;    // "Reading", "Formatting", "Writing", "Verifying"
    int trackSide;   // 0 for track 0 side 1, 1 for track 0 side 0, ...
};

std::optional<ProgressLine> lastProgressLine(const QStringList& lines)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(Reading|Formatting|Writing|Verifying) +track (\\d+) side ([01])$"));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QRegularExpressionMatch match = pattern.match(*line);
        if (!match.hasMatch())
            continue;
        const int track = match.captured(2).toInt();
        const int side = match.captured(3).toInt();
        // Side 1 of a track comes first.
        return ProgressLine{match.captured(1), 2 * track + (1 - side)};
    }
    return std::nullopt;
}

QString lastNonEmptyLine(const QStringList& lines)
{
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return *line;
    return {};
}

Result resultOf(const QStringList& lines, const QString& successLine, bool crcMeansHdDisk)
{
    const QString last = lastNonEmptyLine(lines);
    if (last.isEmpty())
        return {Verdict::NoAnswer, {}};
    if (!lines.isEmpty() && lines.last() == successLine)
        return {Verdict::Succeeded, {}};
    if (crcMeansHdDisk && kCrcFailures.contains(last.trimmed()))
        return {Verdict::NotDoubleDensity, last.trimmed()};
    return {Verdict::Failed, last.trimmed()};
}

} // namespace

QString readDisk(Drive drive, const QString& image)
{
    return QStringLiteral("floptrack  %1 %2").arg(driveArgument(drive), image);
}

QString writeDisk(const QString& image, const WriteOptions& options, Drive drive)
{
    QString line = QStringLiteral("floptrack ") + image;
    if (!options.format)
        line += QStringLiteral(" /n");
    if (options.verify)
        line += QStringLiteral(" /v");
    return line + QLatin1Char(' ') + driveArgument(drive);
}

QStringList outputLines(const QByteArray& output)
{
    const QString text = QString::fromLatin1(output);
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            current += c;
            continue;
        }
        lines << current;
        current.clear();
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

Progress readProgress(const QStringList& lines)
{
    const auto line = lastProgressLine(lines);
    return {line ? line->trackSide + 1 : 0, kTrackSides};
}

Progress writeProgress(const QStringList& lines, const WriteOptions& options)
{
    const int formatSteps = options.format ? 1 : 0;
    const int steps = formatSteps + 1 + (options.verify ? 1 : 0);
    const auto line = lastProgressLine(lines);
    if (!line)
        return {0, kTrackSides * steps};
    const int step = line->step == QLatin1String("Formatting") ? 0
                   : line->step == QLatin1String("Writing")    ? formatSteps
                                                               : formatSteps + 1;
    return {line->trackSide * steps + step + 1, kTrackSides * steps};
}

Cause causeOf(const QString& failureLine)
{
    // The system's words first (they say more than the step), then the step.
    struct Rule { const char* text; bool prefix; Cause cause; };
    static constexpr Rule kRules[] = {
        {"No medium found", false, Cause::NoDisk},
        {"Read-only file system", false, Cause::WriteProtected},
        {"Failed to open floppy:", true, Cause::NoDrive},
        {"Write failed: No data available", true, Cause::NotFormatted},
        {"Read failed:", true, Cause::NotReadable},
        {"Verify failed:", true, Cause::NotReadable},
        {"Format failed:", true, Cause::NotWritable},
        {"Write failed:", true, Cause::NotWritable},
        {"Seek failed:", true, Cause::NoSeek},
    };
    const QString line = failureLine.trimmed();
    for (const Rule& rule : kRules) {
        const QString text = QString::fromLatin1(rule.text);
        if (rule.prefix ? line.startsWith(text) : line.contains(text))
            return rule.cause;
    }
    return Cause::Other;
}

std::optional<Place> lastPlace(const QStringList& lines)
{
    const auto line = lastProgressLine(lines);
    if (!line)
        return std::nullopt;
    return Place{line->trackSide / 2, 1 - line->trackSide % 2};
}

Result readResult(const QStringList& lines) { return resultOf(lines, kCreated, false); }

Result writeResult(const QStringList& lines) { return resultOf(lines, kWritten, true); }

} // namespace df::floptrack
