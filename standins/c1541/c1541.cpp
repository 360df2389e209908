#include "c1541.h"

#include "cbmdisk/cbmdisk.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace c1541 {

using namespace cbm;

namespace {

constexpr std::size_t kMaxPcFileBytes = 16u << 20; // more than any disk holds

// Command-line errors and failed commands: reported on standard error, exit code 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Unit {
  std::string path;
  std::optional<DiskImage> image;
};

class Session {
 public:
  Session(std::ostream& out, std::ostream& err) : out(out), err(err) {}

  void attach(int unit, std::string path) { units_[slot(unit)] = Unit{std::move(path), std::nullopt}; }

  // The unit's image, read on first use. Throws Failure when no image is attached.
  DiskImage& image(int unit) {
    auto& u = units_[slot(unit)];
    if (u.path.empty()) throw Failure("no image attached to unit " + std::to_string(unit));
    if (!u.image) {
      try {
        u.image = DiskImage::load(u.path);
      } catch (const DiskError& e) {
        throw Failure(u.path + ": " + e.what());
      }
    }
    return *u.image;
  }
  void replace(int unit, DiskImage img) { units_[slot(unit)].image = std::move(img); }
  const std::string& path(int unit) const { return units_[slot(unit)].path; }
  void save(int unit) { image(unit).save(path(unit)); }

  std::ostream& out;
  std::ostream& err;

 private:
  static std::size_t slot(int unit) {
    if (unit < 8 || unit > 9) throw Failure("unit " + std::to_string(unit) + " does not exist");
    return static_cast<std::size_t>(unit - 8);
  }
  std::array<Unit, 2> units_;
};

// ---- arguments ---------------------------------------------------------------------

// Names arrive with their quotes removed by the shell; quotes that are left over
// (a caller that quotes only part of an argument) are no part of a CBM name.
std::string unquote(std::string_view arg) {
  std::string s;
  for (char c : arg)
    if (c != '"') s += c;
  return s;
}

// "name,id" split at the last comma; a five-character ID field ("ab 2a") gives its first two characters.
struct NameAndId {
  std::string name;
  std::optional<std::string> id;
};
NameAndId splitNameAndId(std::string_view arg) {
  std::string s = unquote(arg);
  auto comma = s.rfind(',');
  if (comma == std::string::npos) return {s, std::nullopt};
  std::string id = s.substr(comma + 1);
  s.resize(comma);
  if (id.empty()) return {s, std::nullopt};
  if (id.size() > 2) id.resize(2);
  return {s, id};
}

// "name,p" / "name,s" / "name,u" / "name,d": the type letter after the last comma.
std::pair<std::string, FileType> splitNameAndType(std::string_view arg) {
  std::string s = unquote(arg);
  auto comma = s.rfind(',');
  if (comma != std::string::npos && comma + 2 == s.size()) {
    if (auto type = fileTypeFromLetter(s.back())) return {s.substr(0, comma), *type};
    if (std::tolower(static_cast<unsigned char>(s.back())) == 'l')
      throw Failure("relative files cannot be written from a PC file");
  }
  return {s, FileType::Prg};
}

// A PC file name for a CBM name: no folder separators.
std::string pcNameFor(std::string name) {
  for (auto& c : name)
    if (c == '/' || c == '\\') c = '_';
  return name.empty() ? "_" : name;
}

// The CBM name for a PC file written without one: its base name, without ".prg".
std::string cbmNameFor(const std::string& pcPath) {
  std::filesystem::path p(pcPath);
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".prg" ? p.stem().string() : p.filename().string();
}

// Resolves names against the directory. An argument that names no file is
// joined with the following ones by blanks, so that a name with blanks that
// reached us unquoted is still found.
struct Resolved {
  std::string name;
  std::vector<DirEntry> matches;
};
std::vector<Resolved> resolveNames(const Filesystem& fs, std::span<const std::string> args, bool allMatches) {
  const auto dir = fs.directory();
  auto matchesOf = [&](const std::string& name) {
    std::vector<DirEntry> found;
    auto pattern = asciiToPetscii(name);
    for (const auto& e : dir)
      if (matchesPattern(pattern, e.name)) {
        found.push_back(e);
        if (!allMatches) break;
      }
    return found;
  };
  std::vector<Resolved> out;
  for (std::size_t i = 0; i < args.size();) {
    std::string name = unquote(args[i]);
    std::size_t used = 1;
    auto found = matchesOf(name);
    for (std::string joined = name; found.empty() && i + used < args.size(); ++used) {
      joined += " " + unquote(args[i + used]);
      if (auto more = matchesOf(joined); !more.empty()) {
        found = std::move(more);
        name = joined;
        ++used;
        break;
      }
    }
    if (found.empty()) used = 1;
    out.push_back({name, std::move(found)});
    i += used;
  }
  return out;
}

// ---- messages -------------------------------------------------------------------------

void printBanner(Session& s) {
  static const char* const kLines[] = {
      "C1541 disk image tool (cbmdisk) 1.0",
      "Images: d64 (35/40 tracks), d71, d81, g64, x64, d80, d82",
      "Names typed in lower case are stored as unshifted PETSCII.",
      "Patterns: ? stands for one character, * for the rest.",
      "",
      "Commands: -list [pattern]  -info  -read name [file]  -write file [name[,type]]",
      "          -delete name...  -rename old new  -name \"name,id\"",
      "          -format \"name,id\" type file  -copy name... @9:",
      "",
  };
  for (const char* line : kLines) s.out << line << '\n';
  for (int unit = 8; unit <= 11; ++unit) {
    std::string path = unit <= 9 ? s.path(unit) : std::string();
    s.out << "Unit " << unit << ": " << (path.empty() ? "(no image)" : path) << '\n';
  }
}

void printInfo(Session& s, int unit) {
  const auto& img = s.image(unit);
  auto checks = inspect(img);
  s.out << "Inspecting unit " << unit << ":\n";
  int failed = 0;
  for (const auto& c : checks) {
    s.out << "  " << c.what << ": " << (c.ok ? "ok, " : "FAILED, ") << c.detail << '\n';
    failed += !c.ok;
  }
  s.out << (failed ? std::to_string(failed) + " checks failed." : std::string("All checks passed.")) << '\n';
  s.out << '\n' << "Description:" << '\n';

  std::string container(containerName(img.container()));
  s.out << "Format: " << (container.empty() ? std::string(formatName(img.format())) : container) << " ("
        << describeFormat(img.format()) << ")\n";
  s.out << "Error bytes: " << (img.hasErrorBytes() ? "yes" : "no") << '\n';
  auto fs = Filesystem(s.image(unit));
  auto header = fs.header();
  s.out << "Disk name: \"" << header.asciiName() << "\"\n";
  s.out << "ID: " << header.asciiId().substr(0, 2) << '\n';
  s.out << "DOS type: " << header.asciiId().substr(3, 2) << '\n';
  try {
    s.out << "Files: " << fs.directory().size() << '\n';
  } catch (const DiskError& e) {
    s.out << "Files: unreadable (" << e.what() << ")\n";
  }
  s.out << "Blocks free: " << fs.blocksFree() << '\n';
}

// ---- commands --------------------------------------------------------------------------

using Args = std::span<const std::string>;

void cmdList(Session& s, Args a) {
  Filesystem fs(s.image(8));
  std::vector<std::string> lines;
  try {
    lines = a.empty() ? directoryListing(fs) : directoryListing(fs, asciiToPetscii(unquote(a[0])));
  } catch (const DiskError& e) {
    throw Failure(s.path(8) + ": " + e.what());
  }
  for (const auto& line : lines) s.out << line << '\n';
}

void cmdInfo(Session& s, Args) {
  s.image(8); // fail before the inspection lines when the image cannot be read
  printInfo(s, 8);
}

void cmdRead(Session& s, Args a) {
  Filesystem fs(s.image(8));
  auto found = resolveNames(fs, a.first(1), false).front();
  if (found.matches.empty()) throw Failure("62, FILE NOT FOUND,00,00: " + found.name);
  const auto& e = found.matches.front();
  Bytes data;
  try {
    data = fs.readFile(e);
  } catch (const DiskError& err) {
    throw Failure(e.asciiName() + ": " + err.what());
  }
  std::string target = a.size() > 1 ? unquote(a[1]) : pcNameFor(e.asciiName());
  writeHostFile(target, data);
  s.out << "Read \"" << e.asciiName() << "\" (" << data.size() << " bytes) into " << target << '\n';
}

void cmdWrite(Session& s, Args a) {
  std::string pcFile = unquote(a[0]);
  auto [name, type] = splitNameAndType(a.size() > 1 ? a[1] : cbmNameFor(pcFile));
  Bytes data = readHostFile(pcFile, kMaxPcFileBytes);
  Filesystem fs(s.image(8));
  auto entry = fs.writeFile(asciiToPetscii(name), type, data);
  s.save(8);
  s.out << "Wrote " << pcFile << " as \"" << entry.asciiName() << "\" " << entry.typeName() << ", " << entry.blocks
        << " blocks\n";
}

void cmdDelete(Session& s, Args a) {
  Filesystem fs(s.image(8));
  std::vector<std::string> failures;
  int deleted = 0;
  for (const auto& r : resolveNames(fs, a, true)) {
    if (r.matches.empty()) failures.push_back("62, FILE NOT FOUND,00,00: " + r.name);
    for (const auto& e : r.matches) {
      try {
        fs.remove(e);
        ++deleted;
        s.out << "Deleted \"" << e.asciiName() << "\"\n";
      } catch (const DiskError& err) {
        failures.push_back(err.what());
      }
    }
  }
  if (deleted) s.save(8);
  if (!failures.empty()) {
    std::string all;
    for (const auto& f : failures) all += (all.empty() ? "" : "; ") + f;
    throw Failure(all);
  }
}

void cmdRename(Session& s, Args a) {
  Filesystem fs(s.image(8));
  auto found = resolveNames(fs, a.first(1), false).front();
  if (found.matches.empty()) throw Failure("62, FILE NOT FOUND,00,00: " + found.name);
  fs.rename(found.matches.front(), asciiToPetscii(unquote(a[1])));
  s.save(8);
  s.out << "Renamed \"" << found.matches.front().asciiName() << "\" to \"" << unquote(a[1]) << "\"\n";
}

void cmdName(Session& s, Args a) {
  auto [name, id] = splitNameAndId(a[0]);
  Filesystem fs(s.image(8));
  std::optional<Bytes> idBytes;
  if (id) idBytes = asciiToPetscii(*id);
  fs.setHeader(asciiToPetscii(name), idBytes);
  s.save(8);
}

struct FormatType {
  std::string_view name;
  DiskFormat format;
  Container container;
};
constexpr FormatType kFormatTypes[] = {
    {"d64", DiskFormat::D64, Container::Plain}, {"g64", DiskFormat::D64, Container::G64},
    {"x64", DiskFormat::D64, Container::X64},   {"d71", DiskFormat::D71, Container::Plain},
    {"d81", DiskFormat::D81, Container::Plain}, {"d80", DiskFormat::D80, Container::Plain},
    {"d82", DiskFormat::D82, Container::Plain},
};

void cmdFormat(Session& s, Args a) {
  auto [name, id] = splitNameAndId(a[0]);
  std::string typeName = unquote(a[1]);
  for (auto& c : typeName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const FormatType* type = nullptr;
  for (const auto& row : kFormatTypes)
    if (row.name == typeName) type = &row;
  if (!type) throw Failure("unknown image type \"" + typeName + "\" (d64, g64, x64, d71, d81, d80 or d82)");
  if (a.size() > 2) s.attach(8, unquote(a[2]));
  if (s.path(8).empty()) throw Failure("-format needs the name of the image file");
  DiskImage img(type->format, type->container);
  Filesystem::format(img, asciiToPetscii(name), asciiToPetscii(id.value_or("")));
  s.replace(8, std::move(img));
  s.save(8);
  s.out << "Formatted " << s.path(8) << " as " << type->name << " \"" << name << "\"\n";
}

// "-copy name... destination": the destination "@9:" (or "@9:newname") is the
// image on unit 9; without "@" it is a new name on unit 8.
void cmdCopy(Session& s, Args a) {
  std::string dest = unquote(a.back());
  int destUnit = 8;
  std::string destName = dest;
  if (dest.size() >= 3 && dest[0] == '@' && dest[2] == ':') {
    destUnit = dest[1] - '0';
    destName = dest.substr(3);
  }
  auto sources = a.first(a.size() - 1);
  Filesystem from(s.image(8));
  auto resolved = resolveNames(from, sources, false);
  if (resolved.size() > 1 && !destName.empty()) throw Failure("several files cannot be copied to one name");
  Filesystem to(s.image(destUnit));
  const Bytes before = s.image(destUnit).toBytes();
  try {
    for (const auto& r : resolved) {
      if (r.matches.empty()) throw Failure("62, FILE NOT FOUND,00,00: " + r.name);
      const auto& e = r.matches.front();
      if (e.typeBits() == static_cast<int>(FileType::Rel))
        throw Failure(e.asciiName() + ": relative files cannot be copied");
      auto data = from.readFile(e);
      auto name = destName.empty() ? e.name : asciiToPetscii(destName);
      to.writeFile(name, static_cast<FileType>(e.typeBits()), data);
      s.out << "Copied \"" << e.asciiName() << "\" to unit " << destUnit << '\n';
    }
  } catch (...) {
    s.replace(destUnit, DiskImage::fromBytes(before)); // all or nothing
    throw;
  }
  s.save(destUnit);
}

void cmdAttach(Session& s, Args a) { s.attach(8, unquote(a[0])); }

struct Command {
  std::string_view name;
  std::size_t minArgs;
  std::size_t maxArgs; // kAnyCount: all arguments up to the next command
  void (*run)(Session&, Args);
};
constexpr std::size_t kAnyCount = ~std::size_t{0};

constexpr Command kCommands[] = {
    {"-list", 0, 1, cmdList},          {"-dir", 0, 1, cmdList},         {"-info", 0, 0, cmdInfo},
    {"-read", 1, 2, cmdRead},          {"-write", 1, 2, cmdWrite},      {"-delete", 1, kAnyCount, cmdDelete},
    {"-rename", 2, 2, cmdRename},      {"-name", 1, 1, cmdName},        {"-format", 2, 3, cmdFormat},
    {"-copy", 2, kAnyCount, cmdCopy},  {"-attach", 1, 1, cmdAttach},
};

const Command* commandNamed(std::string_view word) {
  for (const auto& c : kCommands)
    if (c.name == word) return &c;
  return nullptr;
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Session s(out, err);
  std::size_t i = 0;
  // Leading words that are no commands name the images of units 8 and 9.
  for (int unit = 8; i < args.size() && !commandNamed(args[i]) && args[i].rfind('-', 0) != 0; ++i, ++unit) {
    if (unit > 9) {
      err << "c1541: too many images: " << args[i] << '\n';
      return 1;
    }
    s.attach(unit, args[i]);
  }
  printBanner(s);
  if (i == args.size()) return 0;

  while (i < args.size()) {
    const Command* cmd = commandNamed(args[i]);
    if (!cmd) {
      err << "c1541: unknown command " << args[i] << '\n';
      return 1;
    }
    std::size_t first = ++i;
    while (i < args.size() && i - first < cmd->maxArgs && !commandNamed(args[i])) ++i;
    Args cmdArgs(args.data() + first, i - first);
    if (cmdArgs.size() < cmd->minArgs) {
      err << "c1541: " << cmd->name << " needs " << cmd->minArgs << " argument(s)\n";
      return 1;
    }
    try {
      cmd->run(s, cmdArgs);
    } catch (const std::exception& e) {
      err << "c1541: " << cmd->name << ": " << e.what() << '\n';
      return 1;
    }
  }
  return 0;
}

} // namespace c1541
