// libFuzzer target for the virtual drive's settings file ("drive.ini"),
// which users edit by hand and the settings window changes key by key.
//
// Input: byte 0 picks a key that withSetting() then sets to the text after
// the first newline of the rest; the text before it is the file.
//
// Properties: a line reported as a problem changes nothing; the file's
// settings are those of its good lines; after withSetting() the key reads as
// its value does on its own line and every other setting stays as it was.
#include "settings.h"

#include "../../../utils/fuzzsupport/keyvalue.h"

#include <cstdlib>

namespace {

bool same(const vdrive::DriveSettings& a, const vdrive::DriveSettings& b) {
  return a.model == b.model && a.device == b.device && a.parallel == b.parallel && a.connected == b.connected &&
         a.disk == b.disk && a.writeProtect == b.writeProtect && a.driverInstalled == b.driverInstalled &&
         a.port == b.port && a.timeFactor == b.timeFactor && a.readErrorTracks == b.readErrorTracks &&
         a.hangingTools == b.hangingTools && a.shapes == b.shapes;
}

const char* const kKeys[] = {"model", "device", "parallel", "connected", "disk", "write_protect",
                             "driver_installed", "port", "time_factor", "read_errors", "hang", "shapes"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto cut = rest.find('\n');
  const std::string text = rest.substr(0, cut == std::string::npos ? rest.size() : cut);
  fuzzsupport::checkKeyValueFile(rest, vdrive::parseSettings, same);

  if (cut == std::string::npos) return 0;
  std::string value = rest.substr(cut + 1);
  if (value.find_first_of("\r\n#") != std::string::npos) return 0; // one value, on one line
  const std::string key = kKeys[data[0] % std::size(kKeys)];
  const auto alone = vdrive::parseSettings(key + " = " + value);
  if (!alone.problems.empty()) return 0;
  const auto before = vdrive::parseSettings(text);
  const auto after = vdrive::parseSettings(vdrive::withSetting(text, key, value));
  if (after.problems.size() > before.problems.size()) std::abort();
  const auto again = vdrive::parseSettings(text + "\n" + key + " = " + value);
  if (!same(after.settings, again.settings)) std::abort();
  return 0;
}
