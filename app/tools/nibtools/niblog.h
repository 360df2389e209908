#pragma once
// What nibread and nibwrite printed, judged. Two kinds of log are read: the
// one the virtual drive's tools print (fixed lines, the cable test on line 13
// once the first line is dropped) and the one of the nibtools builds for
// Linux (a banner, "usage:" for options they do not take, their own failure
// texts).

#include <QString>
#include <QStringList>

namespace df::nibtools {

// The cable test's failure, as each kind of log words it.
inline const QString kNoCableLine = QStringLiteral("Failed parallel port transfer test. Check cabling.");
inline const QString kPortTestFailed = QStringLiteral("Failed port transfer test. Check cabling.");

struct LogVerdict {
    bool refused = false;   // the tool did not take its options (a short log, or its usage)
    bool noCable = false;   // the port transfer test failed
    QStringList driveFailures;   // the tool's own words when it could not start on the drive
};

// `log` is the tool's standard output without its first line.
LogVerdict judgeLog(const QStringList& log);

}   // namespace df::nibtools
