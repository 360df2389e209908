#include "c1541.h"
#include "commands.h"

namespace c1541 {

namespace {

void printBanner(Session& s) {
  static const char* const kLines[] = {
      "C1541 disk image tool (cbmdisk) 1.0",
      "Images: d64 (35/40 tracks), d71, d81, g64, x64, d80, d82",
      "Names as listed: a-z unshifted, A-Z shifted, {xx} any other byte.",
      "Patterns (? one character, * the rest) only where no file has the name.",
      "",
      "Commands: -list [pattern]  -info  -map  -read name [file]  -write file [name[,type]]",
      "          -delete name... (to the end)  -rename old new  -name \"name,id\"",
      "          -format \"name,id\" type file  -copy name... (to the last @9:) @9:",
      "",
  };
  for (const char* line : kLines) s.out << line << '\n';
  for (int unit = 8; unit <= 11; ++unit) {
    std::string path = unit <= 9 ? s.path(unit) : std::string();
    s.out << "Unit " << unit << ": " << (path.empty() ? "(no image)" : path) << '\n';
  }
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

  const Args line(args.data() + i, args.size() - i);
  const auto parsed = parseCommands(line);
  if (!parsed.error.empty()) {
    err << "c1541: " << parsed.error << " (nothing was run)\n";
    return 1;
  }
  for (const auto& call : parsed.calls) {
    try {
      call.command->run(s, call.args);
    } catch (const std::exception& e) {
      err << "c1541: " << call.command->name << ": " << e.what() << '\n';
      return 1;
    }
  }
  return 0;
}

} // namespace c1541
