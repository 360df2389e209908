#include "models.h"

#include <array>

namespace vdrive {

const DriveModel *findModel(const std::string &name)
{
    static const std::array<DriveModel, 6> models = {{
        {"1540", false, false, "CBM DOS V2.6 1540"},
        {"1541", false, false, "CBM DOS V2.6 1541"},
        {"1541-II", false, false, "CBM DOS V2.6 1541"},
        {"1570", true, false, "CBM DOS V3.0 1570"},
        {"1571", true, false, "CBM DOS V3.0 1571"},
        {"1581", false, true, "COPYRIGHT CBM DOS V10 1581"},
    }};
    for (const auto &m : models)
        if (name == m.name)
            return &m;
    return nullptr;
}

}  // namespace vdrive
