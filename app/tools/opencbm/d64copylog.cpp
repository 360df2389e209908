#include "tools/opencbm/d64copylog.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace df::opencbm {
namespace {

// Notes d64copy gives on a run that went well (the Linux build spells
// "number or tracks" so).
const char* const kHarmlessWarnings[] = {
    "[Warning] growing image file to ",
    "[Warning] non-standard number or tracks",
    "[Warning] non-standard number of tracks",
    "[Warning] image contains error information",
    "[Warning] resetting end track to ",
    "[Warning] `-w' for ",
};

bool harmless(const QString& line)
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("[Info]")) || text.startsWith(QLatin1String("[Debug]")))
        return true;
    for (const char* warning : kHarmlessWarnings)
        if (text.startsWith(QLatin1String(warning)))
            return true;
    return false;
}

}   // namespace

QStringList d64copyFailures(const QStringList& errorLines)
{
    QStringList failures;
    for (const QString& line : errorLines)
        if (!harmless(line))
            failures << line;
    return failures;
}

namespace {

// "NN, TEXT,TT,SS": a DOS status as the drive gives it.
const QRegularExpression kDosStatus(QStringLiteral("(\\d\\d), ([^,]+),\\d+,\\d+"));
// "[Warning] track 36: 21, READ ERROR,36,00" (one per track).
const QRegularExpression kTrackWarning(QStringLiteral("^\\[Warning\\] track (\\d+): ?(.*)$"));
// "[Warning] read error: 24/00: 3" (the Linux build, one per sector, hexadecimal).
const QRegularExpression kSectorWarning(
    QStringLiteral("^\\[Warning\\] (?:read|write) error: ([0-9a-fA-F]{2})/[0-9a-fA-F]{2}: (\\d+)$"));

// The Linux build prints the drive's job result (the number an image's error
// byte holds), not the DOS status: 3 is "21, READ ERROR".
const std::pair<int, const char*> kJobResults[] = {
    {2, "20, READ ERROR"},  {3, "21, READ ERROR"},       {4, "22, READ ERROR"},  {5, "23, READ ERROR"},
    {6, "24, READ ERROR"},  {7, "25, WRITE ERROR"},      {8, "26, WRITE PROTECT ON"},
    {9, "27, READ ERROR"},  {10, "28, WRITE ERROR"},     {11, "29, DISK ID MISMATCH"},
    {15, "74, DRIVE NOT READY"},
};

QString wordsOfJobResult(int result)
{
    for (const auto& [code, words] : kJobResults)
        if (code == result)
            return QLatin1String(words);
    return {};
}

QString dosWords(const QString& text)
{
    if (const QRegularExpressionMatch s = kSectorWarning.match(text.trimmed()); s.hasMatch())
        return wordsOfJobResult(s.captured(2).toInt());
    const QRegularExpressionMatch m = kDosStatus.match(text);
    // 73 is the drive's greeting, not a failure.
    if (!m.hasMatch() || m.captured(1).toInt() < 20 || m.captured(1).toInt() == 73)
        return {};
    return m.captured(1) + QStringLiteral(", ") + m.captured(2).trimmed();
}

}   // namespace

QString driveErrorWords(const QStringList& lines)
{
    QString words;
    for (const QString& line : lines)
        if (const QString found = dosWords(line); !found.isEmpty())
            words = found;
    return words;
}

TrackFailures splitTrackFailures(const QStringList& failures)
{
    TrackFailures split;
    for (const QString& line : failures) {
        const QString text = line.trimmed();
        if (const QRegularExpressionMatch m = kTrackWarning.match(text); m.hasMatch()) {
            split.tracks << m.captured(1).toInt();
            if (split.driveWords.isEmpty())
                split.driveWords = dosWords(m.captured(2));
        } else if (const QRegularExpressionMatch s = kSectorWarning.match(text); s.hasMatch()) {
            split.tracks << s.captured(1).toInt(nullptr, 16);
        } else {
            split.others << line;
        }
    }
    std::sort(split.tracks.begin(), split.tracks.end());
    split.tracks.erase(std::unique(split.tracks.begin(), split.tracks.end()), split.tracks.end());
    return split;
}

QString trackRanges(const QList<int>& tracks)
{
    QStringList runs;
    for (qsizetype i = 0; i < tracks.size();) {
        qsizetype j = i;
        while (j + 1 < tracks.size() && tracks[j + 1] == tracks[j] + 1)
            ++j;
        runs << (i == j ? QString::number(tracks[i]) : QStringLiteral("%1 - %2").arg(tracks[i]).arg(tracks[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QStringList withoutProgressFrames(const QStringList& log)
{
    QStringList lines;
    for (const QString& line : log) {
        if (!line.contains(QLatin1Char('\r'))) {
            lines << line;
            continue;
        }
        // The last frame that says something: a line may end in its own return.
        const QStringList frames = line.split(QLatin1Char('\r'));
        QString last;
        for (const QString& frame : frames)
            if (!frame.trimmed().isEmpty())
                last = frame;
        lines << last;
    }
    return lines;
}

}   // namespace df::opencbm
