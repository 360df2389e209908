// The drive models the virtual drive can be, and what sets them apart.
#pragma once

#include <string>

namespace vdrive {

struct DriveModel {
    const char *name;        // as "cbmctrl detect" prints it
    bool doubleSided;        // reads and writes D71 disks
    bool is1581;             // 3.5" drive: D81 disks only
    const char *dosVersion;  // the power-on status text
};

const DriveModel *findModel(const std::string &name);

}  // namespace vdrive
