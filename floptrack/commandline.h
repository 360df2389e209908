// The program's command line: split by its own rules, then read argument by
// argument into what to do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace floptrack {

enum class Mode { None, Read, Write, Verify };

struct Request {
    Mode mode = Mode::None;
    std::optional<unsigned> drive;     // A: is 0
    std::optional<std::string> image;
    bool noFormat = false;             // "/n"
    bool verify = false;               // "/v"
    bool operator==(const Request &) const = default;
};

inline constexpr std::size_t kMaxArguments = 127;

// The program name, then the arguments: blanks and tabs separate them; one
// that starts with a double quote runs to the next double quote, both dropped.
// There are no escapes. At most kMaxArguments arguments follow the name.
std::vector<std::string> splitCommandLine(std::string_view line);

// The line a program started with these arguments would have been given: an
// argument holding a blank or tab, or an empty one, in double quotes.
std::string commandLineOf(const std::vector<std::string> &argv);

// The arguments after the program name, read: the run they ask for, or the
// usage text with one line that names what is wrong (empty when nothing was
// given at all).
struct Parsed {
    std::optional<Request> request;
    std::string problem;
};
Parsed readArguments(const std::vector<std::string> &args);

// The arguments after the program name; nullopt when they ask for the usage text.
std::optional<Request> parseArguments(const std::vector<std::string> &args);

}  // namespace floptrack
