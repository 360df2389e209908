#pragma once
// Waits that end with their event rather than at a fixed tick: the marker
// program started, the flag file written, the script's interpreter ended.
// Each tick of a wait still lets the window's messages through; the event
// only ends the tick early. Hooks with a sleep of their own (tests, the
// benchmark's fixed-tick figures) take every tick whole, as before.

#include "runner/scriptrunner.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace df {

// One tick of a wait: at most `ms`, over as soon as an entry named `entry`
// appears in or is started from the current folder (empty: none), or, with
// `scriptEnd`, the script started last ends. True when an event cut it short;
// the caller then tests its end condition (the event may be an older one).
bool runnerAwaitEvent(const QString& entry, bool scriptEnd, int ms);

// A settle before reading what a script wrote: over once the script started
// last has ended (its tools have then closed their files), at most `ms`.
void settleAfterScript(int ms);

// The watchdog poll of the drive tools (runner/toolwait.h) whose polls end
// early when what `done` looks for may have come: an entry named `wakeEntry`
// in the current folder, or with `wakeOnScriptEnd` the script's end.
WaitResult pollWithWatchdogUntilEvent(int tickMs, int killFromPoll, int boundPolls, const QString& tool,
                                      const std::function<bool()>& done, int* killed, const QString& wakeEntry,
                                      bool wakeOnScriptEnd);

// All the time the runner has spent in fixed sleeps so far: the benchmark
// shows the part of an operation that is still fixed waiting.
qint64 fixedWaitedNs();

} // namespace df
