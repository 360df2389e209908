// loadstamp as the program's generated scripts run it: through the command interpreter,
// in the tools folder, with the load address written "$0801".

#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Copies the interpreter and loadstamp side by side into one temporary folder and runs a batch
// script there, because the script calls loadstamp by its bare name from that folder.
TEST(LoadstampScript, ImportLinesWriteThePrgFiles)
{
    toolrun::TempDir tools;
    for (const fs::path& program : {fs::path(DFCMD_PROGRAM), fs::path(LOADSTAMP_PROGRAM)})
        fs::copy_file(program, tools / program.filename().string());
    const std::vector<std::uint8_t> code = toolrun::patternBytes(1000);
    toolrun::writeBytes(tools / "temp.bin", code);
    // The script uses CRLF line ends and a literal $0801; the dollar sign must reach loadstamp
    // unchanged.
    std::ofstream(tools / "doit.bat", std::ios::binary) << "@ECHO OFF\r\n"
                                                           "loadstamp temp.bin temp.prg $0801\r\n"
                                                           "loadstamp temp.bin game.prg $0801\r\n";

    const auto run = toolrun::run((tools / "dfcmd").string(), {"doit.bat"}, tools.path());

    // ASSERT stops the test here, so the PRG files are not read after a failed run; the
    // interpreter's output shows why it failed.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::uint8_t> prg = code;
    prg.insert(prg.begin(), {0x01, 0x08});
    EXPECT_EQ(toolrun::readBytes(tools / "temp.prg"), prg);
    EXPECT_EQ(toolrun::readBytes(tools / "game.prg"), prg);
}
