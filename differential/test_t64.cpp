// Mutated T64 archives that cbmconvert reads are read by ours alike: the
// converters' reader (behind t64toprg) gives the same entries with the same
// names and bytes, and the import's directory listing (the question that
// names what a multi-file import leaves out) names the same entries. Where
// the two differ on purpose, a row of kIntended says why.
#include "support/campaign.h"
#include "support/disks.h"
#include "support/mutate.h"

#include "t64archive.h"
#include "tools.h"
#include "convert_error.h"
#include "tools/converters/t64directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace diff {
namespace {

// Same seed as the Lynx campaign, with 400 cases.
constexpr std::uint64_t kSeed = 39;
constexpr int kCases = 400;

struct OurRead {
  bool read = false;
  std::string refusal;
  std::vector<OracleFile> files;
  // Used only for the check against files, and only when the reader succeeded.
  std::vector<Bytes> listedNames; // the import's listing, spelled back into bytes
};

// Each entry becomes a 'p' file whose data starts with the load address, low byte first, as
// cbmconvert's PC64 PRG holds it. The listing is taken from the same bytes even when the reader
// refused.
OurRead readWithOurs(const Bytes& bytes) {
  OurRead r;
  try {
    const conv::T64Archive archive = conv::readT64(bytes, "case.t64");
    for (const auto& f : archive.files) {
      OracleFile o;
      o.name = f.name;
      o.type = 'p'; // the import writes every entry as a program
      o.data = {static_cast<std::uint8_t>(f.program.loadAddress & 0xFF), static_cast<std::uint8_t>(f.program.loadAddress >> 8)};
      o.data.insert(o.data.end(), f.program.data.begin(), f.program.data.end());
      r.files.push_back(std::move(o));
    }
    r.read = true;
  } catch (const conv::ConvertError& e) {
    r.refusal = e.what();
  }
  const QStringList names =
      df::converters::t64EntryNames(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  for (const QString& n : names) r.listedNames.push_back(cbm::textToPetscii(n.toStdString()));
  return r;
}

// ---- Seeds: archives of our writer and of other writers' shapes

struct Entry {
  // Characters are copied to the field byte for byte, up to 16. Missing bytes take pad, and longer
  // names are cut.
  std::string name; // raw bytes of the 16-byte field, padded by the builder
  std::uint8_t entryType = 1, fileType = 0x82;
  std::uint16_t start = 0x0801;
  Bytes data;
  std::optional<std::uint16_t> end; // as written; else the data's
  std::uint8_t pad = ' ';
};

// The header carries the signature, the word 0x0100 at 32, the directory size at 34 and the used
// count at 36 (by default the entry count). There is room for max(directorySize, entries) slots.
// The data follows in entry order, with each 32-bit offset written as two words at +8 and +10. By
// default the end is start plus size: 0x0801 + 500 = 0x09F5.
Bytes t64Of(const std::vector<Entry>& entries, std::uint16_t directorySize, std::optional<std::uint16_t> used = {}) {
  Bytes out(64, 0);
  const std::string signature = "C64 tape image file";
  std::copy(signature.begin(), signature.end(), out.begin());
  auto put16 = [](Bytes& b, std::size_t at, unsigned v) { b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8); };
  put16(out, 32, 0x0100);
  put16(out, 34, directorySize);
  put16(out, 36, used.value_or(static_cast<std::uint16_t>(entries.size())));
  // 24 characters fill bytes 40..63, the rest of the header.
  const std::string tape = "SEED TAPE               ";
  std::copy(tape.begin(), tape.end(), out.begin() + 40);
  out.resize(64 + 32 * std::max<std::size_t>(directorySize, entries.size()), 0);
  std::size_t offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    const std::size_t at = 64 + 32 * i;
    out[at] = e.entryType, out[at + 1] = e.fileType;
    put16(out, at + 2, e.start);
    put16(out, at + 4, e.end.value_or(static_cast<std::uint16_t>(e.start + e.data.size())));
    put16(out, at + 8, static_cast<unsigned>(offset));
    put16(out, at + 10, static_cast<unsigned>(offset >> 16));
    for (std::size_t k = 0; k < 16; ++k) out[at + 16 + k] = k < e.name.size() ? static_cast<std::uint8_t>(e.name[k]) : e.pad;
    offset += e.data.size();
  }
  for (const auto& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

std::vector<Bytes> seedArchives(const fs::path& work) {
  std::vector<Bytes> seeds;
  // Our own writer, as an extraction leaves it: the template, then entries.
  writeBytes(work / "seed.t64", conv::writeT64(conv::emptyT64()));
  unsigned seed = 1;
  for (const char* name : {"my prog", "HeLLo", "a{a0}b_", "sixteen chars ok"}) {
    Bytes prg{0x01, 0x08};
    // Data sizes are 400, 700, 1000 and 1300 bytes, with sample seeds 1..4.
    const Bytes data = sample(100 + 300 * seed, seed);
    prg.insert(prg.end(), data.begin(), data.end());
    writeBytes(work / "entry.prg", prg);
    std::ostringstream out, err;
    EXPECT_EQ(conv::prgtot64({(work / "entry.prg").string(), (work / "seed.t64").string(), name}, out, err), 0) << err.str();
    ++seed;
  }
  seeds.push_back(readBytes(work / "seed.t64"));
  // Other writers: a full directory, shifted-blank padding, kinds other than
  // programs, the famous wrong end address, data out of directory order.
  seeds.push_back(t64Of({{"GAME", 1, 0x82, 0x0801, sample(2000, 7)}, {"SEQUENTIAL", 1, 0x81, 0x1000, sample(300, 8)},
                         {"USR", 1, 0x83, 0xC000, sample(40, 9), {}, 0xA0}},
                        30));
  seeds.push_back(t64Of({{"WRONG END", 1, 0x82, 0x0801, sample(500, 10), 0xC3C6}, {"TAIL", 1, 0x82, 0x2000, sample(64, 11)}}, 2));
  // The file type byte is 0x01 and the header's used count is 0.
  seeds.push_back(t64Of({{"ONLY", 1, 0x01, 0x0801, sample(700, 12)}}, 1, 0));
  // A directory of 30 slots in the header, one written, the data behind it.
  Bytes shortDirectory = t64Of({{"SHORT DIRECTORY", 1, 0x82, 0x0801, sample(900, 13)}}, 1);
  // The header now claims 30 slots while only one was laid out and the data starts right behind
  // it.
  shortDirectory[34] = 30;
  seeds.push_back(shortDirectory);
  return seeds;
}

// ---- The differences meant to be

struct Intended {
  const char* row;
  // Rows with this false apply only to mutated cases.
  bool byDesign; // applies to the seeds too, not only to damage
  std::function<bool(const Bytes& input, const OracleRead& theirs, const OurRead& ours)> applies;
};

bool refusedWith(const OurRead& ours, std::string_view words) {
  return !ours.read && ours.refusal.find(words) != std::string::npos;
}

std::uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16; }

// The directory slots in the file and which hold entries.
struct Slots {
  // Only slots before the lowest data offset seen so far are scanned.
  std::vector<std::size_t> used;   // slot numbers of entries (type byte not 0)
  // The used count is read without the directory size.
  std::size_t read = 0;            // slots cbmconvert reads: the used count, at least 1
};
// The slot count is the header's directory size, or the used count when that is 0, capped by what
// fits. In the short-directory seed: 30 capped to 29, slot 0 used with offset 96, and slot 1 would
// end at 128 > 96, so the scan stops with used = {0}, read = 1.
Slots slotsOf(const Bytes& in) {
  Slots s;
  if (in.size() < 64) return s;
  const std::size_t fitting = (in.size() - 64) / 32;
  const std::size_t size = std::min<std::size_t>(le16(in, 34) != 0 ? le16(in, 34) : le16(in, 36), fitting);
  std::size_t firstData = in.size();
  for (std::size_t i = 0; i < size && 64 + 32 * (i + 1) <= firstData; ++i)
    if (in[64 + 32 * i] != 0) {
      s.used.push_back(i);
      firstData = std::min<std::size_t>(firstData, le32(in, 64 + 32 * i + 8));
    }
  s.read = std::max<std::size_t>(le16(in, 36), 1);
  return s;
}

const std::vector<Intended> kIntended = {
    {"directory counts: cbmconvert reads the first slots as many as the header's used count says, a free slot among "
     "them as an empty program, and none behind them; ours reads every slot that holds an entry",
     false, [](const Bytes& in, const OracleRead& theirs, const OurRead& ours) {
       const Slots s = slotsOf(in);
       // The counts differ when the entries are not slots 0, 1, 2, ... or do not match the used
       // count in number. If ours refused or read another number of files, that alone decides the
       // row.
       bool counts = s.used.size() != s.read;
       for (std::size_t i = 0; i < s.used.size(); ++i)
         if (s.used[i] != i) counts = true;
       if (!counts || !ours.read || ours.files.size() != s.used.size()) return counts;
       // Where both read a slot, they read it alike.
       for (std::size_t i = 0; i < theirs.files.size(); ++i) {
         // cbmconvert's i-th file is taken as slot i, and our file is found by that slot's place
         // among the used slots.
         const auto k = std::find(s.used.begin(), s.used.end(), i);
         if (k == s.used.end()) continue; // a free slot cbmconvert reads
         OracleFile mine = ours.files[static_cast<std::size_t>(k - s.used.begin())];
         // The kind is copied over so that a kind difference is judged by the next row, not here.
         mine.type = theirs.files[i].type; // kinds: the next row
         if (!differences({theirs.files[i]}, {mine}).empty()) return false;
       }
       return true;
     }},
    {"kinds other than programs: the import writes a T64 entry as a program whatever kind the directory gives it; "
     "cbmconvert keeps a SEQ, USR or DEL kind",
     true, [](const Bytes&, const OracleRead& theirs, const OurRead& ours) {
       // Every non-program file of theirs must match ours in name and data. Program files are not
       // compared, and at least one file must be of another kind.
       if (!ours.read || ours.files.size() != theirs.files.size()) return false;
       for (std::size_t i = 0; i < theirs.files.size(); ++i)
         if (theirs.files[i].type != 'p' &&
             (theirs.files[i].name != ours.files[i].name || theirs.files[i].data != ours.files[i].data))
           return false;
       return std::any_of(theirs.files.begin(), theirs.files.end(), [](const auto& f) { return f.type != 'p'; });
     }},
    {"names padded with zero bytes, or only padding: ours takes zero bytes at a name's end as padding and reads a "
     "name of blanks as empty; cbmconvert keeps the zeros in the name and one blank",
     false, [](const Bytes& in, const OracleRead&, const OurRead&) {
       for (std::size_t slot : slotsOf(in).used) {
         const std::size_t at = 64 + 32 * slot + 16;
         std::size_t end = at + 16;
         while (end > at && (in[end - 1] == ' ' || in[end - 1] == 0xA0 || in[end - 1] == 0)) --end;
         const bool zeroPadded = std::find(in.begin() + static_cast<std::ptrdiff_t>(end), in.begin() + static_cast<std::ptrdiff_t>(at + 16), 0) !=
                                 in.begin() + static_cast<std::ptrdiff_t>(at + 16);
         if (end == at || zeroPadded) return true;
       }
       return false;
     }},
    {"an end address that disagrees with the data: ours ends a file where the next file's data starts and reads a "
     "file whose end lies before its start up to there; cbmconvert reads to the end address into the next file, an "
     "empty file, or the archive's whole rest",
     true, [](const Bytes& in, const OracleRead&, const OurRead& ours) {
       if (!ours.read) return false;
       const Slots s = slotsOf(in);
       for (std::size_t slot : s.used) {
         const std::size_t at = 64 + 32 * slot;
         // An end of 0 is taken as 0x10000, which makes the length end - start.
         const std::uint32_t start = le16(in, at + 2), end = le16(in, at + 4) == 0 ? 0x10000u : le16(in, at + 4);
         const std::uint32_t offset = le32(in, at + 8);
         // next is the lowest data offset above this entry's, else the archive's end. Start
         // 0x0801, end 0x0901 and offset 96 give 256 bytes ending at 352, which fits a next of
         // 400.
         std::uint64_t next = in.size();
         for (std::size_t other : s.used)
           if (le32(in, 64 + 32 * other + 8) > offset) next = std::min<std::uint64_t>(next, le32(in, 64 + 32 * other + 8));
         if (end <= start || offset + (end - start) > next) return true;
       }
       return false;
     }},
    {"data outside the archive or inside its directory: ours refuses the archive (nothing there to import); "
     "cbmconvert makes an empty file or one of directory bytes",
     false, [](const Bytes&, const OracleRead&, const OurRead& ours) {
       return refusedWith(ours, "points outside the file") || refusedWith(ours, "points into the directory");
     }},
};

TEST(T64AgainstCbmconvert, MutatedArchivesReadTheSame) {
  ASSERT_TRUE(haveCbmconvert()) << "cbmconvert is missing (scripts/setup.sh installs it)";
  Campaign campaign("t64", kSeed, kCases);
  const fs::path work = campaign.folder();
  const std::vector<Bytes> seeds = seedArchives(work);
  ASSERT_FALSE(HasFailure());

  for (const CaseId& id : campaign.cases()) {
    Rng rng(id.caseSeed());
    // The first cases are the seeds unchanged. The rest mutate a seed chosen by the case's own
    // Rng.
    const bool plain = static_cast<std::size_t>(id.index) < seeds.size();
    Bytes input = plain ? seeds[static_cast<std::size_t>(id.index)] : seeds[rng.below(seeds.size())];
    const std::string how = plain ? "seed as it is" : mutateT64(input, rng);
    const fs::path file = work / "case.t64";
    writeBytes(file, input);

    const OracleRead theirs = cbmconvertRead(work, file, "-t");
    Verdict v;
    if (!theirs.read) {
      v.kind = Verdict::TheyRefuse;
    } else {
      const OurRead ours = readWithOurs(input);
      // A trailing newline keeps any listing line below on a line of its own.
      std::string diff = ours.read ? differences(theirs.files, ours.files) : "ours refuses it: " + ours.refusal + "\n";
      // The import's question names the entries the reader reads.
      if (ours.read) {
        bool same = ours.listedNames.size() == ours.files.size();
        for (std::size_t i = 0; same && i < ours.files.size(); ++i)
          same = cbm::sameListedName(ours.listedNames[i], ours.files[i].name);
        if (!same) diff += "the import's listing names other entries than the reader reads\n";
      }
      if (!diff.empty()) {
        v.kind = Verdict::Fault;
        v.what = how + "\n" + diff;
        for (const auto& row : kIntended)
          if ((row.byDesign || !plain) && row.applies(input, theirs, ours)) {
            v = {Verdict::Intended, row.row, {}};
            break;
          }
      }
    }
    if (campaign.replaying()) std::cout << id.text() << ": " << how << "\n" << theirs.log << "\n" << v.what << "\n";
    campaign.record(id, v, file);
  }
  std::cout << campaign.summary();
  EXPECT_EQ(campaign.faults(), 0) << campaign.summary();
}

} // namespace
} // namespace diff
