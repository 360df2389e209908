#include "commandform.h"

#include "interpreter.h"
#include "messages.h"

#include "platform/codepage.h"

#include <cstdio>
#include <string>

namespace df::interp {

int runCommandForm(std::string_view command)
{
    std::string missing;
    const auto ansi = df::platform::toAnsiExactly(command, &missing);
    if (!ansi) {
        const std::string text = std::string(msg::kNotInCodePage) + "\"" + missing + "\"\r\n";
        std::fputs(text.c_str(), stderr);
        return 1;
    }
    Interpreter interpreter(false);
    return interpreter.runLine(*ansi);
}

} // namespace df::interp
