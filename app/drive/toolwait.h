#pragma once
// Running a drive tool through the command interpreter and waiting for it
// with the window kept alive, and the screen cursor of the drive commands.

#include "core/scriptrunner.h"

#include <QString>

namespace df {

// Starts the interpreter hidden with `parameterText` ("/c cbmctrl dir 8 > DIR.TXT")
// and waits until it has ended: every `tickMs` a sleep, the window's messages
// and `onTick`. Ending with the interpreter (not with the tool's process)
// means the redirected output is complete when the wait returns.
// TimedOut when the interpreter could not start or outlived `boundMs`.
WaitResult runInterpreterAndWait(const QString& parameterText, int tickMs, const TickHook& onTick = {},
                                 int boundMs = kToolExitBoundMs);

// Polls every `tickMs` (sleep, messages) until `done()` holds; from poll
// `killFromPoll` on, every poll first kills a running `tool`, so a hanging
// tool cannot hold the script. TimedOut after `boundPolls` polls.
WaitResult pollWithWatchdog(int tickMs, int killFromPoll, int boundPolls, const QString& tool,
                            const std::function<bool()>& done);

// The hourglass while a drive command runs, and the normal cursor again.
void showHourglass();
void showNormalCursor();

} // namespace df
