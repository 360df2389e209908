// The archive file itself: the layout our writer produces, the variants other
// writers produce that we must read, and damaged archives that must be refused.
#include "support.h"

namespace starlynx::test {
namespace {

const std::vector<ArchivedFile> kThree = {
    {petscii("alpha"), FileType::Prg, sample(600, 1), 0, {}},
    {petscii("beta"), FileType::Seq, sample(300, 2), 0, {}},
    {petscii("gamma"), FileType::Prg, sample(100, 3), 0, {}},
};

std::string field(std::string name) { return name + std::string(16 - name.size(), '\xA0'); }

// An archive put together by hand: optional loader, directory text padded to
// its blocks, then the files' bytes as given.
Bytes compose(bool loader, const std::string& directory, int blocks, const std::vector<Bytes>& data) {
  Bytes out;
  if (loader) {
    Bytes stub = writeArchive({});
    const Bytes endOfProgram{0, 0, 0, 0x0D};
    auto end = std::search(stub.begin(), stub.end(), endOfProgram.begin(), endOfProgram.end());
    out.assign(stub.begin(), end + 3);
  }
  out.insert(out.end(), directory.begin(), directory.end());
  out.resize(static_cast<std::size_t>(blocks) * 254, 0);
  for (const auto& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}

Bytes padded(Bytes b) {
  b.resize((b.size() + 253) / 254 * 254, 0);
  return b;
}

std::vector<std::pair<std::string, Bytes>> namesAndData(const std::vector<ArchivedFile>& files) {
  std::vector<std::pair<std::string, Bytes>> out;
  for (const auto& f : files) out.emplace_back(cbm::petsciiToAscii(f.name) + "," + std::string(cbm::fileTypeName(int(f.type))), f.data);
  return out;
}

TEST(LynxWriter, LaysOutLoaderDirectoryAndBlocksAsTheCommonToolsDo) {
  const Bytes archive = writeArchive(kThree);
  ASSERT_GE(archive.size(), 2u);
  EXPECT_EQ(archive[0], 0x01); // loads at $0801 as a BASIC program
  EXPECT_EQ(archive[1], 0x08);
  const std::string text(archive.begin(), archive.end());
  const std::string directory = "\r 1  *LYNX ARCHIVE, STARLYNX*\r 3 \r" + field("ALPHA") + "\r 3 \rP\r 93 \r" + field("BETA") +
                                "\r 2 \rS\r 47 \r" + field("GAMMA") + "\r 1 \rP\r 101 \r";
  const auto at = text.find(directory);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.compare(at - 3, 3, std::string("\0\0\0", 3)), 0) << "the loader ends right before the directory";
  // Files start on block boundaries behind the one directory block; the last one ends short.
  EXPECT_EQ(Bytes(archive.begin() + 254, archive.begin() + 254 + 600), kThree[0].data);
  EXPECT_EQ(Bytes(archive.begin() + 4 * 254, archive.begin() + 4 * 254 + 300), kThree[1].data);
  EXPECT_EQ(Bytes(archive.begin() + 6 * 254, archive.end()), kThree[2].data);
}

TEST(LynxWriter, ADirectoryOfManyBlocksCountsItself) {
  std::vector<ArchivedFile> many;
  for (int i = 0; i < 144; ++i) many.push_back({petscii("file " + std::to_string(i)), FileType::Prg, sample(i * 7, i), 0, {}});
  const auto archive = writeArchive(many);
  const auto back = readArchive(archive);
  EXPECT_EQ(namesAndData(back), namesAndData(many));
}

TEST(LynxWriter, RelFilesCarryRecordLengthAndSideSectorBlocks) {
  ArchivedFile rel{petscii("rel"), FileType::Rel, sample(130 * 254, 4), 50, {Bytes(254, 0x11), Bytes(254, 0x22)}};
  const auto archive = writeArchive({rel, kThree[2]});
  const std::string text(archive.begin(), archive.end());
  EXPECT_NE(text.find(field("REL") + "\r 132 \rR\r 50 \r 255 \r"), std::string::npos);
  EXPECT_EQ(Bytes(archive.begin() + 254, archive.begin() + 2 * 254), Bytes(254, 0x11));
  EXPECT_EQ(Bytes(archive.begin() + 2 * 254, archive.begin() + 3 * 254), Bytes(254, 0x22));
  const auto back = readArchive(archive);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].data, rel.data);
  EXPECT_EQ(back[0].recordLength, 50);
  EXPECT_EQ(back[0].sideSectors, rel.sideSectors);
  EXPECT_EQ(back[1].data, kThree[2].data);
}

// Entries without blocks (directory art) and empty files, which still take a
// block, stay apart; names may repeat and may hold a return of their own.
TEST(LynxWriter, KeepsEntriesWithoutBlocksEmptyFilesAndOddNames) {
  std::vector<ArchivedFile> files = {
      {petscii("-----"), FileType::Del, {}, 0, {}, true},
      {petscii("empty"), FileType::Prg, {}, 0, {}},
      {petscii("-----"), FileType::Del, {}, 0, {}, true},
      {Bytes{0x41, 0x0D, 0x42, 0x20, 0x31}, FileType::Seq, sample(300, 5), 0, {}},
      {petscii("table"), FileType::Rel, {}, 20, {}, true},
      {petscii("last"), FileType::Prg, {}, 0, {}},
  };
  const auto archive = writeArchive(files);
  const std::string text(archive.begin(), archive.end());
  EXPECT_NE(text.find(field("-----") + "\r 0 \rD\r 00 \r"), std::string::npos);
  EXPECT_NE(text.find(field("EMPTY") + "\r 0 \rP\r 0 \r"), std::string::npos);
  // Behind the directory blocks only the 300 bytes, in two blocks.
  const auto signature = text.find("  *LYNX");
  ASSERT_NE(signature, std::string::npos);
  const std::size_t directoryBlocks = text[signature - 1] - '0';
  ASSERT_EQ(archive.size(), (directoryBlocks + 2) * 254);
  EXPECT_EQ(Bytes(archive.end() - 2 * 254, archive.end() - 2 * 254 + 300), files[3].data);
  const auto back = readArchive(archive);
  ASSERT_EQ(back.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].name, files[i].name) << i;
    EXPECT_EQ(back[i].type, files[i].type) << i;
    EXPECT_EQ(back[i].data, files[i].data) << i;
    EXPECT_EQ(back[i].withoutBlocks, files[i].withoutBlocks) << i;
  }
  EXPECT_EQ(back[4].recordLength, 20);
}

struct Variant {
  const char* label;
  Bytes archive;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.label; }

class LynxOtherWriters : public ::testing::TestWithParam<Variant> {};

TEST_P(LynxOtherWriters, AreRead) {
  std::vector<ArchivedFile> files;
  ASSERT_NO_THROW(files = readArchive(GetParam().archive));
  EXPECT_EQ(namesAndData(files), namesAndData(kThree));
}

const std::string kEntries = field("ALPHA") + "\r 3 \rP\r 93 \r" + field("BETA") + "\r 2 \rS\r 47 \r" + field("GAMMA") + "\r 1 \rP\r 101 \r";

INSTANTIATE_TEST_SUITE_P(
    Archives, LynxOtherWriters,
    ::testing::Values(
        Variant{"classic_signature", compose(true, "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \r" + kEntries, 1,
                                             {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data})},
        Variant{"two_directory_blocks", compose(true, "\r 2  *LYNX BY SOMEONE ELSE 1*\r 3 \r" + kEntries, 2,
                                                {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data})},
        Variant{"last_file_padded", compose(true, "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \r" + kEntries, 1,
                                            {padded(kThree[0].data), padded(kThree[1].data), padded(kThree[2].data)})},
        Variant{"no_loader_short_names_bare_numbers",
                compose(false, " 1 *LYNX\r3\rALPHA\r3\rP\r093\rBETA\r  2  \rS\r47\rGAMMA\r1\rP\r101\r", 1,
                        {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data})},
        // Short names with blanks around the numbers: a return falls 16 bytes
        // after a name's start, where a full name field would end.
        Variant{"short_names_blank_numbers",
                compose(true, "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \rALPHA\r 3 \rP\r 93 \rBETA\r 2 \rS\r 47 \rGAMMA\r 1 \rP\r 101 \r", 1,
                        {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data})},
        Variant{"last_size_left_out", compose(true, "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \r" + field("ALPHA") + "\r 3 \rP\r 93 \r" +
                                                        field("BETA") + "\r 2 \rS\r 47 \r" + field("GAMMA") + "\r 1 \rP\r",
                                              1, {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data})}),
    [](const auto& info) { return std::string(info.param.label); });

// Directory art often ends with separator lines: the last file that has
// blocks may end short before entries without any.
TEST(LynxOtherWriters, TheLastFileWithBlocksEndsShortBeforeSeparators) {
  const Bytes archive = compose(true, "\r 2  *LYNX XV  BY WILL CORLEY\r 5 \r" + kEntries + field("-----") + "\r 0 \rD\r 0 \r" +
                                          field("=====") + "\r 0 \rD\r 00 \r",
                                2, {padded(kThree[0].data), padded(kThree[1].data), kThree[2].data});
  std::vector<ArchivedFile> files;
  ASSERT_NO_THROW(files = readArchive(archive));
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files[2].data, kThree[2].data);
  EXPECT_TRUE(files[4].withoutBlocks);
}

// ---- damaged archives -------------------------------------------------------------

struct Damage {
  const char* label;
  std::function<Bytes(Bytes)> spoil;
  const char* expected; // part of the message
};

Bytes replaced(Bytes archive, const std::string& from, const std::string& to) {
  auto at = std::search(archive.begin(), archive.end(), from.begin(), from.end());
  EXPECT_NE(at, archive.end()) << from;
  if (at == archive.end()) return archive;
  auto pos = at - archive.begin();
  archive.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
  archive.insert(archive.begin() + pos, to.begin(), to.end());
  return archive;
}

void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class LynxDamagedArchives : public ::testing::TestWithParam<Damage> {};

TEST_P(LynxDamagedArchives, AreRefusedWithTheReason) {
  const Bytes archive = GetParam().spoil(writeArchive(kThree));
  try {
    readArchive(archive);
    FAIL() << "read without complaint";
  } catch (const ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, LynxDamagedArchives,
    ::testing::Values(
        Damage{"truncated_in_a_middle_file", [](Bytes a) { a.resize(254 + 3 * 254 + 100); return a; }, "truncated: file \"beta\""},
        Damage{"truncated_in_the_last_file", [](Bytes a) { a.resize(a.size() - 10); return a; }, "truncated: file \"gamma\""},
        Damage{"truncated_in_the_directory", [](Bytes a) { a.resize(150); return a; }, "directory ends inside"},
        Damage{"more_files_claimed", [](Bytes a) { return replaced(a, "\r 3 \r", "\r 4 \r"); }, "names 4 files"},
        Damage{"block_count_too_large", [](Bytes a) { return replaced(a, "\r 3 \rP", "\r 4 \rP"); }, "truncated"},
        Damage{"block_count_too_small", [](Bytes a) { return replaced(a, "\r 3 \rP", "\r 2 \rP"); }, "bytes more than its directory"},
        Damage{"last_block_count_zero", [](Bytes a) { return replaced(a, "\r 93 \r", "\r 0 \r"); }, "-1 bytes in its last block"},
        Damage{"last_block_count_too_large", [](Bytes a) { return replaced(a, "\r 93 \r", "\r 300 \r"); }, "299 bytes in its last block"},
        Damage{"last_block_count_one_past_the_block", [](Bytes a) { return replaced(a, "\r 93 \r", "\r 256 \r"); },
               "255 bytes in its last block"},
        Damage{"count_is_no_number", [](Bytes a) { return replaced(a, "\r 2 \rS", "\r 2x \rS"); }, "block count is no number"},
        Damage{"unknown_type", [](Bytes a) { return replaced(a, "\rS\r", "\rQ\r"); }, "unknown type \"q\""},
        Damage{"no_signature", [](Bytes a) { return replaced(a, "*LYNX ARCHIVE, STARLYNX*", "*LINX ARCHIVE, STARLINX*"); }, "no Lynx signature"},
        Damage{"directory_size_too_small", [](Bytes a) { return replaced(a, " 1  *LYNX", " 0  *LYNX"); }, "blocks hold only 0"},
        Damage{"loader_never_ends", [](Bytes a) { a[2] = 0x01; a[3] = 0x08; return a; }, "BASIC loader"},
        Damage{"empty_file", [](Bytes) { return Bytes{}; }, "directory ends inside"},
        Damage{"rel_blocks_without_data", [](Bytes a) { return replaced(a, "\r 1 \rP\r 101 \r", "\r 1 \rR\r 20 \r 101 \r"); },
               "no whole relative file"}),
    [](const auto& info) { return std::string(info.param.label); });

// Whatever a directory byte is changed to, the reader answers with files or an
// ArchiveError, and never hands out more bytes than the archive has.
TEST(LynxReader, SurvivesEveryDirectoryByteChanged) {
  const Bytes good = writeArchive(kThree);
  for (std::size_t at = 0; at < 254; ++at) {
    for (std::uint8_t value : {0x00, 0x0D, 0x20, 0x30, 0x39, 0x52, 0xA0, 0xFF}) {
      Bytes bad = good;
      bad[at] = value;
      try {
        std::size_t total = 0;
        for (const auto& f : readArchive(bad)) total += f.data.size() + 254 * f.sideSectors.size();
        EXPECT_LE(total, bad.size()) << "byte " << at << " set to " << int(value);
      } catch (const ArchiveError&) {
      }
    }
  }
}

} // namespace
} // namespace starlynx::test
