// The properties every "key = value" settings file of ours keeps, for a
// parse function returning { settings, problems }: a line that is reported
// as a problem changes nothing (the default is kept), and the settings of a
// file are those of its good lines alone.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace fuzzsupport {

template <typename Parse, typename Same>
void checkKeyValueFile(const std::string& text, Parse parse, Same same) {
  const auto whole = parse(text);
  const auto defaults = parse(std::string());
  if (!defaults.problems.empty()) std::abort();
  std::istringstream in(text);
  std::string line, good;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    const auto alone = parse(line);
    if (alone.problems.size() > 1) std::abort(); // one report a line at most
    if (!alone.problems.empty()) {
      if (!same(alone.settings, defaults.settings)) std::abort(); // a bad line sets nothing
      good += "\n";  // keeps the line numbers
    } else {
      good += line + "\n";
    }
  }
  if (whole.problems.size() > lines) std::abort();
  const auto goodOnly = parse(good);
  if (!goodOnly.problems.empty() || !same(goodOnly.settings, whole.settings)) std::abort();
}

} // namespace fuzzsupport
