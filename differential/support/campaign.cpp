#include "campaign.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace diff {

namespace fs = std::filesystem;

std::string CaseId::text() const {
  std::ostringstream out;
  out << check << " seed " << seed << " case " << index << " (DISKFERRY_DIFFERENTIAL=" << check << ':' << seed << ':'
      << index << ')';
  return out.str();
}

Campaign::Campaign(std::string check, std::uint64_t defaultSeed, int defaultCases) : check_(std::move(check)) {
  std::uint64_t seed = defaultSeed;
  std::optional<int> only;
  if (const char* request = std::getenv("DISKFERRY_DIFFERENTIAL")) {
    std::istringstream in(request);
    std::string name, seedText, caseText;
    std::getline(in, name, ':');
    std::getline(in, seedText, ':');
    std::getline(in, caseText);
    if (name == check_ && !seedText.empty()) {
      seed = std::stoull(seedText);
      if (!caseText.empty()) only = std::stoi(caseText);
    }
  }
  replaying_ = only.has_value();
  if (only)
    cases_.push_back({check_, seed, *only});
  else
    for (int i = 0; i < defaultCases; ++i) cases_.push_back({check_, seed, i});
  folder_ = fs::temp_directory_path() / ("diskferry-differential-" + std::to_string(::getpid())) / check_;
  fs::remove_all(folder_);
  fs::create_directories(folder_);
}

Campaign::~Campaign() {
  if (replaying_ || faults_ > 0) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
  fs::remove(folder_.parent_path(), ec);
}

void Campaign::record(const CaseId& id, const Verdict& v, const fs::path& input) {
  switch (v.kind) {
  case Verdict::Agree: ++counts_["both read it alike"]; break;
  case Verdict::TheyRefuse: ++counts_["cbmconvert refuses it"]; break;
  case Verdict::Intended: ++counts_["intended: " + v.intendedRow]; break;
  case Verdict::Fault: {
    ++faults_;
    // The input stays for a look at it, beside the line that replays it.
    const fs::path kept = fs::temp_directory_path() / "diskferry-differential-faults" /
                          (id.check + "-" + std::to_string(id.seed) + "-" + std::to_string(id.index) + input.extension().string());
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    fs::copy_file(input, kept, fs::copy_options::overwrite_existing, ec);
    faultLines_.push_back(id.text() + ": " + v.what + "\n    input kept as " + kept.string());
    break;
  }
  }
}

std::string Campaign::summary() const {
  std::ostringstream out;
  out << check_ << ": " << cases_.size() << " cases\n";
  for (const auto& [what, n] : counts_) out << "  " << n << "  " << what << '\n';
  for (const auto& line : faultLines_) out << "  FAULT " << line << '\n';
  return out.str();
}

} // namespace diff
