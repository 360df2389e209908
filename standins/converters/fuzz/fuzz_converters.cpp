// libFuzzer target for the T64 reader and the converters that write files
// (prg2bin, t64toprg, prgtot64, prg2wav), run as their command lines in a
// folder of their own.
//
// Input byte 0: bits 0-1 pick the tool, bits 2-4 what stands where the
// output goes (nothing, a file, a link to a file, a FIFO, a link to the
// input, the input's own name, a second name of the input, a folder).
// Byte 1 is prg2bin's count and the length of prgtot64's entry name. The
// rest is the input file: a PRG, or a T64 archive for t64toprg and prgtot64.
//
// Properties: a refused run leaves every file as it was (an archive holding
// no file may go: prgtot64 removes a template it could not fill); a FIFO,
// link or folder stays what it was; the input is never overwritten (prg2bin
// may cut a file in place when asked to); what t64toprg extracts is the
// archive's first file; prgtot64 adds the PRG under the name it is given,
// byte for byte, and keeps the files that were there.
#include "program.h"
#include "t64archive.h"
#include "tools.h"

#include "cbmdisk/petscii.h"

#include "../../../utils/fuzzsupport/scratchfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using fuzzsupport::ScratchFolder;

[[noreturn]] void fail() { std::abort(); }

enum class Tool { Prg2bin, T64toprg, Prgtot64, Prg2wav };
enum class Place { Nothing, File, LinkToFile, Fifo, LinkToInput, InputItself, HardLinkToInput, Folder };

const ScratchFolder& folder() {
  static ScratchFolder f;
  static bool entered = (fs::current_path(f.root()), true); // t64toprg writes into the current folder
  (void)entered;
  return f;
}

std::optional<conv::T64Archive> readArchive(const std::string& bytes) {
  try {
    return conv::readT64(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "in");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const ScratchFolder& f = folder();
  f.clear();
  const auto tool = static_cast<Tool>(data[0] & 3);
  auto place = static_cast<Place>((data[0] >> 2) & 7);
  // A recording outgrows a pipe, and prgtot64 reads the archive it adds to.
  if ((tool == Tool::Prg2wav || tool == Tool::Prgtot64) && place == Place::Fifo) place = Place::LinkToFile;
  const std::uint8_t count = data[1];
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

  // t64toprg's result has a fixed name: its own input is an archive of that name.
  const std::string in = tool != Tool::T64toprg ? "in.prg" : place == Place::InputItself ? "temp.prg" : "in.t64";
  std::string out = tool == Tool::T64toprg ? "temp.prg" : tool == Tool::Prgtot64 ? "out.t64" : "out.bin";
  if (tool == Tool::Prg2wav) out = "out.wav";
  f.write(in, input);
  int fifo = -1;
  switch (place) {
  case Place::Nothing: break;
  case Place::File: f.write(out, tool == Tool::Prgtot64 ? input : std::string("old")); break;
  case Place::LinkToFile:
    f.write("kept", tool == Tool::Prgtot64 ? input : std::string("kept"));
    fs::create_symlink("kept", f / out);
    break;
  case Place::Fifo:
    if (::mkfifo((f / out).c_str(), 0600) != 0) fail();
    // Held open for reading and writing, so the tool's open does not wait.
    fifo = ::open((f / out).c_str(), O_RDWR | O_NONBLOCK);
    ::fcntl(fifo, F_SETPIPE_SZ, 1 << 20);
    break;
  case Place::LinkToInput: fs::create_symlink(in, f / out); break;
  case Place::InputItself: out = in; break;
  case Place::HardLinkToInput: fs::create_hard_link(f / in, f / out); break;
  case Place::Folder: fs::create_directory(f / out); break;
  }
  const auto before = f.picture();
  const bool outputIsInput = place == Place::LinkToInput || place == Place::InputItself || place == Place::HardLinkToInput;

  // prgtot64's entry name: the first `count % 17` bytes of the input as the
  // image tool lists them (an empty name takes the PRG's file name).
  Bytes entryName(input.begin(), input.begin() + std::min<std::size_t>(count % 17, input.size()));
  for (auto& b : entryName)
    if (b == 0xA0) b = 0x20; // the padding byte ends a name, it never is part of it
  const std::string entryText = cbm::listedText(entryName);

  conv::Args args;
  switch (tool) {
  case Tool::Prg2bin: args = {(f / in).string(), (f / out).string(), std::to_string(count % 8)}; break;
  case Tool::T64toprg: args = {(f / in).string()}; break;
  case Tool::Prgtot64:
    args = {(f / in).string(), (f / out).string()};
    if (!entryName.empty()) args.push_back(entryText);
    break;
  case Tool::Prg2wav: args = {"-o", (f / out).string(), (f / in).string()}; break;
  }
  std::ostringstream o, e;
  const int code = tool == Tool::Prg2bin    ? conv::prg2bin(args, o, e)
                   : tool == Tool::T64toprg ? conv::t64toprg(args, o, e)
                   : tool == Tool::Prgtot64 ? conv::prgtot64(args, o, e)
                                            : conv::prg2wav(args, o, e);
  std::string streamed;
  if (fifo >= 0) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fifo, buffer, sizeof buffer)) > 0;) streamed.append(buffer, static_cast<std::size_t>(n));
    ::close(fifo);
  }
  const auto after = f.picture();

  if (code != 0) {
    auto expected = before;
    // An archive without files that prgtot64 could not fill goes.
    if (tool == Tool::Prgtot64 && !after.count(out) && before.count(out) &&
        before.at(out).type == fs::file_type::regular) {
      auto old = readArchive(before.at(out).bytes);
      if (old && old->files.empty()) expected.erase(out);
    }
    if (after != expected) fail();
    if (!streamed.empty()) fail();
    return 0;
  }
  if (!fuzzsupport::specialEntriesKept(before, after)) fail();
  if (place == Place::Folder) fail();
  // The input stays, unless prg2bin was asked to cut it in place.
  if (outputIsInput && tool != Tool::Prg2bin) fail();
  if (!(outputIsInput && tool == Tool::Prg2bin) && f.read(in) != input) fail();
  const std::string written = place == Place::Fifo ? streamed : f.read(out);

  if (tool == Tool::T64toprg) {
    auto archive = readArchive(input);
    if (!archive || archive->files.empty()) fail();
    const Bytes first = conv::prgBytes(archive->files.front().program);
    if (written != std::string(first.begin(), first.end())) fail();
  }
  if (tool == Tool::Prgtot64 && place != Place::Fifo) {
    auto archive = readArchive(written);
    if (!archive || archive->files.empty()) fail();
    const auto& added = archive->files.back();
    // The name as given, but for the blanks a T64 name is padded with (and
    // the bytes readers take for padding), which no entry can end in.
    Bytes given = cbm::textToPetscii(entryText);
    while (!given.empty() && (given.back() == 0x20 || given.back() == 0xA0 || given.back() == 0)) given.pop_back();
    if (!entryName.empty() && !given.empty() && added.name != given) fail();
    if (conv::prgBytes(added.program) != Bytes(input.begin(), input.end())) fail();
    if (place == Place::File || place == Place::LinkToFile) {
      auto old = readArchive(input);
      if (!old || old->files.size() + 1 != archive->files.size()) fail();
      for (std::size_t i = 0; i < old->files.size(); ++i)
        if (old->files[i].name != archive->files[i].name ||
            conv::prgBytes(old->files[i].program) != conv::prgBytes(archive->files[i].program))
          fail();
    }
  }
  if (tool == Tool::Prg2bin && !(outputIsInput) && written != input.substr(std::min<std::size_t>(count % 8, input.size())))
    fail();
  return 0;
}
