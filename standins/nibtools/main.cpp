// The program of one nibtools stand-in; the build names it (TOOL_NAME, TOOL_MAIN).
#include "nibtools.h"

int main(int argc, char **argv)
{
    return vdrive::runTool(TOOL_NAME, nibtools::TOOL_MAIN, argc, argv);
}
