// libFuzzer target for the settings file "diskferry.ini", which users edit by
// hand: the input is the file.
//
// Properties: the values read are always complete; written and read again
// they come back the same, with no line found wanting; the file written from
// them is written again byte for byte.
#include "model/settingsfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto read = df::settingsFromLines(df::settingsFileLines(bytes));
  if (df::settingsLines(read.values).size() != df::kSettingsLineCount) std::abort();
  const QByteArray written = df::encodeSettingsFile(read.values);
  const auto again = df::settingsFromLines(df::settingsFileLines(written));
  if (again.status != df::SettingsReadStatus::Ok || !again.fallbacks.empty()) std::abort();
  if (!(again.values == read.values)) std::abort();
  if (df::encodeSettingsFile(again.values) != written) std::abort();
  return 0;
}
