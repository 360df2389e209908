// libFuzzer target for the simulated PC floppy drive's settings file
// ("pcfdd.ini"), which users and tests edit by hand.
//
// Properties: a line reported as a problem changes nothing (the default is
// kept); the file's settings are those of its good lines alone.
#include "platform/trackio/settings.h"

#include "../../../utils/fuzzsupport/keyvalue.h"

namespace {

namespace tio = platform::trackio;

bool same(const tio::PcfddSettings& a, const tio::PcfddSettings& b) {
  return a.backend == b.backend && a.driver == b.driver && a.driverVersion == b.driverVersion &&
         a.restartNeeded == b.restartNeeded && a.drive == b.drive && a.disk == b.disk &&
         a.writeProtect == b.writeProtect && a.badSectors == b.badSectors && a.seekErrors == b.seekErrors &&
         a.timeFactor == b.timeFactor && a.shortImage == b.shortImage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::checkKeyValueFile(std::string(reinterpret_cast<const char*>(data), size), tio::parseSettings, same);
  return 0;
}
