#pragma once
// Waiting for an event instead of a fixed tick: an entry of a folder appearing
// or being started (a flag file written, the marker program run), or a
// process ending. One folder watch serves the program's whole life: closing a
// watch costs more than a short script runs.

#include <string>

namespace df::platform {

// Sleeps until, in `folder`, an entry named `name` (letter case ignored) is
// created, moved in or opened (running a program opens its file), or until
// the process `pid` ends, or `ms` have passed, whichever comes first. An empty
// `name` or a `pid` of 0 leaves that event out; a process that has already
// ended ends the sleep at once. With `ms` 0 it only sets up the watch, so a
// wait can watch before it first looks. True when an event ended the sleep early: the caller then
// tests what it waits for (an event may also be an older one of the same
// name). Without a folder watch (no inotify) only the process or the time ends it.
bool awaitFolderEntry(const std::string& folder, const std::string& name, int pid, int ms);

} // namespace df::platform
