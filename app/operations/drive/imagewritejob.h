#pragma once
// Writing the left image onto the floppy: the G64 conversion for OpenCBM,
// the script of either tool chain, the check of what the tools left, and the
// clean-up after the write or its abort. Each step works in the tools folder,
// which the caller's operation frame makes current; the window does the
// waiting with its busy overlay and shows the messages.

#include "operations/drive/trackuse.h"
#include "runner/scriptrunner.h"
#include "tools/diskwrite/imagewrite.h"

#include <QString>
#include <QStringList>

namespace df::imagewritejob {

// The tracks of the left working copy in `toolsFolder` (40 for a 40-track
// D64, else 35), where the track choice starts.
int workingCopyTracks(const QString& toolsFolder);
// What the left working copy keeps on tracks 36 to 40: what a write of
// tracks 1 - 35 leaves behind.
trackuse::BeyondStandard workingCopyBeyondTrack35(const QString& toolsFolder);

// Deletes what an earlier write may have left, so nothing old is read as new.
void deleteOldResults();

// Gives the tools their copy of a G64 working copy: temp.g64. False when it
// could not be made.
bool copyG64WorkingCopy();

// Runs the G64 conversion (diskwrite::g2dLine) in a script ending in the marker program
// (polled every 100 ms), then deletes the script and temp.g64. True when
// temp_a.d64 exists. The working copy temp.d64 is not touched.
bool convertG64(const ConsoleOptions& console, const QString& scriptPath);

// The whole script: the tool lines, the hold tail, the marker program.
QStringList writeScriptLines(const diskwrite::WriteChoices& choices, const ConsoleOptions& console);
// Writes and starts it.
void startWrite(const diskwrite::WriteChoices& choices, const ConsoleOptions& console, const QString& scriptPath);

// The lines of nibwrite's log (first line dropped) in which it refused the
// disk or the drive: a DOS error (write protect, no disk, ...), "The 1581 is
// not supported.", "Nothing was done."; the shared log check does not look
// for them, and the write must not end as if it had succeeded.
QStringList nibwriteRefusals(const QStringList& log);

// Deletes the working files of the write (each retried every 25 ms).
void deleteWriteFiles();

// The clean-up of an aborted write, before the drive reset: the marker,
// the script and abort.tmp go, d64copy and nibwrite are ended, and the
// G64 copies are deleted.
void stopAbortedWrite();

}   // namespace df::imagewritejob
