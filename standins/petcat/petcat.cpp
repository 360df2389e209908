#include "petcat.h"
#include "program.h"

#include "cbmdisk/hostfile.h"
#include "cbmdisk/image.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

namespace petcat {
namespace {

constexpr std::size_t kMaxPrgBytes = 2 + 0x10000;
constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;

constexpr std::string_view kUsage =
    "usage: petcat [-2|-3|-70|-71] [-o FILE] [--] [FILE]      (PRG to text)\n"
    "       petcat -w2|-w3|-w70|-w71 [-o FILE] [--] [FILE]    (text to PRG)\n";

struct Switch {
  std::string_view text;
  BasicVersion version;
  bool toPrg;
};
constexpr Switch kSwitches[] = {
    {"-2", BasicVersion::V2, false},   {"-3", BasicVersion::V35, false},  {"-70", BasicVersion::V70, false},
    {"-71", BasicVersion::V71, false}, {"-w2", BasicVersion::V2, true},   {"-w3", BasicVersion::V35, true},
    {"-w70", BasicVersion::V70, true}, {"-w71", BasicVersion::V71, true},
};

struct Options {
  const Switch* mode = nullptr;
  std::optional<std::string> output;
  std::optional<std::string> input;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Options parse(const std::vector<std::string>& args) {
  Options o;
  bool namesOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (namesOnly || a.empty() || a[0] != '-') {
      if (o.input) throw UsageError("more than one input file");
      o.input = a;
      continue;
    }
    if (a == "--") {
      namesOnly = true;
      continue;
    }
    if (a == "-o") {
      if (i + 1 >= args.size()) throw UsageError("-o needs a file name");
      o.output = args[++i];
      continue;
    }
    const Switch* found = nullptr;
    for (const Switch& s : kSwitches)
      if (s.text == a) found = &s;
    if (!found) throw UsageError("unknown option " + a);
    if (o.mode && o.mode != found) throw UsageError("more than one BASIC version given");
    o.mode = found;
  }
  return o;
}

Bytes readInput(const Options& o, std::istream& in, std::size_t maxBytes) {
  if (o.input) return cbm::readHostFile(*o.input, maxBytes);
  Bytes bytes;
  for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() <= maxBytes; ++it)
    bytes.push_back(static_cast<std::uint8_t>(*it));
  if (bytes.size() > maxBytes) throw cbm::DiskError("standard input is larger than " + std::to_string(maxBytes) + " bytes");
  return bytes;
}

void writeOutput(const Options& o, std::ostream& out, std::span<const std::uint8_t> bytes) {
  if (o.output) {
    cbm::writeHostFile(*o.output, bytes); // beside the target, then over it
    return;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
}

std::string inputName(const Options& o) { return o.input ? *o.input : std::string("standard input"); }

// Machine code behind "10 SYS2061" is the usual case: its address is the one
// the SYS line names.
std::string afterEndNotice(const Listing& l) {
  char address[8];
  std::snprintf(address, sizeof address, "$%04x", static_cast<unsigned>((l.loadAddress + l.endOffset - 2) & 0xFFFF));
  return std::to_string(l.bytesAfterEnd) + (l.bytesAfterEnd == 1 ? " byte follows" : " bytes follow") +
         " the end of the BASIC program (from address " + address + "); the listing leaves them out";
}

} // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  try {
    o = parse(args);
  } catch (const UsageError& e) {
    err << "petcat: " << e.what() << "\n" << kUsage;
    return 1;
  }
  static constexpr Switch kDefault{"-2", BasicVersion::V2, false};
  const Switch& mode = o.mode ? *o.mode : kDefault;
  const Dialect& d = dialect(mode.version);

  try {
    if (mode.toPrg) {
      Bytes text = readInput(o, in, kMaxTextBytes);
      Bytes prg;
      std::vector<TextNote> notes;
      try {
        prg = textToPrg(d, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), &notes);
      } catch (const TextError& e) {
        err << "petcat: " << inputName(o);
        if (e.lineNumber) err << ", line " << e.lineNumber;
        err << ": " << e.what();
        if (!e.lineText.empty()) err << ": " << e.lineText;
        err << "\npetcat: nothing written\n";
        return 1;
      }
      writeOutput(o, out, prg);
      for (const TextNote& n : notes) err << "petcat: " << inputName(o) << ", line " << n.lineNumber << ": " << n.note << "\n";
      return 0;
    }

    Bytes prg = readInput(o, in, kMaxPrgBytes);
    Listing listing = prgToText(d, prg);
    std::string text;
    for (const std::string& line : listing.lines) text += line + "\n";
    writeOutput(o, out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (listing.bytesAfterEnd > 0) // the listing stays as it is: callers read it as before
      err << "petcat: " << inputName(o) << ": " << afterEndNotice(listing) << "\n";
    if (listing.damage) {
      err << "petcat: " << inputName(o) << ": " << *listing.damage << "; the lines before it were converted\n";
      return 1;
    }
    return 0;
  } catch (const cbm::DiskError& e) { // names its file itself
    err << "petcat: " << e.what() << "\n";
    return 1;
  } catch (const std::runtime_error& e) {
    err << "petcat: " << inputName(o) << ": " << e.what() << "\n";
    return 1;
  }
}

} // namespace petcat
