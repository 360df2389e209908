// The OpenCBM drive tools, each a function over the virtual drive.
#pragma once

#include "toolcontext.h"

namespace opencbm {

using vdrive::ToolContext;
using vdrive::parseDevice;
using vdrive::inWorkFolder;

int cbmctrlMain(ToolContext &tool);
int cbmcopyMain(ToolContext &tool);
int d64copyMain(ToolContext &tool);
int cbmforngMain(ToolContext &tool);
int cbmformatMain(ToolContext &tool);
int instcbmMain(ToolContext &tool);

}  // namespace opencbm
