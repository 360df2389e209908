#pragma once
// Every text the interpreter prints, in one place. They follow the wording
// users know from the Windows command interpreter; line ends are CR LF.

#include <string_view>

namespace df::interp::msg {

inline constexpr std::string_view kFileNotFound = "The system cannot find the file specified.\r\n";
inline constexpr std::string_view kPathNotFound = "The system cannot find the path specified.\r\n";
inline constexpr std::string_view kDuplicate = "A duplicate file name exists, or the file cannot be found.\r\n";
inline constexpr std::string_view kSyntax = "The syntax of the command is incorrect.\r\n";
inline constexpr std::string_view kInUse = "The process cannot access the file because it is being used by another process.\r\n";
inline constexpr std::string_view kAccessDenied = "Access is denied.\r\n";
inline constexpr std::string_view kCouldNotFind = "Could Not Find ";          // + path
inline constexpr std::string_view kNoneCopied = "        0 file(s) copied.\r\n";
inline constexpr std::string_view kOneCopied = "        1 file(s) copied.\r\n";
inline constexpr std::string_view kPause = "Press any key to continue . . . ";
inline constexpr std::string_view kEchoOn = "ECHO is on.\r\n";
inline constexpr std::string_view kEchoOff = "ECHO is off.\r\n";
inline constexpr std::string_view kNotRecognised = "' is not recognized as an internal or external command,\r\n"
                                                   "operable program or batch file.\r\n";   // after "'" + name
// + the character in double quotes and CR LF
inline constexpr std::string_view kNotInCodePage = "The command was not run: the code page has no character ";
inline constexpr std::string_view kCannotExecute = "The system cannot execute the specified program.\r\n";
inline constexpr std::string_view kMemReport = "\r\n"
                                               "    655360 bytes total conventional memory\r\n"
                                               "    655360 bytes available to MS-DOS\r\n"
                                               "    633024 largest executable program size\r\n";

} // namespace df::interp::msg
