// The option letters nibread and nibwrite take ("-D8 -S3 -E35 -h ...").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nibtools {

struct NibOptions {
    int device = 8;         // -D
    int startTrack = 1;     // -S
    int endTrack = 41;      // -E
    int skewMs = 0;         // -s
    bool trackAlignment = false;  // -t
    int gapMatch = 7;       // -G
    bool halfTracks = false;      // -h
    bool limitTo40 = false;       // -l
    int retries = 10;       // -e
    bool unformat = false;  // -u (nibwrite)
    std::string alignment;  // -a: w, g, 0, s, a
    std::string protection; // -p: x, g, r, v
    std::vector<std::string> flags;  // the switches without a value, as given
    std::vector<std::string> files;
    bool version = false;
    bool portTestOnly = false;  // Linux nibread "-t": test the port, read nothing
    bool interactive = false;   // Linux nibread "-I": waits for a key first
    std::string problem;    // the first option that was not understood

    int lastTrack() const { return limitTo40 && endTrack > 40 ? 40 : endTrack; }
};

NibOptions parseNibOptions(const std::vector<std::string> &args);

// The letters of the nibtools builds for Linux: nibread knows no skew ("-s"
// is ignored) and no "-l", its "-t" tests the port and "-I" waits for a key;
// nibwrite's skew is "-T" and it takes no "-s". `problem` names the first
// letter the tool does not know; it then prints its usage.
enum class NibTool { Read, Write };
NibOptions parseLinuxNibOptions(const std::vector<std::string> &args, NibTool tool);

}  // namespace nibtools
