#include "commands.h"
#include "arguments.h"
#include "mapoutput.h"

#include "cbmdisk/cbmdisk.h"

namespace c1541 {

using namespace cbm;

namespace {

constexpr std::size_t kMaxPcFileBytes = 16u << 20; // more than any disk holds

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

void cmdList(Session& s, Args a) {
  Filesystem fs(s.image(8));
  std::vector<std::string> lines;
  try {
    if (a.empty()) {
      lines = directoryListing(fs);
    } else {
      // The files the name addresses: one of exactly that name before any pattern.
      auto entries = fs.lookup(unquote(a[0]), true);
      fs.checkBam();
      lines.push_back(headerLine(fs.header()));
      for (const auto& e : entries) lines.push_back(entryLine(e));
      if (entries.empty()) lines.emplace_back(kEmptyImageLine);
      lines.push_back(blocksFreeLine(fs.blocksFree()));
    }
  } catch (const DiskError& e) {
    throw Failure(s.path(8) + ": " + e.what());
  }
  for (const auto& line : lines) s.out << line << '\n';
}

void cmdInfo(Session& s, Args) {
  s.image(8); // fail before the inspection lines when the image cannot be read
  printInfo(s, 8);
}

// Read only, like -info: a damaged image is mapped as far as it can be read.
void cmdMap(Session& s, Args) { printBlockMap(s.out, s.image(8)); }

void cmdRead(Session& s, Args a) {
  Filesystem fs(s.image(8));
  auto found = resolveNames(fs, a.first(1), false).front();
  if (found.matches.empty()) throw Failure("62, FILE NOT FOUND,00,00: " + found.name);
  const auto& e = found.matches.front();
  Bytes data;
  try {
    data = fs.readFile(e);
  } catch (const DiskError& err) {
    throw Failure(e.listedName() + ": " + err.what());
  }
  std::string target = a.size() > 1 ? unquote(a[1]) : pcNameFor(e.listedName());
  writeHostFile(target, data);
  s.out << "Read \"" << e.listedName() << "\" (" << data.size() << " bytes) into " << target << '\n';
}

void cmdWrite(Session& s, Args a) {
  std::string pcFile = unquote(a[0]);
  auto [name, type] = splitNameAndType(a.size() > 1 ? fileNameArgument(a[1]) : cbmNameFor(pcFile));
  Bytes data = readHostFile(pcFile, kMaxPcFileBytes);
  Filesystem fs(s.image(8));
  auto entry = fs.writeFile(textToPetscii(name), type, data);
  s.save(8);
  s.out << "Wrote " << pcFile << " as \"" << entry.listedName() << "\" " << entry.typeName() << ", " << entry.blocks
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
        s.out << "Deleted \"" << e.listedName() << "\"\n";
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
  const Bytes newName = textToPetscii(fileNameArgument(a[1]));
  auto found = resolveNames(fs, a.first(1), false).front();
  if (found.matches.empty()) throw Failure("62, FILE NOT FOUND,00,00: " + found.name);
  fs.rename(found.matches.front(), newName);
  s.save(8);
  s.out << "Renamed \"" << found.matches.front().listedName() << "\" to \"" << listedText(nameInField(nameToField(newName)))
        << "\"\n";
}

void cmdName(Session& s, Args a) {
  auto [name, id] = splitNameAndId(a[0]);
  Filesystem fs(s.image(8));
  std::optional<Bytes> idBytes;
  if (id) idBytes = textToPetscii(*id);
  fs.setHeader(textToPetscii(name), idBytes);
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
  Filesystem::format(img, textToPetscii(name), textToPetscii(id.value_or("")));
  s.replace(8, std::move(img));
  s.save(8);
  s.out << "Formatted " << s.path(8) << " as " << type->name << " \"" << name << "\"\n";
}

// "-copy name... destination": the destination "@9:" (or "@9:newname") is the
// image on unit 9; without "@" it is a new name on unit 8.
void cmdCopy(Session& s, Args a) {
  std::string dest = fileNameArgument(a.back());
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
        throw Failure(e.listedName() + ": relative files cannot be copied");
      auto data = from.readFile(e);
      auto name = destName.empty() ? e.name : textToPetscii(destName);
      to.writeFile(name, static_cast<FileType>(e.typeBits()), data);
      s.out << "Copied \"" << e.listedName() << "\" to unit " << destUnit << '\n';
    }
  } catch (...) {
    s.replace(destUnit, DiskImage::fromBytes(before)); // all or nothing
    throw;
  }
  s.save(destUnit);
}

void cmdAttach(Session& s, Args a) { s.attach(8, unquote(a[0])); }

// The CBM name of -write is its second argument by position: the program always
// gives it, and it may be any word. -read's PC file and -format's image file may
// be followed by further commands.
constexpr Command kCommands[] = {
    {"-list", 0, 1, 0, cmdList},           {"-dir", 0, 1, 0, cmdList},      {"-info", 0, 0, 0, cmdInfo},
    {"-map", 0, 0, 0, cmdMap},
    {"-read", 1, 2, 1, cmdRead},           {"-write", 1, 2, 2, cmdWrite},   {"-delete", 1, kAnyCount, 1, cmdDelete},
    {"-rename", 2, 2, 2, cmdRename},       {"-name", 1, 1, 1, cmdName},     {"-format", 2, 3, 2, cmdFormat},
    {"-copy", 2, kAnyCount, 2, cmdCopy},   {"-attach", 1, 1, 1, cmdAttach},
};

} // namespace

const Command* commandNamed(std::string_view word) {
  for (const auto& c : kCommands)
    if (c.name == word) return &c;
  return nullptr;
}

namespace {

bool isDestination(const std::string& arg) { return arg.size() >= 3 && arg[0] == '@' && arg[2] == ':'; }

// How many of line[first...] the command takes, given which later positions
// start a valid rest of the line; nullopt when too few arguments are there.
std::optional<std::size_t> argumentsTaken(const Command& cmd, Args line, std::size_t first,
                                          const std::vector<bool>& validFrom) {
  const std::size_t left = line.size() - first;
  if (left < cmd.minArgs) return std::nullopt;
  if (cmd.maxArgs == kAnyCount) {
    if (cmd.name == "-copy") {
      for (std::size_t i = line.size(); i > first + 1; --i)
        if (isDestination(line[i - 1])) return i - first;
    }
    return left;
  }
  std::size_t taken = std::min(left, cmd.byPosition);
  while (taken < cmd.maxArgs && first + taken < line.size()) {
    const std::size_t at = first + taken;
    if (commandNamed(line[at]) && validFrom[at]) break;
    ++taken;
  }
  return taken;
}

} // namespace

ParsedLine parseCommands(Args line) {
  // Right to left, so that each optional argument knows whether a valid rest of
  // the line would start at it.
  const std::size_t n = line.size();
  std::vector<bool> validFrom(n + 1, false);
  std::vector<std::size_t> takenAt(n, 0);
  validFrom[n] = true;
  for (std::size_t from = n; from-- > 0;) {
    const Command* cmd = commandNamed(line[from]);
    if (!cmd) continue;
    auto taken = argumentsTaken(*cmd, line, from + 1, validFrom);
    if (!taken) continue;
    takenAt[from] = *taken;
    validFrom[from] = validFrom[from + 1 + *taken];
  }
  ParsedLine parsed;
  for (std::size_t i = 0; i < n; i += 1 + takenAt[i]) {
    const Command* cmd = commandNamed(line[i]);
    if (!cmd) {
      parsed.error = "unknown command " + line[i];
    } else if (!validFrom[i] && line.size() - i - 1 < cmd->minArgs) {
      parsed.error = std::string(cmd->name) + " needs " + std::to_string(cmd->minArgs) + " argument(s)";
    }
    if (!parsed.error.empty()) {
      parsed.calls.clear();
      return parsed;
    }
    parsed.calls.push_back({cmd, line.subspan(i + 1, takenAt[i])});
  }
  return parsed;
}

} // namespace c1541
