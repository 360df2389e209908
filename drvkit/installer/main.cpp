// drvkit: installs or removes the low-level floppy driver "trackio" with the
// help of the driver kit library beside it in the tools folder.
//   drvkit            install: copy the driver file, register the service, make
//                     it the floppy class's first lower filter, restart the
//                     floppy controllers, and report
//   drvkit /remove    take the filter out, remove the service and the driver file
//   drvkit /status    only report
// Exit code 0 on success, 1 on failure.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "installercalls.h"
#include "platform/winsvc/machine.h"
#include "platform/winsvc/statefiles.h"

namespace fs = std::filesystem;
using drvkit::installer::Library;

namespace {

constexpr const char* kDriverFileName = "trackio.sys";

fs::path programFolder()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

// Calls an export whose result 0 means success; reports anything else.
bool step(Library& library, const char* exportName, const char* doing)
{
    const std::string result = library.call(exportName).value_or("(no answer)");
    if (result == "0")
        return true;
    std::cout << doing << " failed (" << exportName << " answered " << result << ").\n";
    return false;
}

bool restart(Library& library)
{
    const std::string result = library.call("_RestartFDC").value_or("(no answer)");
    if (result == "0") {
        std::cout << "The floppy controllers were restarted.\n";
        return true;
    }
    if (result == "1") {
        std::cout << "Restart the computer so the change takes effect.\n";
        return true;
    }
    std::cout << "The floppy controllers could not be restarted (" << result << ").\n";
    return false;
}

// The library answers 0.0.0.0 while no driver file is in place.
std::string driverVersionText(Library& library)
{
    const std::string version = library.call("_GetDriverVersion").value_or("?");
    return version == "0.0.0.0" ? "not installed" : version;
}

void report(Library& library)
{
    std::cout << "Driver version: " << driverVersionText(library) << "\n"
              << "Floppy drives: " << library.call("_GetFloppyDriveCount").value_or("?")
              << " (on the floppy controller: " << library.call("_GetFdcDriveCount").value_or("?")
              << ", on USB: " << library.call("_GetUsbDriveCount").value_or("?") << ")\n";
    if (library.call("_IsDeletePending").value_or("0") == "1")
        std::cout << "The driver's service is marked for deletion; restart the computer.\n";
}

// The driver file the installer ships, copied into the system folder's drivers.
bool copyDriverFile(const fs::path& payload, const platform::winsvc::Machine& machine)
{
    const auto bytes = platform::winsvc::readWholeFile(payload);
    if (!bytes) {
        std::cout << "The driver file " << payload.string() << " is missing.\n";
        return false;
    }
    const fs::path target = machine.driverFile("trackio");
    if (platform::winsvc::makeFolders(target.parent_path()) != platform::winsvc::kSuccess
        || platform::winsvc::replaceFile(target, *bytes) != platform::winsvc::kSuccess) {
        std::cout << "The driver file could not be copied to " << target.string() << ".\n";
        return false;
    }
    return true;
}

bool removeDriverFile(const platform::winsvc::Machine& machine)
{
    std::error_code error;
    fs::remove(machine.driverFile("trackio"), error);
    if (error) {
        std::cout << "The driver file could not be removed: " << error.message() << ".\n";
        return false;
    }
    return true;
}

int install(Library& library, const fs::path& folder, const platform::winsvc::Machine& machine)
{
    if (!copyDriverFile(folder / "pcfdd" / kDriverFileName, machine)
        || !step(library, "_InstallDriver", "Registering the driver")
        || !step(library, "_AddFilter", "Adding the floppy filter") || !restart(library))
        return 1;
    std::cout << "The driver is installed.\n";
    report(library);
    return 0;
}

int remove(Library& library, const platform::winsvc::Machine& machine)
{
    if (!step(library, "_RemoveFilter", "Removing the floppy filter")
        || !step(library, "_RemoveDriver", "Removing the driver") || !restart(library)
        || !removeDriverFile(machine))
        return 1;
    std::cout << "The driver is removed.\n";
    report(library);
    return 0;
}

int usage()
{
    std::cout << "Usage: drvkit            install the floppy driver\n"
                 "       drvkit /remove    remove it\n"
                 "       drvkit /status    show the driver and the floppy drives\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    enum class Mode { Install, Remove, Status } mode = Mode::Install;
    if (argc > 2)
        return usage();
    if (argc == 2) {
        const std::string_view arg = argv[1];
        if (arg == "/remove")
            mode = Mode::Remove;
        else if (arg == "/status")
            mode = Mode::Status;
        else
            return usage();
    }

    const fs::path folder = programFolder();
    Library library(folder / drvkit::kLibraryFileName);
    if (!library.loaded()) {
        std::cout << "The driver kit cannot be loaded: " << library.failure() << "\n";
        return 1;
    }
    const auto machine = platform::winsvc::Machine::current();
    int result = 0;
    switch (mode) {
    case Mode::Install: result = install(library, folder, machine); break;
    case Mode::Remove: result = remove(library, machine); break;
    case Mode::Status: report(library); break;
    }
    library.call("_Unload");
    std::cout.flush();
    return result;
}
