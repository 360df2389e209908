#pragma once
// The command interpreter that runs the program's generated scripts in place
// of the Windows one. It understands what the scripts use and nothing more:
// "@", ECHO in its forms, pause, rename, del, copy, mem, the redirections
// ">", "1>", "2>", and programs. Nothing is expanded; "&", "|", "^", "%" and
// "<" are ordinary characters, so a name such as "x&del *.d64" stays one
// literal argument.

#include <string>
#include <string_view>

namespace df::interp {

// Where a command's output goes.
struct Streams {
    int out = 1;
    int err = 2;
};

class Interpreter {
public:
    // `echo`: whether command lines are echoed before they run (scripts start
    // with echo on; "/c" commands are never echoed).
    explicit Interpreter(bool echo) : echo_(echo) {}

    // Runs one line in the ANSI code page. Returns the exit code of the
    // command (0 for built-ins that succeeded).
    int runLine(std::string_view line);
    // Runs every line of a script, each to its end; exit codes never stop it.
    void runScript(std::string_view bytes);

private:
    int dispatch(std::string_view command, Streams streams);
    int echo(std::string_view rest, Streams streams);
    int runProgram(std::string_view command, Streams streams);

    bool echo_;
};

} // namespace df::interp
