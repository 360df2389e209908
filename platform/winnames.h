#pragma once
// The one place for Windows spellings. The program and its scripts speak in
// Windows terms (backslash paths, "cbmctrl.exe", "DiskferryFlag.com", the ANSI
// code page); everything that maps those onto Linux lives here.

#include <string>
#include <string_view>
#include <vector>

namespace df::platform {

// Suffixes a Windows program name may carry; a Linux program has none.
inline constexpr std::string_view kExecutableSuffixes[] = {".com", ".exe"};
// Suffixes of command scripts, run through the command interpreter.
inline constexpr std::string_view kScriptSuffixes[] = {".bat", ".cmd"};

// The name of our command interpreter program in the tools folder, and the
// names under which the Windows program may ask for it ("CMD", "cmd.exe").
inline constexpr std::string_view kInterpreterProgram = "dfcmd";
bool isInterpreterName(std::string_view name);
// Commands built into the interpreter that the program may open by name ("mem").
bool isInterpreterBuiltin(std::string_view name);

// Letter case ignored for ASCII letters, as Windows file names compare.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

// "name.exe" / "name.com" -> "name"; other names unchanged.
std::string withoutExecutableSuffix(std::string_view name);
// The file names under which a program named `name` may exist, in lookup
// order: as given, with each executable suffix, and without its suffix.
std::vector<std::string> executableCandidates(std::string_view name);
bool isScriptName(std::string_view name);

// The texts a process name is matched against: the text itself and, when it
// carries a Windows executable suffix, the bare name ("cbmctrl.exe" also finds
// a Linux program "cbmctrl").
std::vector<std::string> processNameNeedles(std::string_view name);

// Backslashes become slashes: "..\bin\doit.bat" -> "../bin/doit.bat".
std::string nativePath(std::string_view windowsPath);
// Joins a folder and a name with the Linux separator.
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace df::platform
