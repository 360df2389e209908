// Mutated Lynx archives that cbmconvert unpacks are unpacked by starlynx into
// the same files: names, types, record lengths and bytes, in the same order.
// Where the two differ on purpose, a row of kIntended says why.
#include "support/campaign.h"
#include "support/disks.h"
#include "support/mutate.h"

#include "archive.h"
#include "relfile.h"
#include "starlynx.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace diff {
namespace {

// The first cases replay the seeds unchanged, and every later case mutates one seed.
constexpr std::uint64_t kSeed = 39;
constexpr int kCases = 360;

// What ours made of an archive: the files of the unpacked image, or why not.
struct OurRead {
  // True only when both the parse and the full tool run succeeded.
  bool read = false;
  // Text of the parse exception or the tool's stderr.
  std::string refusal;
  std::vector<OracleFile> files;
};

// Two steps: readArchive parses the bytes alone, and its ArchiveError text is the refusal. Then
// the program itself unpacks the archive into a D81 that filesOf lists.
OurRead unpackWithOurs(const fs::path& work, const fs::path& archive) {
  OurRead r;
  try {
    starlynx::readArchive(readBytes(archive));
  } catch (const starlynx::ArchiveError& e) {
    r.refusal = e.what();
    return r;
  }
  // The whole tool, as the program runs it, into the largest image type.
  std::ostringstream out, err;
  // Removing the old image means the one loaded below can only be what this run wrote.
  fs::remove(work / "ours.d81");
  if (starlynx::run({"-X", archive.string(), "-8", "-Y", (work / "ours").string()}, out, err) != 0) {
    r.refusal = err.str();
    return r;
  }
  auto image = cbm::DiskImage::load(work / "ours.d81");
  r.files = filesOf(image);
  r.read = true;
  return r;
}

// ---- The seeds: archives of cbmconvert, of ours, and of other writers' shapes

Bytes lynxOf(const fs::path& work, const std::string& cbmconvertLine, const char* result) {
  // A failing line is recorded as a test failure. The result file is still read, and may be empty.
  if (!shell(work, cbmconvertLine)) {
    const Bytes log = readBytes(work / "shell.log");
    ADD_FAILURE() << cbmconvertLine << "\n" << std::string(log.begin(), log.end());
  }
  return readBytes(work / result);
}

// Eight files cover the edge sizes: 1 byte, 508 bytes, an empty PRG, a DEL holding data, and a REL
// file of 30 records of 40 bytes. Each file gets its own sample seed, so their contents differ.
cbm::DiskImage sampleDisk() {
  cbm::DiskImage image(cbm::DiskFormat::D64);
  cbm::Filesystem::format(image, cbm::asciiToPetscii("seed disk"), cbm::asciiToPetscii("sd"));
  const std::vector<DiskFile> files = {
      {"program", cbm::FileType::Prg, 1200}, {"One Byte", cbm::FileType::Prg, 1},  {"exact block", cbm::FileType::Seq, 508},
      {"user", cbm::FileType::Usr, 300},     {"records", cbm::FileType::Rel, 40 * 30, 40},
      {"empty", cbm::FileType::Prg, 0},      {"gone", cbm::FileType::Del, 30},     {"last", cbm::FileType::Prg, 20},
  };
  unsigned seed = 1;
  cbm::Filesystem fs(image);
  for (const auto& f : files) {
    const Bytes name = cbm::textToPetscii(f.name);
    // REL files go through writeRelFile so the record length is kept, and the rest through
    // Filesystem::writeFile.
    if (f.type == cbm::FileType::Rel)
      starlynx::writeRelFile(image, name, sample(f.size, seed++), f.recordLength);
    else
      fs.writeFile(name, f.type, sample(f.size, seed++));
  }
  return image;
}

// Other writers' shapes: short names, no blanks around numbers, a leading
// zero, no loader, no last-block figure for the last file.
Bytes handWritten(const std::string& directory, const std::vector<std::size_t>& sizes, bool loader) {
  Bytes archive;
  if (loader) {
    // With a loader, our writer's empty archive is cut right after the loader's three zero bytes.
    // The callers' text then starts with the return that split treats as part of the head.
    archive = starlynx::writeArchive({});
    const Bytes endOfLoader{0, 0, 0, 0x0D};
    archive.erase(std::search(archive.begin(), archive.end(), endOfLoader.begin(), endOfLoader.end()) + 3, archive.end());
  }
  archive.insert(archive.end(), directory.begin(), directory.end());
  // The loader and the directory text fill exactly one block. Text longer than that would be cut.
  archive.resize(254, 0);
  unsigned seed = 20;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const Bytes data = sample(sizes[i], seed++);
    archive.insert(archive.end(), data.begin(), data.end());
    // Every file but the last is zero-padded to a block boundary: 254 + 600 = 854 becomes 1016.
    // The last file is left short.
    if (i + 1 < sizes.size()) archive.resize((archive.size() + 253) / 254 * 254, 0);
  }
  return archive;
}

std::vector<Bytes> seedArchives(const fs::path& work) {
  std::vector<Bytes> seeds;
  auto disk = sampleDisk();
  disk.save(work / "seed.d64");
  seeds.push_back(lynxOf(work, "cbmconvert -v0 -L theirs.lnx -d seed.d64", "theirs.lnx"));
  std::ostringstream out, err;
  // out and err are reused without clearing, so the message for the art run also holds this run's
  // text.
  EXPECT_EQ(starlynx::run({"-a", (work / "seed.d64").string(), "-y", (work / "ours.lnx").string()}, out, err), 0) << err.str();
  seeds.push_back(readBytes(work / "ours.lnx"));

  // Directory art as cc1541 lays it out: separators of 0 blocks, a name twice.
  writeBytes(work / "intro.prg", sample(700, 3));
  EXPECT_TRUE(shell(work, "cc1541 -q -m -n art -i ab -f intro -w intro.prg -f ---------------- -T DEL -L"
                          " -f intro -T SEQ -w intro.prg -f ===== -T DEL -L art.d64"));
  { // text behind a shifted blank in a name, as art disks put it there
    auto art = cbm::DiskImage::load(work / "art.d64");
    // The third directory entry has its name field overwritten 5 bytes behind its offset in the
    // directory sector, with a name that carries text behind a shifted blank.
    const auto entry = cbm::Filesystem(art).directory().at(2);
    const Bytes field = cbm::nameToField(cbm::textToPetscii("intro{a0},8,1"));
    std::copy(field.begin(), field.end(), art.sector(entry.dirSector).begin() + entry.offset + 5);
    art.save(work / "art.d64");
  }
  EXPECT_EQ(starlynx::run({"-a", (work / "art.d64").string(), "-y", (work / "art.lnx").string()}, out, err), 0) << err.str();
  seeds.push_back(readBytes(work / "art.lnx"));

  // Three files with last-block figures, behind a loader.
  seeds.push_back(handWritten("\r 1  *LYNX XV  BY WILL CORLEY\r 3 \rALPHA\r 3 \rP\r 93 \rBETA\r 2 \rS\r 47 \rGAMMA\r 1 \rP\r 101 \r",
                              {600, 300, 100}, true));
  // No loader, numbers without blanks and with a leading zero, and a last file without its
  // last-block figure.
  seeds.push_back(handWritten(" 1  LYNX\r2\rONE\r02\rP\r100\rTWO\r1\rU\r", {350, 200}, false));
  // The last file with blocks ends short, separators without blocks follow it.
  seeds.push_back(handWritten("\r 1  *LYNX XV  BY WILL CORLEY\r 3 \rDEMO\r 2 \rP\r 101 \r-----\r 0 \rD\r 0 \r=====\r 0 \rD\r 0 \r",
                              {354}, true));
  // Each seed must be longer than its directory block, or it would hold no file data.
  for (const auto& s : seeds) EXPECT_GT(s.size(), 254u);
  return seeds;
}

// ---- The differences meant to be

struct Intended {
  // The explanation reported as the verdict when the row applies.
  const char* row;
  // Whether the row explains what was seen for this input.
  std::function<bool(const Bytes& input, const OracleRead& theirs, const OurRead& ours)> applies;
};

// Matches only when ours refused, and only on a substring of the refusal text.
bool refusedWith(const OurRead& ours, std::string_view words) {
  return !ours.read && ours.refusal.find(words) != std::string::npos;
}

// Each row: where cbmconvert reads an archive ours refuses or reads
// otherwise, and why ours does so. Only mutated cases may be explained: the
// seeds agree exactly.
const std::vector<Intended> kIntended = {
    {"cut archive: cbmconvert shortens or empties the files the archive lacks bytes of, ours refuses it",
     [](const Bytes&, const OracleRead& theirs, const OurRead& ours) {
       // The rows match on cbmconvert's log warnings and on the refusal texts of ours, so wording
       // changes on either side silently stop a row from applying.
       return theirs.warned("Truncated file") && refusedWith(ours, "truncated");
     }},
    {"damage cbmconvert reports itself (an illegal length, a file skipped, the archive called corrupt): ours refuses "
     "it, or, where the damage is a figure an entry without blocks does not use, reads the files cbmconvert drops",
     [](const Bytes&, const OracleRead& theirs, const OurRead& ours) {
       // Applies when ours refused, or read more files than cbmconvert kept.
       return (theirs.warned("illegal length") || theirs.warned("corrupted")) &&
              (!ours.read || ours.files.size() > theirs.files.size());
     }},
    {"a type field that is no type letter: cbmconvert makes the file a DEL and reads the directory out of step; "
     "ours refuses the archive or reads the fields where they stand",
     [](const Bytes&, const OracleRead& theirs, const OurRead&) { return theirs.warned("Unknown type"); }},
    {"a REL file with a record length of 0 or above 254: no drive can use it; ours refuses it, cbmconvert writes "
     "it with the length cut to a byte",
     [](const Bytes&, const OracleRead& theirs, const OurRead& ours) {
       return (theirs.warned("zero record length") || theirs.warned("non-integer record count")) &&
              refusedWith(ours, "has the record length");
     }},
    {"a name that starts with blanks: cbmconvert drops them, ours keeps the name's bytes",
     [](const Bytes&, const OracleRead& theirs, const OurRead& ours) {
       // Applies only when both list the same number of files and every file matches once the
       // leading blanks are stripped from our name. At least one name must have had such blanks.
       if (!ours.read || ours.files.size() != theirs.files.size()) return false;
       bool leading = false;
       for (std::size_t i = 0; i < ours.files.size(); ++i) {
         Bytes name = ours.files[i].name;
         if (!name.empty() && name.front() == ' ') leading = true;
         while (!name.empty() && name.front() == ' ') name.erase(name.begin());
         OracleFile o = ours.files[i];
         o.name = name;
         if (!differences({theirs.files[i]}, {o}).empty()) return false;
       }
       return leading;
     }},
    {"bytes behind the last file: ours takes them as a sign that the block counts do not describe the archive "
     "(the files behind a wrong count would be read from the wrong place) and refuses it; cbmconvert ignores them",
     [](const Bytes&, const OracleRead&, const OurRead& ours) { return refusedWith(ours, "more than its directory accounts for"); }},
    {"no Lynx signature in the directory's first line: ours refuses what does not say it is a Lynx archive; "
     "cbmconvert reads any file it is given as one",
     [](const Bytes&, const OracleRead&, const OurRead& ours) {
       return refusedWith(ours, "no Lynx signature") || refusedWith(ours, "signature line is longer");
     }},
    {"a loader whose line links lead nowhere: ours finds the directory behind the loader by those links and refuses "
     "an archive whose first block is damaged; cbmconvert looks for the text",
     [](const Bytes&, const OracleRead&, const OurRead& ours) { return refusedWith(ours, "BASIC loader"); }},
    {"fields out of place (a return too many or too few, no number where a count belongs, a type field that is no "
     "type letter, a last block of 0 or more than 254 bytes): ours refuses the directory rather than guess which "
     "field is missing; cbmconvert reads the field as some number or skips it and reads on",
     [](const Bytes&, const OracleRead&, const OurRead& ours) {
       for (const char* words : {"is no number", "in its last block", "has the unknown type", "is longer than"})
         if (refusedWith(ours, words)) return true;
       return false;
     }},
};

TEST(LynxAgainstCbmconvert, MutatedArchivesReadTheSame) {
  // Without cbmconvert there is no reference reader, so the test stops at once.
  ASSERT_TRUE(haveCbmconvert()) << "cbmconvert is missing (scripts/setup.sh installs it)";
  Campaign campaign("lynx", kSeed, kCases);
  const fs::path work = campaign.folder();
  const std::vector<Bytes> seeds = seedArchives(work);
  // A seed that failed to build would make every case meaningless.
  ASSERT_FALSE(HasFailure());

  for (const CaseId& id : campaign.cases()) {
    Rng rng(id.caseSeed());
    // The first cases are the seeds as they are.
    const bool plain = static_cast<std::size_t>(id.index) < seeds.size();
    Bytes input = plain ? seeds[static_cast<std::size_t>(id.index)] : seeds[rng.below(seeds.size())];
    std::string how = plain ? "seed as it is" : mutateLynx(input, rng);
    const fs::path file = work / "case.lnx";
    writeBytes(file, input);

    const OracleRead theirs = cbmconvertRead(work, file, "-l");
    Verdict v;
    // When cbmconvert refuses, ours is not run and the case only counts as refused.
    if (!theirs.read) {
      v.kind = Verdict::TheyRefuse;
    } else {
      const OurRead ours = unpackWithOurs(work, file);
      const std::string diff = ours.read ? differences(theirs.files, ours.files) : "ours refuses it: " + ours.refusal;
      if (!diff.empty()) {
        v.kind = Verdict::Fault;
        v.what = how + "\n" + diff;
        // Plain cases get no rows: any difference on a seed is a fault.
        for (const auto& row : plain ? std::vector<Intended>{} : kIntended)
          if (row.applies(input, theirs, ours)) {
            // The whole verdict is replaced, so the fault text is dropped and the row's text is
            // kept instead.
            v = {Verdict::Intended, row.row, {}};
            break;
          }
      }
    }
    if (campaign.replaying()) std::cout << id.text() << ": " << how << "\n" << theirs.log << "\n" << v.what << "\n";
    // The case file is handed over with the verdict, presumably so a failing input can be kept.
    campaign.record(id, v, file);
  }
  std::cout << campaign.summary();
  EXPECT_EQ(campaign.faults(), 0) << campaign.summary();
}

} // namespace
} // namespace diff
