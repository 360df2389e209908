// Shared pieces of the image tool's tests: a scratch folder and in-process runs.
#pragma once

#include "c1541.h"
#include "cbmdisk/cbmdisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace c1541::test {

namespace fs = std::filesystem;

struct ToolRun {
  int code = 0;
  std::vector<std::string> lines; // standard output
  std::string err;
};

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline ToolRun runTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  ToolRun r;
  r.code = c1541::run(args, out, err);
  r.lines = splitLines(out.str());
  r.err = err.str();
  return r;
}

inline cbm::Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return cbm::Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& p, const cbm::Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline cbm::Bytes sample(std::size_t n, unsigned seed) {
  cbm::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 31 + i * 13 + i / 7);
  return b;
}

// A fresh scratch folder per test.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (auto& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir = fs::temp_directory_path() / ("c1541-test-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    std::error_code ec;
    fs::remove(dir.parent_path(), ec); // the run's folder, once its last test is gone
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

} // namespace c1541::test
