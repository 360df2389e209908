// A virtual drive in a private temporary folder for the tool tests: the work
// folder with "vdrive/" below it, a formatted disk holding two files, and the
// tools run in-process with their output captured.
#pragma once

#include "toolcontext.h"
#include "virtualdrive.h"

#include <cbmdisk/filesystem.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vdrive::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> outLines() const { return lines(out); }
    std::vector<std::string> errLines() const { return lines(err); }
    static std::vector<std::string> lines(const std::string &text)
    {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

class DriveFixture : public ::testing::Test {
protected:
    // Table tests call SetUp and TearDown again for each case; a second SetUp
    // first clears the folder of the one before.
    void SetUp() override
    {
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
        folder_ = std::filesystem::temp_directory_path() /
                  ("vdrive-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "vdrive");
        settings_ = "model = 1541\ndevice = 8\ndisk = disk.d64\n";
        writeSettings();
        putDisk(demoDisk());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

public:
    // A 1541 disk "test disk",id "ab" with "hello" (3 blocks) and "notes" (SEQ).
    static cbm::DiskImage demoDisk(cbm::DiskFormat format = cbm::DiskFormat::D64)
    {
        cbm::DiskImage disk(format);
        cbm::Filesystem::format(disk, cbm::asciiToPetscii("test disk"), cbm::asciiToPetscii("ab"));
        cbm::Filesystem fs(disk);
        cbm::Bytes program = {0x01, 0x08};
        for (int i = 0; i < 600; ++i)
            program.push_back(std::uint8_t(i * 7));
        fs.writeFile(cbm::asciiToPetscii("hello"), cbm::FileType::Prg, program);
        fs.writeFile(cbm::asciiToPetscii("notes"), cbm::FileType::Seq, cbm::asciiToPetscii("SOME TEXT\r"));
        return disk;
    }

    // Adds (or replaces) settings lines, e.g. set("write_protect = yes").
    void set(const std::string &line)
    {
        const auto eq = line.find('=');
        std::string key = line.substr(0, eq);
        key.erase(key.find_last_not_of(' ') + 1);
        settings_ = withSetting(settings_, key, line.substr(eq + 1 + (line[eq + 1] == ' ' ? 1 : 0)));
        writeSettings();
    }
    void putDisk(const cbm::DiskImage &disk) { disk.save(diskPath()); }
    std::filesystem::path diskPath() const { return folder_ / "vdrive" / "disk.d64"; }
    Bytes diskBytes() const { return readBinaryFile(diskPath().string()).value_or(Bytes()); }
    std::filesystem::path work(const std::string &name) const { return folder_ / name; }
    Bytes fileBytes(const std::string &name) const { return readBinaryFile(work(name).string()).value_or(Bytes()); }
    void putFile(const std::string &name, const Bytes &content) const { writeBinaryFile(work(name).string(), content); }
    VirtualDrive drive() const { return VirtualDrive((folder_ / "vdrive").string()); }

    ToolRun run(ToolMain main, const std::vector<std::string> &args) const
    {
        auto d = drive();
        std::ostringstream out, err;
        ToolContext tool{args, d, out, err, folder_.string()};
        ToolRun r;
        r.exitCode = main(tool);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    std::filesystem::path folder_;

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
    void writeSettings() const { writeFileAtomically((folder_ / "vdrive" / "drive.ini").string(), settings_); }

    std::string settings_;
};

}  // namespace vdrive::test
