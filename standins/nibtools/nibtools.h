// The nibtools stand-ins: nibread and nibwrite work on the virtual drive's disk
// (they need the parallel cable), nibconv and g2d convert files.
#pragma once

#include "toolcontext.h"

namespace nibtools {

int nibreadMain(vdrive::ToolContext &tool);
int nibwriteMain(vdrive::ToolContext &tool);
int nibconvMain(vdrive::ToolContext &tool);
int g2dMain(vdrive::ToolContext &tool);

}  // namespace nibtools
