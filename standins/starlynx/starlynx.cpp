#include "starlynx.h"

#include "archive.h"
#include "pack.h"
#include "unpack.h"

#include "cbmdisk/image.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace starlynx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: starlynx -X <archive> [-4|-7|-8] [-X[D|P|S]] -Y <name>\n"
    "       starlynx -a <image> -y <archive>\n"
    "  -X <archive>  unpack the archive into a new image <name>.d64, .d71 or .d81\n"
    "  -4 -7 -8      the image: 1541 (default), 1571 or 1581\n"
    "  -X            40 tracks (1541 only), with the BAM of tracks 36-40 as\n"
    "                D: Speed DOS (default), P: Dolphin DOS, S: Prologic DOS\n"
    "  -a <image>    pack the files of the image into the archive named by -y\n";

struct FormatOption {
  std::string_view option;
  cbm::DiskFormat format;
};
constexpr FormatOption kFormats[] = {
    {"-4", cbm::DiskFormat::D64}, {"-7", cbm::DiskFormat::D71}, {"-8", cbm::DiskFormat::D81}};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Request = std::variant<UnpackRequest, PackRequest>;

struct Parsed {
  std::optional<fs::path> archiveIn, resultName, imageIn, archiveOut;
  std::optional<cbm::DiskFormat> format;
  std::optional<ExtendedLayout> fortyTracks;
};

// The 40-track option: "-X" alone or with one layout letter.
std::optional<ExtendedLayout> fortyTrackOption(std::string_view arg) {
  if (arg == "-X") return ExtendedLayout::SpeedDos;
  if (arg.size() == 3 && arg.substr(0, 2) == "-X") {
    if (auto layout = layoutFromLetter(arg[2])) return layout;
    throw UsageError("unknown 40-track layout \"" + std::string(arg) + "\"; use -XD, -XP or -XS");
  }
  return std::nullopt;
}

// The result replaces an older file of its name: never the file being read.
void refuseOverwritingInput(const fs::path& input, const fs::path& result) {
  std::error_code ec;
  if (fs::equivalent(input, result, ec))
    throw UsageError("the result " + result.string() + " would overwrite its own input");
}

Request parse(const std::vector<std::string>& args) {
  Parsed p;
  auto value = [&](std::size_t& i, std::optional<fs::path>& slot) {
    if (slot) throw UsageError(args[i] + " given twice");
    if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(args[i] + " needs a file name");
    slot = fs::path(args[++i]); // taken literally, whatever it starts with
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-X" && !p.archiveIn) {
      value(i, p.archiveIn);
    } else if (auto layout = fortyTrackOption(arg)) {
      p.fortyTracks = layout;
    } else if (arg == "-Y") {
      value(i, p.resultName);
    } else if (arg == "-a") {
      value(i, p.imageIn);
    } else if (arg == "-y") {
      value(i, p.archiveOut);
    } else {
      auto row = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const auto& r) { return r.option == arg; });
      if (row == std::end(kFormats)) throw UsageError("unknown argument \"" + arg + "\"");
      if (p.format && *p.format != row->format) throw UsageError("more than one image type given");
      p.format = row->format;
    }
  }

  const bool unpacking = p.archiveIn || p.resultName;
  const bool packing = p.imageIn || p.archiveOut;
  if (unpacking == packing) throw UsageError(unpacking ? "-X/-Y and -a/-y do not go together" : "nothing to do");
  if (packing) {
    if (!p.imageIn || !p.archiveOut) throw UsageError("packing needs both -a <image> and -y <archive>");
    if (p.format || p.fortyTracks) throw UsageError("-4, -7, -8 and -X only go with unpacking");
    refuseOverwritingInput(*p.imageIn, *p.archiveOut);
    return PackRequest{*p.imageIn, *p.archiveOut};
  }
  if (!p.archiveIn || !p.resultName) throw UsageError("unpacking needs both -X <archive> and -Y <name>");
  UnpackRequest r;
  r.archive = *p.archiveIn;
  r.format = p.format.value_or(cbm::DiskFormat::D64);
  if (p.fortyTracks) {
    if (r.format != cbm::DiskFormat::D64) throw UsageError("40 tracks (-X) go only with a 1541 image (-4)");
    r.format = cbm::DiskFormat::D64_40;
    r.layout = *p.fortyTracks;
  }
  r.image = *p.resultName;
  r.image += "." + std::string(cbm::formatName(r.format));
  refuseOverwritingInput(r.archive, r.image);
  return r;
}

std::string counted(int files) { return std::to_string(files) + (files == 1 ? " file" : " files"); }

int execute(const UnpackRequest& r, std::ostream& out, std::ostream& err) {
  try {
    auto outcome = unpack(r);
    out << counted(outcome.files) << " extracted from " << r.archive.string() << " into " << r.image.string() << "\n";
    return 0;
  } catch (const ArchiveError& e) {
    err << "starlynx: " << r.archive.string() << ": damaged Lynx archive: " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "starlynx: " << e.what() << "\n";
  }
  err << "starlynx: no image written\n";
  return 1;
}

int execute(const PackRequest& r, std::ostream& out, std::ostream& err) {
  try {
    auto outcome = pack(r);
    out << counted(outcome.files) << " of " << r.image.string() << " packed into " << r.archive.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "starlynx: " << r.image.string() << ": " << e.what() << "\n";
  }
  err << "starlynx: no archive written\n";
  return 1;
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request;
  try {
    request = parse(args);
  } catch (const UsageError& e) {
    err << "starlynx: " << e.what() << "\n" << kUsage;
    return 1;
  }
  return std::visit([&](const auto& r) { return execute(r, out, err); }, request);
}

} // namespace starlynx
