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
    std::string problem;    // the first option that was not understood

    int lastTrack() const { return limitTo40 && endTrack > 40 ? 40 : endTrack; }
};

NibOptions parseNibOptions(const std::vector<std::string> &args);

}  // namespace nibtools
