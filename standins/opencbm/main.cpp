// The program of one drive tool; the build names the tool (TOOL_NAME, TOOL_MAIN).
#include "tool.h"

int main(int argc, char **argv)
{
    return vdrive::runTool(TOOL_NAME, opencbm::TOOL_MAIN, argc, argv);
}
