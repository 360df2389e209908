// The frame of a benchmark that drives the program's own windows: offscreen
// unless a display is asked for, only the processes of this run seen, and a
// failure printed the one way the smoke tests look for.
#pragma once

#include <functional>

namespace bench {

// Reads "[runs]" (fallback when absent), makes the QApplication and calls
// run(runs); an exception becomes "bench failed: …" and exit code 1.
int runProgramBench(int argc, char** argv, int fallbackRuns, const std::function<int(int)>& run);

} // namespace bench
