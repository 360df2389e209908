#include "programbench.h"

#include "pairedruns.h"

#include "model/prompts.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace bench {

int runProgramBench(int argc, char** argv, int fallbackRuns, const std::function<int(int)>& run)
{
    const int runs = runsFromArguments(argc, argv, fallbackRuns);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the processes this run starts are seen and killed.
    qputenv("DISKFERRY_PROCESS_SCOPE", "private");
    QApplication app(argc, argv);
    try {
        return run(runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        df::setPrompter(nullptr);
        return 1;
    }
}

} // namespace bench
