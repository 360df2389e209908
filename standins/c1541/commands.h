// The commands of the image tool, by the word that starts them on the command line.
#pragma once

#include "session.h"

#include <span>
#include <string>
#include <string_view>

namespace c1541 {

using Args = std::span<const std::string>;

struct Command {
  std::string_view name;
  std::size_t minArgs;
  std::size_t maxArgs; // kAnyCount: all arguments up to the next command
  void (*run)(Session&, Args);
};
constexpr std::size_t kAnyCount = ~std::size_t{0};

// nullptr for a word that is no command.
const Command* commandNamed(std::string_view word);

} // namespace c1541
