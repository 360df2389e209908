// Figures for the polling waits: one process-list search (done on every tick
// of a marker or tool-exit wait) and one script start-to-release round trip.

#include "platform/files.h"
#include "platform/process.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace df::platform;

void FindProcessWholeSystem(benchmark::State& state)
{
    setProcessScope({});
    for (auto _ : state)
        benchmark::DoNotOptimize(findProcess("DiskferryFlag.com"));
    state.counters["processes"] = double(processSnapshot().size());
}
BENCHMARK(FindProcessWholeSystem)->Unit(benchmark::kMillisecond);

void ScriptRoundTrip(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "dfbench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setInterpreterPath(DFCMD_PATH);
    for (auto _ : state) {
        writeFile("doit.bat", "ECHO x > out.txt\r\nmem > flag.tmp\r\n");
        startScript("doit.bat", WindowMode::Hidden);
        deleteIfExistsRetrying("doit.bat", 1, 10000);
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}
BENCHMARK(ScriptRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
