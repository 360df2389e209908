// Names as listed address the same file; changes refuse a damaged allocation;
// replacing a PC file keeps what it is.
#include "cbmdisk/cbmdisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace cbm {
namespace {

Bytes pet(std::string_view s) { return asciiToPetscii(s); }

Bytes content(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 17 + i * 5 + i / 251);
  return b;
}

// Sets the raw name bytes of an entry, as another tool may have written them.
void rawName(DiskImage& img, const DirEntry& e, const Bytes& name) {
  auto field = nameToField(name);
  std::copy(field.begin(), field.end(), img.sector(e.dirSector).begin() + e.offset + 5);
}

TEST(ListedSpelling, EveryByteReadsBackAsItselfOrItsOtherShiftedCode) {
  for (int b = 0; b < 256; ++b) {
    const Bytes one{static_cast<std::uint8_t>(b)};
    const std::string text = listedText(one);
    const Bytes back = textToPetscii(text);
    if (b >= 0x61 && b <= 0x7A)
      EXPECT_EQ(back, Bytes{static_cast<std::uint8_t>(b + 0x60)}) << b;
    else
      EXPECT_EQ(back, one) << b << " listed as " << text;
  }
}

TEST(ListedSpelling, Examples) {
  struct Case {
    Bytes bytes;
    const char* text;
  } cases[] = {
      {{0x72, 0x65, 0x61, 0x64, 0x6D, 0x65, 0x2E, 0x4D, 0x44}, "README.md"},
      {{0xD2, 0xC5, 0x41}, "REa"},
      {{0x41, 0xA0, 0x42}, "a{a0}b"},
      {{0x41, 0x22, 0x42}, "a\"b"},
      {{0x0D, 0x41, 0x12}, "{0d}a{12}"},
      {{0x41, 0x5C}, "a\\"},
      {{0x2A, 0x3F, 0x2D}, "*?-"},
      {{0x60, 0x7B, 0xFF}, "{60}{7b}{ff}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listedText(c.bytes), c.text);
    EXPECT_TRUE(sameListedName(textToPetscii(c.text), c.bytes)) << c.text;
  }
  // "{" that starts no escape is read as before.
  EXPECT_EQ(textToPetscii("{x}"), asciiToPetscii("{x}"));
  EXPECT_TRUE(looksLikePattern("a*"));
  EXPECT_FALSE(looksLikePattern("a{2a}"));
}

// A disk holding names the way other tools write them, and names that look
// like patterns.
class NamedDisk : public ::testing::Test {
 protected:
  struct File {
    Bytes raw;
    const char* listed;
  };
  const std::vector<File> files = {
      {pet("abc"), "abc"},
      {pet("a*"), "a*"},
      {pet("rzx"), "rzx"},
      {pet("r?x"), "r?x"},
      {{0x72, 0x65, 0x61, 0x64, 0x6D, 0x65, 0x2E, 0x4D, 0x44}, "README.md"},
      {{0x66, 0x63, 0x64, 0x65, 0x64, 0x63, 0x66, 0x63, 0x64, 0x65, 0x64, 0x63, 0x66, 0x63, 0x64, 0x65},
       "FCDEDCFCDEDCFCDE"},
      {{0x41, 0x42, 0xA0, 0x43, 0x44}, "ab{a0}cd"},
      {{0x41, 0x42}, "ab"},
      {{0x41, 0x42, 0x22, 0x43, 0x44}, "ab\"cd"},
      {{0x0D, 0x41}, "{0d}a"},
  };

  void SetUp() override {
    Filesystem::format(img, pet("names"), pet("nm"));
    Filesystem fs(img);
    for (std::size_t i = 0; i < files.size(); ++i) {
      auto e = fs.writeFile(pet("f" + std::to_string(i)), FileType::Prg, content(300 + i, static_cast<std::uint8_t>(i)));
      rawName(img, e, files[i].raw);
    }
  }
  // Which file (index into files) a name reaches, -1 for none.
  int reached(const std::string& text) {
    auto found = Filesystem(img).lookup(text, false);
    if (found.empty()) return -1;
    return static_cast<int>(Filesystem(img).readFile(found.front()).size()) - 300;
  }

  DiskImage img{DiskFormat::D64};
};

TEST_F(NamedDisk, EveryListedNameReachesItsFile) {
  Filesystem fs(img);
  auto dir = fs.directory();
  ASSERT_EQ(dir.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(dir[i].listedName(), files[i].listed);
    EXPECT_EQ(reached(dir[i].listedName()), static_cast<int>(i)) << files[i].listed;
  }
}

TEST_F(NamedDisk, ExactNamesWinOverPatternsAndOtherSpellings) {
  struct Case {
    const char* text;
    int file;
  } cases[] = {
      {"a*", 1},          // the file named "a*", not "abc"
      {"a{2a}", 1},       // the escape is the plain character
      {"r?x", 3},         // not "rzx", which comes first
      {"ab", 7},          // not "ab" + shifted blank + "cd"
      {"readme.md", -1},  // unshifted letters are other bytes
      {"{72}EADME.md", 4},
      {"ab?", 0},         // a pattern, as no file has this name
      {"ab{a0}*", 6},     // a pattern with a shifted blank in it
      {"fcde*", -1},      // unshifted letters do not match shifted ones
      {"FCDE*", 5},       // patterns take both codes of a shifted letter
      {"{0d}?", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(reached(c.text), c.file) << c.text;
  // Only a pattern reaches several files.
  EXPECT_EQ(Filesystem(img).lookup("a*", true).size(), 1u);
  EXPECT_EQ(Filesystem(img).lookup("r*", true).size(), 2u); // rzx and r?x
  EXPECT_EQ(reached("R*"), 4);                               // README.md's $72 is a shifted R
}

TEST_F(NamedDisk, ANameThatListsLikeAnotherIsTaken) {
  Filesystem fs(img);
  EXPECT_THROW(fs.writeFile(textToPetscii("README.md"), FileType::Prg, Bytes{1}), DiskError);
  EXPECT_THROW(fs.rename(fs.lookup("abc", false).front(), textToPetscii("FCDEDCFCDEDCFCDE")), DiskError);
}

// An image with two files whose allocation a test then damages.
struct Damage {
  const char* label;
  void (*apply)(DiskImage&, const DirEntry& first, const DirEntry& second);
  const char* message;
};

void freeFirstFilesBlocks(DiskImage& img, const DirEntry& first, const DirEntry&) {
  Filesystem fs(img);
  // Both the bitmap and the count, so that the BAM checks alone find nothing.
  for (auto ts : fs.chainOf(first.first)) {
    auto slot = img.geometry().bamSlot(ts.track);
    img.sector(slot.mapSector)[slot.mapOffset + ts.sector / 8] |= static_cast<std::uint8_t>(1 << (ts.sector % 8));
    img.sector(slot.countSector)[slot.countOffset]++;
  }
}

void shareABlock(DiskImage& img, const DirEntry& first, const DirEntry& second) {
  // The second file's directory entry starts inside the first file's chain.
  auto chain = Filesystem(img).chainOf(first.first);
  auto e = img.sector(second.dirSector).subspan(second.offset);
  e[3] = static_cast<std::uint8_t>(chain[1].track);
  e[4] = static_cast<std::uint8_t>(chain[1].sector);
}

void chainIntoTheDirectory(DiskImage& img, const DirEntry& first, const DirEntry&) {
  auto chain = Filesystem(img).chainOf(first.first);
  auto last = img.sector(chain.back());
  last[0] = 18;
  last[1] = 1;
}

class DamagedAllocation : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAllocation, ChangesAreRefusedNamingTheDamageAndReadingStaysPossible) {
  DiskImage img(DiskFormat::D64);
  Filesystem::format(img, pet("damaged"), pet("dm"));
  DirEntry first, second;
  {
    Filesystem fs(img);
    first = fs.writeFile(pet("other"), FileType::Prg, content(9000, 1));
    second = fs.writeFile(pet("second"), FileType::Prg, content(2000, 2));
  }
  GetParam().apply(img, first, second);
  const Bytes before = img.toBytes();
  Filesystem fs(img);
  EXPECT_NO_THROW(fs.checkBam());

  const std::function<void()> changes[] = {
      [&] { fs.writeFile(pet("big"), FileType::Prg, content(40000, 3)); },
      [&] { fs.remove(fs.lookup("second", false).front()); },
      [&] { fs.rename(fs.lookup("second", false).front(), pet("renamed")); },
      [&] { fs.setHeader(pet("new name"), std::nullopt); },
  };
  for (const auto& change : changes) {
    try {
      change();
      ADD_FAILURE() << "a change of a damaged image went through";
    } catch (const DiskError& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(img.toBytes(), before);
  }
  EXPECT_GE(fs.readFile(fs.lookup("other", false).front()).size(), 9000u);

  bool allocationReported = false;
  for (const auto& check : inspect(img)) allocationReported |= check.what == "allocation" && !check.ok;
  EXPECT_TRUE(allocationReported);
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedAllocation,
                         ::testing::Values(Damage{"blocks_marked_free", freeFirstFilesBlocks, "is marked free"},
                                           Damage{"shared_block", shareABlock, "share block"},
                                           Damage{"chain_into_directory", chainIntoTheDirectory, "of the DOS"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Replacing a PC file.
class Replace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("cbmdisk-replace-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  Bytes read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::filesystem::path dir;
};

TEST_F(Replace, ALinkIsFollowedAndTheModeKept) {
  const auto real = dir / "real.d64";
  const auto link = dir / "link.d64";
  writeHostFile(real, Bytes{1, 2, 3});
  ::chmod(real.c_str(), 0600);
  std::filesystem::create_symlink("real.d64", link);
  writeHostFile(link, Bytes{4, 5});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read(real), (Bytes{4, 5}));
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(names(), (std::vector<std::string>{"link.d64", "real.d64"}));
}

TEST_F(Replace, WhatAKilledWriterLeftIsRemovedAndNothingIsLeftBehind) {
  const auto image = dir / "disk.d64";
  writeHostFile(image, Bytes{1});
  // A pid that cannot be running: above the kernel's limit.
  std::ofstream(dir / ".disk.d64.cbmdisk-99999999.tmp") << "half";
  std::ofstream(dir / "unrelated.tmp") << "keep";
  writeHostFile(image, Bytes{2});
  EXPECT_EQ(read(image), Bytes{2});
  EXPECT_EQ(names(), (std::vector<std::string>{"disk.d64", "unrelated.tmp"}));
}

} // namespace
} // namespace cbm

namespace cbm {
namespace {

// A pipe, a device or a link to one is written as a stream and stays what it
// is; nothing is left beside it.
TEST_F(Replace, APipeOrADeviceIsWrittenInPlaceNeverReplaced) {
  struct Case {
    const char* label;
    std::string target; // what the written name is, or links to
    bool viaLink;
  };
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0); // a read finds what is there and never waits
  const std::string pipeEnd = "/proc/self/fd/" + std::to_string(pipeFds[1]);
  const Case cases[] = {
      {"fifo", "fifo", false},       {"link to a fifo", "fifo", true}, {"link to a pipe end", pipeEnd, true},
      {"device", "null", false},     {"link to a device", "null", true},
  };
  const Bytes content{'d', 'a', 't', 'a', 0, 0xff};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const bool haveDevice = ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (c.target == "null" && !haveDevice) {
      std::cout << "no device node here (" << c.label << " left out)\n";
      continue;
    }
    const std::filesystem::path target = c.target.starts_with("/") ? std::filesystem::path(c.target) : dir / c.target;
    std::filesystem::path named = target;
    if (c.viaLink) {
      named = dir / "out.prg";
      std::filesystem::create_symlink(target, named);
    }
    // the reader of the fifo is there before the write, as a consumer would be
    const int fifoReader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    struct stat before {};
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);

    EXPECT_NO_THROW(writeHostFile(named, content));

    struct stat after {};
    ASSERT_EQ(::lstat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the node stays what it was";
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.viaLink) EXPECT_TRUE(std::filesystem::is_symlink(named)) << "the link stays";
    const int reader = c.target == "fifo" ? fifoReader : c.target == pipeEnd ? pipeFds[0] : -1;
    if (reader >= 0) {
      Bytes got(64);
      const ssize_t n = ::read(reader, got.data(), got.size());
      got.resize(n < 0 ? 0 : std::size_t(n));
      EXPECT_EQ(got, content);
    }
    ::close(fifoReader);
    for (const auto& name : names()) EXPECT_EQ(name.find(".cbmdisk-"), std::string::npos) << name;
    TearDown();
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST_F(Replace, AFolderIsRefusedAndStays) {
  std::filesystem::create_directory(dir / "sub");
  std::ofstream(dir / "sub" / "inside") << "keep";
  EXPECT_THROW(writeHostFile(dir / "sub", Bytes{1}), DiskError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
  EXPECT_EQ(names(), std::vector<std::string>{"sub"});
}

} // namespace
} // namespace cbm
