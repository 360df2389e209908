// The converters, each run with its command-line arguments (without the
// program name). They print one line on success to `out`, their errors to
// `err`, and return 0 on success, 1 on failure.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace conv {

using Args = std::vector<std::string>;

// prg2bin <input> <output> [count]: cut `count` leading bytes (default 2,
// the load address). Input and output may be one file: it is read whole
// before anything is written. A failed cut writes nothing and removes
// nothing.
int prg2bin(const Args& args, std::ostream& out, std::ostream& err);

// t64toprg <archive>: the archive's first file as "temp.prg" in the
// current folder. An archive that is "temp.prg" itself is refused.
int t64toprg(const Args& args, std::ostream& out, std::ostream& err);

// prgtot64 <prg> <archive>: add the PRG to the archive (created when
// missing), named after the PRG file. A failure leaves an archive with
// files as it was and removes an archive without any (an untouched
// template), which would otherwise pass for the result. An archive that is
// the PRG itself is refused.
int prgtot64(const Args& args, std::ostream& out, std::ostream& err);

// prg2wav [-o <wav>] <prg>: a TurboTape 64 recording of the PRG; without
// -o the WAV goes beside the PRG. An output that is the PRG itself (device
// and inode, so also through a link) is refused.
int prg2wav(const Args& args, std::ostream& out, std::ostream& err);

// The name a tool's result goes to from t64toprg.
inline constexpr const char* kT64ToPrgResult = "temp.prg";

} // namespace conv
