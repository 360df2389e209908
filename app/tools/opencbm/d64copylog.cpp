#include "tools/opencbm/d64copylog.h"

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
