// cbmcopy in the shapes of the OpenCBM build for Linux.
#pragma once

#include "tool.h"

namespace opencbm {

int cbmcopyLinux(ToolContext &tool);

}  // namespace opencbm
