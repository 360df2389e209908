#include "tools.h"

#include "convert_error.h"
#include "program.h"
#include "t64archive.h"
#include "turbotape.h"
#include "wavfile.h"

#include "cbmdisk/hostfile.h"
#include "cbmdisk/petscii.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>

namespace conv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPrgSize = 2 + 0x10000;       // load address and all of memory
constexpr std::size_t kMaxRawSize = 64u * 1024 * 1024; // ROM dumps and the like
constexpr std::size_t kMaxT64Size = 64u * 1024 * 1024;

// Runs a converter's body; every failure becomes "<tool>: <reason>" and exit 1.
int guarded(const char* tool, std::ostream& err, const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const std::exception& e) {
    err << tool << ": " << e.what() << '\n';
    return 1;
  }
}

int usage(const char* tool, const char* line, std::ostream& err) {
  err << tool << ": usage: " << line << '\n';
  return 1;
}

// A result written over the file being read would destroy the input.
void refuseOwnInput(const fs::path& input, const fs::path& output) {
  if (cbm::sameHostFile(input, output))
    throw ConvertError("the output " + output.string() + " is the input file " + input.string() + " itself");
}

// A decimal count of bytes; throws for anything else.
std::size_t byteCount(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    throw ConvertError("\"" + text + "\" is no number of bytes to cut");
  return std::stoul(text);
}

std::string describe(const Bytes& name, const Program& program) {
  return "\"" + t64NameText(name) + "\" " + hexAddress(program.loadAddress) + "-" + hexAddress(program.endAddress()) +
         " (" + std::to_string(program.data.size()) + " bytes)";
}

// A CBM name in the image tool's listed spelling, as the bytes it stands for.
Bytes entryName(const std::string& listed) {
  Bytes name = cbm::textToPetscii(listed);
  if (name.empty()) throw ConvertError("the entry name is empty");
  if (name.size() > cbm::kNameLength) throw ConvertError("the entry name \"" + listed + "\" is longer than 16 characters");
  return name;
}

Program readProgram(const fs::path& path) {
  Program program = programFromPrg(cbm::readHostFile(path, kMaxPrgSize), path.string());
  requireLoadable(program, path.string());
  return program;
}

} // namespace

int prg2bin(const Args& args, std::ostream& out, std::ostream& err) {
  constexpr const char* tool = "prg2bin";
  if (args.size() < 2 || args.size() > 3) return usage(tool, "prg2bin <input> <output> [bytes to cut, 2 if left out]", err);
  const fs::path input = args[0], output = args[1];
  // In place is allowed: the file is read whole before anything is written.
  return guarded(tool, err, [&] {
    const std::size_t cut = args.size() == 3 ? byteCount(args[2]) : 2;
    const Bytes bytes = cbm::readHostFile(input, kMaxRawSize);
    if (args.size() == 2) programFromPrg(bytes, input.string()); // the load address must be there
    if (cut > bytes.size())
      throw ConvertError("cannot cut " + std::to_string(cut) + " bytes from " + input.string() + ": it has only " +
                         std::to_string(bytes.size()));
    cbm::writeHostFile(output, std::span(bytes).subspan(cut));
    out << tool << ": cut " << cut << " bytes from " << input.string() << ", " << bytes.size() - cut
        << " bytes written to " << output.string() << '\n';
  });
}

int t64toprg(const Args& args, std::ostream& out, std::ostream& err) {
  constexpr const char* tool = "t64toprg";
  if (args.size() != 1) return usage(tool, "t64toprg <archive.t64>   (writes its first file to temp.prg)", err);
  return guarded(tool, err, [&] {
    const fs::path archivePath = args[0];
    refuseOwnInput(archivePath, kT64ToPrgResult);
    const T64Archive archive = readT64(cbm::readHostFile(archivePath, kMaxT64Size), archivePath.string());
    if (archive.files.empty()) throw ConvertError(archivePath.string() + " holds no file");
    const T64File& first = archive.files.front();
    cbm::writeHostFile(kT64ToPrgResult, prgBytes(first.program));
    out << tool << ": " << describe(first.name, first.program) << " written to " << kT64ToPrgResult << '\n';
    if (first.endAddressIgnored)
      out << tool << ": note: the directory's end address " << hexAddress(first.directoryEnd)
          << " does not match the archive; the data up to the next file or the archive's end was taken\n";
    if (archive.files.size() > 1)
      out << tool << ": note: the archive holds " << archive.files.size() << " files; the first was taken\n";
  });
}

int prgtot64(const Args& args, std::ostream& out, std::ostream& err) {
  constexpr const char* tool = "prgtot64";
  if (args.size() != 2 && args.size() != 3)
    return usage(tool, "prgtot64 <file.prg> <archive.t64> [<entry name, as the image tool lists it>]", err);
  const fs::path prgPath = args[0], archivePath = args[1];
  bool removeOnFailure = false;
  const int code = guarded(tool, err, [&] {
    refuseOwnInput(prgPath, archivePath);
    std::error_code ec;
    const bool exists = fs::exists(archivePath, ec);
    T64Archive archive = exists ? readT64(cbm::readHostFile(archivePath, kMaxT64Size), archivePath.string()) : emptyT64();
    removeOnFailure = exists && archive.files.empty();
    T64File file;
    file.name = args.size() == 3 ? entryName(args[2]) : cbmNameOf(prgPath);
    file.program = readProgram(prgPath);
    archive.files.push_back(file);
    cbm::writeHostFile(archivePath, writeT64(archive));
    out << tool << ": " << describe(file.name, file.program) << " added to " << archivePath.string() << " ("
        << archive.files.size() << (archive.files.size() == 1 ? " file)" : " files)") << '\n';
  });
  if (code != 0 && removeOnFailure) {
    std::error_code ec;
    if (fs::remove(archivePath, ec))
      err << tool << ": " << archivePath.string() << " removed: it holds no file\n";
  }
  return code;
}

int prg2wav(const Args& args, std::ostream& out, std::ostream& err) {
  constexpr const char* tool = "prg2wav";
  constexpr const char* line = "prg2wav [-o <output.wav>] <input.prg>";
  fs::path input, output;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a == "-o") {
      if (i + 1 == args.size() || !output.empty()) return usage(tool, line, err);
      output = args[++i];
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      err << tool << ": unknown option " << a << '\n';
      return usage(tool, line, err);
    } else if (input.empty()) {
      input = a;
    } else {
      return usage(tool, line, err);
    }
  }
  if (input.empty()) return usage(tool, line, err);
  if (output.empty()) output = fs::path(input).replace_extension(".wav");
  return guarded(tool, err, [&] {
    refuseOwnInput(input, output);
    const Program program = readProgram(input);
    const Bytes name = cbmNameOf(input);
    const turbotape::Signal signal = turbotape::record(program, name);
    cbm::writeHostFile(output, wavFile(signal));
    char length[32];
    std::snprintf(length, sizeof length, "%.1f s", turbotape::seconds(signal));
    out << tool << ": " << describe(name, program) << " written to " << output.string() << " as TurboTape 64 ("
        << kWavSampleRate << " Hz, 8-bit mono, " << length << ")\n";
  });
}

} // namespace conv
