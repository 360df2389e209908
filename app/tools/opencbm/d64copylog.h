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

// The standard output as a log to read: the progress frames a line holds
// (separated by carriage returns) give way to the last one.
QStringList withoutProgressFrames(const QStringList& log);

}   // namespace df::opencbm
