// What our tools write reads the same in cbmconvert: images the image tool
// writes (D64, D71, D81) through the program's own script lines, Lynx
// archives starlynx packs from them and from directory art, and T64 archives
// an extraction makes. Names, types, record lengths and bytes, in order.
#include "support/campaign.h"
#include "support/disks.h"

#include "relfile.h"
#include "starlynx.h"
#include "tools/converters/extractlines.h"
#include "tools/imagetool/imagetool.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace diff {
namespace {

constexpr std::uint64_t kSeed = 39;
constexpr int kImages = 12; // four of each type

const fs::path kTools = DISKFERRY_TOOLS_DIR;

// A tools folder of its own with the programs the lines call.
class WrittenByOurs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haveCbmconvert()) << "cbmconvert is missing (scripts/setup.sh installs it)";
    folder = fs::temp_directory_path() / ("diskferry-written-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "extract");
    for (const char* tool : {"dfcmd", "c1541", "prgtot64", "imgt64"}) {
      ASSERT_TRUE(fs::exists(kTools / tool)) << tool << " is not built";
      fs::copy_file(kTools / tool, folder / tool);
    }
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder);
  }
  // Runs the lines as the program does: a script for the command interpreter.
  bool runScript(const QStringList& lines) {
    std::string text;
    for (const QString& l : lines) text += l.toStdString() + "\r\n";
    writeBytes(folder / "doit.bat", Bytes(text.begin(), text.end()));
    return shell(folder, "./dfcmd doit.bat");
  }
  std::string log() const {
    const Bytes b = readBytes(folder / "shell.log");
    return std::string(b.begin(), b.end());
  }
  fs::path folder;
};

// A name as the image tool lists it: letters of both cases, digits, blanks,
// punctuation, and bytes only an escape spells (a shifted blank inside).
std::string randomName(Rng& rng) {
  static const std::vector<std::string> pieces = {"a", "b", "z", "A", "Q", "0", "9", " ", "-", "+", "!", ".", "/", "_",
                                                  "^", "[", "]", "@", "{a0}x", "{c1}", "{5c}", "{22}", "{ff}", "{01}"};
  std::string name;
  const int length = rng.between(1, 12);
  for (int i = 0; i < length; ++i) name += rng.pick(pieces);
  return name;
}

struct Written {
  std::string listed;
  char type;
  Bytes data;
};

std::vector<OracleFile> expected(const std::vector<Written>& files) {
  std::vector<OracleFile> out;
  for (const auto& f : files) out.push_back({cbm::textToPetscii(f.listed), f.type, 0, f.data});
  return out;
}

TEST_F(WrittenByOurs, ImagesOfTheImageToolAndTheirLynxArchives) {
  Campaign campaign("written", kSeed, kImages);
  const char* formats[] = {"d64", "d71", "d81"};
  for (const CaseId& id : campaign.cases()) {
    Rng rng(id.caseSeed());
    const std::string format = formats[id.index % 3];
    QStringList lines{QString::fromStdString("c1541 -format \"diff disk,df\" " + format + " temp.d64")};
    std::vector<Written> files;
    std::set<Bytes> names;
    const int count = rng.between(1, 10);
    const std::size_t sizes[] = {0, 1, 2, 253, 254, 255, 508, 509};
    for (int i = 0; i < count; ++i) {
      Written f{randomName(rng), "psud"[rng.below(4)], {}};
      if (!names.insert(cbm::textToPetscii(f.listed)).second) continue; // the DOS takes a name once
      const std::size_t size = rng.percent(50) ? sizes[rng.below(8)] : rng.below(6000);
      f.data = sample(size, static_cast<unsigned>(id.caseSeed() + i));
      const std::string pc = "f" + std::to_string(i) + ".bin";
      writeBytes(folder / pc, f.data);
      lines << df::imagetool::writeListed(QStringLiteral("temp.d64"), QString::fromStdString(pc),
                                          QString::fromStdString(f.listed + "," + f.type));
      files.push_back(std::move(f));
    }
    ASSERT_TRUE(runScript(lines)) << id.text() << "\n" << log();
    const fs::path image = folder / ("written-" + std::to_string(id.index) + "." + format);
    fs::rename(folder / "temp.d64", image);

    // The image as cbmconvert reads it.
    const OracleRead theirs = cbmconvertRead(folder, image, "-d");
    std::string diff = theirs.read ? differences(theirs.files, expected(files)) : "cbmconvert refuses it\n";
    // The Lynx archive starlynx packs from it, as cbmconvert reads that.
    std::ostringstream out, err;
    const fs::path lynx = folder / "packed.lnx";
    if (starlynx::run({"-a", image.string(), "-y", lynx.string()}, out, err) != 0) {
      diff += "starlynx does not pack it: " + err.str();
    } else {
      const OracleRead unpacked = cbmconvertRead(folder, lynx, "-l");
      const std::string lynxDiff = unpacked.read ? differences(unpacked.files, expected(files)) : "cbmconvert refuses the archive\n";
      if (!lynxDiff.empty()) diff += "packed by starlynx:\n" + lynxDiff;
    }
    Verdict v;
    if (!diff.empty()) v = {Verdict::Fault, {}, format + " image\n" + diff + theirs.log};
    campaign.record(id, v, image);
  }
  std::cout << campaign.summary();
  EXPECT_EQ(campaign.faults(), 0) << campaign.summary();
}

// Every file type, REL files with their side sectors included, packed by
// starlynx from each image type: cbmconvert unpacks what the disk holds.
TEST_F(WrittenByOurs, LynxArchivesOfEveryFileType) {
  for (const auto format : {cbm::DiskFormat::D64, cbm::DiskFormat::D71, cbm::DiskFormat::D81}) {
    SCOPED_TRACE(std::string(cbm::formatName(format)));
    cbm::DiskImage image(format);
    cbm::Filesystem::format(image, cbm::asciiToPetscii("types"), cbm::asciiToPetscii("ty"));
    cbm::Filesystem fs(image);
    fs.writeFile(cbm::textToPetscii("program"), cbm::FileType::Prg, sample(3000, 1));
    fs.writeFile(cbm::textToPetscii("Seq{a0}x"), cbm::FileType::Seq, sample(254, 2));
    fs.writeFile(cbm::textToPetscii("user"), cbm::FileType::Usr, sample(1, 3));
    fs.writeFile(cbm::textToPetscii("deleted"), cbm::FileType::Del, sample(700, 4));
    starlynx::writeRelFile(image, cbm::textToPetscii("records"), sample(64 * 200, 5), 64);
    starlynx::writeRelFile(image, cbm::textToPetscii("big records"), sample(254 * 130, 6), 254);
    fs.writeFile(cbm::textToPetscii("last"), cbm::FileType::Prg, sample(20, 7));
    image.save(folder / "types.img");
    std::ostringstream out, err;
    ASSERT_EQ(starlynx::run({"-a", (folder / "types.img").string(), "-y", (folder / "types.lnx").string()}, out, err), 0)
        << err.str();
    const OracleRead theirs = cbmconvertRead(folder, folder / "types.lnx", "-l");
    ASSERT_TRUE(theirs.read) << theirs.log;
    EXPECT_EQ(differences(theirs.files, filesOf(image)), "") << theirs.log;
  }
}

// Directory art as real disks hold it: separators of 0 blocks whose links
// point at the BAM and the directory, and a name twice. cbmconvert reads the
// packed archive as the directory lists it, separators empty.
TEST_F(WrittenByOurs, LynxArchiveOfDirectoryArt) {
  writeBytes(folder / "intro.prg", sample(3000, 1));
  ASSERT_TRUE(shell(folder, "cc1541 -q -m -n demo -i ab -f intro -w intro.prg -f ---------------- -T DEL -L"
                            " -f music -T SEQ -w intro.prg -f -=-=-=-=-=-=-=-= -T DEL -L -f tune -T USR -w intro.prg"
                            " -f ====== -T DEL -L art.d64"))
      << log();
  auto image = cbm::DiskImage::load(folder / "art.d64");
  {
    const auto entries = cbm::Filesystem(image).directory();
    ASSERT_EQ(entries.size(), 6u);
    for (auto [entry, target] : {std::pair{1, cbm::TrackSector{18, 0}}, std::pair{3, cbm::TrackSector{18, 1}}}) {
      const auto& e = entries.at(static_cast<std::size_t>(entry));
      ASSERT_EQ(e.blocks, 0);
      image.sector(e.dirSector)[static_cast<std::size_t>(e.offset) + 3] = static_cast<std::uint8_t>(target.track);
      image.sector(e.dirSector)[static_cast<std::size_t>(e.offset) + 4] = static_cast<std::uint8_t>(target.sector);
    }
    // A name twice, and text behind a shifted blank, as art disks have them.
    const auto& tune = entries.at(4);
    const Bytes twice = cbm::nameToField(cbm::asciiToPetscii("MUSIC"));
    std::copy(twice.begin(), twice.end(), image.sector(tune.dirSector).begin() + tune.offset + 5);
    const auto& music = entries.at(2);
    const Bytes behind = cbm::nameToField(cbm::textToPetscii("music{a0},8,1"));
    std::copy(behind.begin(), behind.end(), image.sector(music.dirSector).begin() + music.offset + 5);
    image.save(folder / "art.d64");
  }
  std::ostringstream out, err;
  ASSERT_EQ(starlynx::run({"-a", (folder / "art.d64").string(), "-y", (folder / "art.lnx").string()}, out, err), 0) << err.str();
  const auto listed = filesOf(image);
  ASSERT_EQ(listed.size(), 6u);
  const OracleRead theirs = cbmconvertRead(folder, folder / "art.lnx", "-l");
  ASSERT_TRUE(theirs.read) << theirs.log;
  EXPECT_EQ(differences(theirs.files, listed), "") << theirs.log;
}

// An extraction into a T64 archive, by the program's own lines: the image
// tool reads the file, prgtot64 adds it to a copy of the template under its
// CBM name. cbmconvert finds the entry under the name's own bytes.
TEST_F(WrittenByOurs, T64ArchivesOfExtractions) {
  Rng rng(kSeed);
  std::vector<std::string> names = {"my prog", "HeLLo World", "a{a0}b_", "sixteen chars ok", "x/y.z", "{5c}back"};
  for (int i = 0; i < 6; ++i) names.push_back(randomName(rng));
  QStringList lines{QStringLiteral("c1541 -format \"t64 source,df\" d64 temp.d64")};
  std::set<Bytes> seen;
  std::vector<Written> files;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!seen.insert(cbm::textToPetscii(names[i])).second) continue;
    Bytes prg{0x01, 0x08};
    const Bytes data = sample(50 + 97 * i, static_cast<unsigned>(i));
    prg.insert(prg.end(), data.begin(), data.end());
    writeBytes(folder / ("p" + std::to_string(i)), prg);
    lines << df::imagetool::writeListed(QStringLiteral("temp.d64"), QString::fromStdString("p" + std::to_string(i)),
                                        QString::fromStdString(names[i]));
    files.push_back({names[i], 'p', prg});
  }
  ASSERT_TRUE(runScript(lines)) << log();

  for (const auto& f : files) {
    SCOPED_TRACE(f.listed);
    using namespace df::extractlines;
    const QString cbmName = QString::fromStdString(f.listed);
    const QString prg = readPrgPath(QStringLiteral("extracted"));
    fs::remove(folder / kT64Result.toStdString());
    fs::remove(folder / prg.toStdString());
    QStringList extract{readFromImageLine(cbmName, prg)};
    extract << convertLines(Kind::T64, prg, cbmName);
    ASSERT_TRUE(runScript(extract)) << log();
    const OracleRead theirs = cbmconvertRead(folder, folder / kT64Result.toStdString(), "-t");
    ASSERT_TRUE(theirs.read) << theirs.log << log();
    // The format pads names with blanks: a blank at a name's end cannot be
    // told from the padding, and every reader drops it.
    Written inArchive = f;
    while (!inArchive.listed.empty() && inArchive.listed.back() == ' ') inArchive.listed.pop_back();
    EXPECT_EQ(differences(theirs.files, expected({inArchive})), "") << theirs.log;
  }
}

} // namespace
} // namespace diff
