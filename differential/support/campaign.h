// A bounded, repeatable run of mutated inputs: a fixed seed, a fixed number
// of cases, each case drawn from its own seed so that it can be run alone.
//
//   DISKFERRY_DIFFERENTIAL=<check>:<seed>:<case>   runs that one case and
//                                                  keeps its files
//   DISKFERRY_DIFFERENTIAL=<check>:<seed>          the check with another seed
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace diff {

// SplitMix64: the same numbers on every platform and library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (0 for n 0)
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::size_t>(high - low + 1))); }
  bool percent(int p) { return static_cast<int>(below(100)) < p; }
  std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }
  template <class T> const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

 private:
  std::uint64_t state_;
};

struct CaseId {
  std::string check;
  std::uint64_t seed = 0;
  int index = 0;
  std::uint64_t caseSeed() const { return seed * 0x100000001B3ull + static_cast<std::uint64_t>(index) * 0x9E3779B9ull + 1; }
  std::string text() const; // "lynx seed 1 case 37 (DISKFERRY_DIFFERENTIAL=lynx:1:37)"
};

// What one case came to.
struct Verdict {
  enum Kind { Agree, TheyRefuse, Intended, Fault } kind = Agree;
  std::string intendedRow; // the intended difference that explains it
  std::string what;        // for a fault: the difference found
};

// The cases of one check, with the environment's replay request applied.
class Campaign {
 public:
  Campaign(std::string check, std::uint64_t defaultSeed, int defaultCases);
  ~Campaign(); // the case folder goes, unless a replay or a fault wants a look at it
  const std::vector<CaseId>& cases() const { return cases_; }
  bool replaying() const { return replaying_; }
  // A folder for the case's files: kept on a replay or a fault.
  std::filesystem::path folder() const { return folder_; }

  void record(const CaseId& id, const Verdict& v, const std::filesystem::path& input);
  // One line per outcome and intended row; every fault with its case.
  std::string summary() const;
  int faults() const { return faults_; }

 private:
  std::string check_;
  std::vector<CaseId> cases_;
  bool replaying_ = false;
  std::filesystem::path folder_;
  std::map<std::string, int> counts_;
  std::vector<std::string> faultLines_;
  int faults_ = 0;
};

} // namespace diff
