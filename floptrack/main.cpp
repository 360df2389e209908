#include "commandline.h"
#include "floptrack.h"
#include "platform/trackio/trackio.h"

#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

namespace tio = platform::trackio;

namespace {

// The simulated machine's fault for the tests of floptrack's callers: a read
// that reported success leaves a short image.
void cutImageIfAsked(const std::vector<std::string> &args)
{
    const tio::PcfddSettings settings = tio::loadSettings(tio::pcfddFolder()).settings;
    if (settings.backend != tio::BackendKind::Simulated || !settings.shortImage)
        return;
    const auto request = floptrack::parseArguments(args);
    if (request && request->mode == floptrack::Mode::Read && request->image)
        (void)::truncate(request->image->c_str(), off_t(*settings.shortImage));
}

}  // namespace

int main(int argc, char **argv)
{
    // The system's error texts in the user's language.
    std::setlocale(LC_MESSAGES, "");
    // The arguments arrive split by the caller; each is taken as it stands,
    // blanks and quotes included.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto driver = tio::configuredBackend();
    const int code = floptrack::runArguments(args, *driver, std::cout);
    if (code == 0)
        cutImageIfAsked(args);
    return code;
}
