#pragma once
// What d64copy left behind, judged. Its error output ("error.tmp") holds an
// empty line after a clean run of the virtual drive's d64copy; the Linux
// build writes "[Warning] growing image file to 683 blocks" into it on every
// new image, and further notes that are no failures. A "[Fatal]" line, a read
// or write error, or any line not known as harmless is a failure.

#include <QString>
#include <QStringList>

namespace df::opencbm {

// The lines of the error output that tell of a failure, in their order.
QStringList d64copyFailures(const QStringList& errorLines);

// The drive's own words among the lines: the last DOS status that reports an
// error ("26, WRITE PROTECT ON" of "[Fatal] 26, WRITE PROTECT ON,00,00"),
// without its track and sector. Empty when no line carries one.
QString driveErrorWords(const QStringList& lines);

// The failures split into the tracks d64copy could not read or write (one
// warning per track, or one per sector from the Linux build) and the other lines.
struct TrackFailures {
    QList<int> tracks;     // ascending, each once
    QString driveWords;    // the first track warning's DOS status, if it has one
    QStringList others;    // every other failure line, in order
};
TrackFailures splitTrackFailures(const QStringList& failures);

// "36 - 40, 42": the tracks as runs of consecutive numbers.
QString trackRanges(const QList<int>& tracks);

// The standard output as a log to read: the progress frames a line holds
// (separated by carriage returns) give way to the last one.
QStringList withoutProgressFrames(const QStringList& log);

}   // namespace df::opencbm
