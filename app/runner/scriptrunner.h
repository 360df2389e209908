#pragma once
// The script runner: every disk operation writes "doit.bat" into the tools
// folder, starts it through the command interpreter, waits for it by one of
// six means, and reads the files the tools left behind.
//
//   df::Script s;
//   s.add("cbmcopy -r 8 \"NAME\"").holdTail(df::HoldLine::MainWindow, console)
//    .complete(df::Completion::Marker);
//   s.write();                                  // doit.bat in the current folder
//   df::startScript(df::kScriptName, console.mode());
//   df::waitForMarker(100);
//
// All waits sleep and read the clock through df::runnerHooks(), so tests can
// replace the pauses while the tick counts stay as they are.

#include "model/filehelpers.h"

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QTime>
#include <functional>
#include <optional>

namespace df {

// Files of the runner, all in the tools folder.
inline const QString kScriptName = QStringLiteral("doit.bat");
inline const QString kMarkerProgram = QStringLiteral("DiskferryFlag.com");
inline const QString kFlagFile = QStringLiteral("flag.tmp");
inline const QString kAbortFile = QStringLiteral("abort.tmp");

// ---------------------------------------------------------------- the script

// How the script tells the program that it has reached its end.
enum class Completion {
    None,    // no completion line: wait for script release
    Marker,  // "DiskferryFlag.com"
    Flag,    // "mem > flag.tmp"
};

// The two spellings of the hold line.
enum class HoldLine {
    MainWindow,       // "ECHO. [ Diskferry ist im Haltemodus / Diskferry is on hold ]"
    SecondaryWindow,  // "ECHO.[ Diskferry ist im Haltemodus / Diskferry is on hold ]"
};

enum class Window { Hidden, Shown };

// The two console options ("Zeige CMD", "Halte CMD offen").
struct ConsoleOptions {
    int showMode = 0;        // ConsoleShowMode: 0 hidden, 1 shown
    bool holdOpen = false;   // CheckBoxHalteCMD checked
    Window mode() const { return showMode == 1 ? Window::Shown : Window::Hidden; }
    // "pause" in a hidden console could never be answered, so hold mode
    // takes effect only while the console is shown.
    bool pauses() const { return holdOpen && showMode == 1; }
};

QString holdLineText(HoldLine variant);
QString completionLine(Completion kind);   // empty for None

class Script {
public:
    Script() = default;
    explicit Script(const QStringList& commands) { add(commands); }

    Script& add(const QString& line);
    Script& add(const QStringList& lines);
    // "@ECHO OFF", three "ECHO.", the hold line, and "pause" when it takes effect.
    Script& holdTail(HoldLine variant, const ConsoleOptions& console);
    // The tail without its "@ECHO OFF", for scripts that place it themselves.
    Script& holdLines(HoldLine variant, const ConsoleOptions& console);
    // Appends the completion line (nothing for None).
    Script& complete(Completion kind);

    const QStringList& lines() const { return lines_; }
    // Lines each followed by CR LF, in the Windows ANSI code page.
    QByteArray bytes() const;
    // Writes the script, replacing an older one. `path` is relative to the
    // current folder (the tools folder) or absolute. When the new script
    // cannot be written the older one is removed too.
    bool write(const QString& path = kScriptName) const;

private:
    QStringList lines_;
};

// ------------------------------------------------------------------ starting

// Shell "open" of the script (bare name or ScriptPath). The interpreter holds
// the script from before this returns until it ends. False when it could not
// start (the operations do not check; the waits then run into their bounds).
bool startScript(const QString& scriptPath = kScriptName, Window window = Window::Hidden);
// Runs the interpreter directly, always hidden, with a parameter text of the
// form "/c <command> > <output file>" (one leading blank allowed).
bool runHidden(const QString& parameterText);
// Shell "open" of a program or command with a parameter text.
bool shellOpen(const QString& file, const QString& parameters, Window window);

// ------------------------------------------------------------------- process

int findProcess(const QString& name);   // pid of the last match, 0 when none
void killProcess(int pid);
// Kills every instance of `name`; bounded, false when some survived.
bool killAll(const QString& name);

// --------------------------------------------------------------------- hooks

struct RunnerHooks {
    std::function<void(int ms)> sleep;             // default: a real sleep
    std::function<void()> processMessages;         // default: QCoreApplication::processEvents
    std::function<QTime()> now;                    // default: QTime::currentTime
};
// The hooks in use (defaults filled in).
RunnerHooks& runnerHooks();
// Replaces the hooks for its lifetime (missing members keep the defaults).
class ScopedRunnerHooks {
public:
    explicit ScopedRunnerHooks(RunnerHooks hooks);
    ~ScopedRunnerHooks();
    ScopedRunnerHooks(const ScopedRunnerHooks&) = delete;
    ScopedRunnerHooks& operator=(const ScopedRunnerHooks&) = delete;
private:
    RunnerHooks saved_;
    bool savedOwnSleep_ = false;
};
void runnerSleep(int ms);
void runnerProcessMessages();
// One tick of a wait for the started process `pid`: at most `ms`, over as
// soon as the process ends. Hooks with a sleep of their own take over these
// ticks too: they are then that sleep of `ms`.
void runnerAwaitEnd(int pid, int ms);

// --------------------------------------------------------------------- waits

enum class WaitResult {
    Done,      // the end condition was met
    TimedOut,  // the bound ran out first; the caller reports it
};

// Generous bounds for the waits the program otherwise leaves open, in
// milliseconds of ticks.
inline constexpr int kReleaseBoundMs = 4 * 60 * 60 * 1000;   // long transfers, hold mode
inline constexpr int kMarkerBoundMs = 4 * 60 * 60 * 1000;
inline constexpr int kFlagBoundMs = 4 * 60 * 60 * 1000;
inline constexpr int kToolExitBoundMs = 30 * 60 * 1000;
inline constexpr int kDeleteRetryBoundMs = 60 * 1000;

// What the caller tells the user when a wait ran into its bound (caption
// "Error!"); empty when `language` is neither "us" nor "de".
QString waitTimedOutText(const QString& language);

// Called after every tick with the number of ticks so far (1, 2, ...).
using TickHook = std::function<void(int tick)>;

// 1. Script release: deletes the script every `tickMs` until that succeeds,
//    i.e. until the interpreter has ended. No window messages. A missing
//    script is Done at once.
WaitResult waitForRelease(int tickMs = 25, const QString& script = kScriptName,
                          int boundMs = kReleaseBoundMs);

// 2. Marker program: polls the process list every `tickMs` (messages
//    processed after each poll) until the marker exists, then kills every
//    instance of it.
WaitResult waitForMarker(int tickMs, const TickHook& onTick = {}, int boundMs = kMarkerBoundMs);

// 3. Flag file: polls for "flag.tmp" every `tickMs` (messages processed).
WaitResult waitForFlag(int tickMs, const TickHook& onTick = {}, int boundMs = kFlagBoundMs);

// 4. Tool exit: sleeps a tick, then goes on while a process of `toolName`
//    exists. Ends after one tick when the tool is not (yet or any more) running.
WaitResult waitForToolExit(const QString& toolName, int tickMs, int boundMs = kToolExitBoundMs);

// 4a. Command end: starts the interpreter hidden with `parameterText`
//     ("/c cbmctrl dir 8 > DIR.TXT"; one leading blank allowed), then ticks
//     of `tickMs` (the window's messages and `onTick` after each) until the
//     started interpreter has ended, so the output file it redirected into
//     is complete. A tick is cut short the moment the interpreter ends, so
//     the wait costs no more than the command. The one way the program runs
//     a tool and waits for it.
enum class RunResult {
    Done,         // the interpreter ran and ended
    NotStarted,   // it could not start: no output file was written
    TimedOut,     // it outlived `boundMs`
};
// "<command> > <file>": a line whose output the program reads.
QString redirected(const QString& command, const QString& outputFile);
// "<command> 2> <file>": the command's error output into a file.
QString errorsRedirected(const QString& command, const QString& errorFile);
// " /c <command> > <file>": runAndWait's parameter text for such a line.
QString hiddenParameters(const QString& command, const QString& outputFile);
RunResult runAndWait(const QString& parameterText, int tickMs, const TickHook& onTick = {},
                     int boundMs = kToolExitBoundMs);

// 6. Fixed pause: 500 ms, then one delete of the script without retry.
void fixedPause(const QString& script = kScriptName);

// ----------------------------------------------------- waits with the overlay

// What the overlay shows; the main window implements it.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setBarMaximum(int maximum) = 0;
    virtual void setBarPosition(int position) = 0;
    virtual void setTimeLine(const QString& line) = 0;
    // Said once when the tool takes far longer than expected (overdueHint).
    virtual void showHint(const QString& /*text*/) {}
};

// Past twice the estimate, and at least a minute, a tool may hang: the text
// that says so and that Cancel stops it, in the language ("us" or "de");
// nullopt before that time or in another language.
std::optional<QString> overdueHint(const QString& language, int expectedSeconds, int elapsed);

enum class OverlayEnd {
    Marker,        // the marker program appeared (then all instances are killed)
    Flag,          // "flag.tmp" exists
    ElapsedTime,   // the elapsed seconds exceed the expected ones (5.)
};

// Steps 2-4 of the overlay: ticks of 100 ms, the bar and the time line on
// every tick, the end test after every 10 ticks. `language` is "us" or "de"
// (any other value leaves the time line alone). ElapsedTime returns once the
// time is up; the caller then waits for script release. `boundMs` counts ticks.
WaitResult waitWithOverlay(OverlayEnd end, int expectedSeconds, const QString& language,
                           ProgressView& view, int boundMs = kMarkerBoundMs);

// ----------------------------------------------------------------- the clock

// Minutes and seconds of the time of day as minutes * 60 + seconds (0..3599).
int clockSeconds(const QTime& time);
int clockSeconds();   // now, through the hooks
// now - start, plus 3600 when negative (right for waits under an hour).
int elapsedSeconds(int start, int now);
int elapsedSeconds(int start);
// "00:02:15" for 135.
QString secondsText(int seconds);
// The overlay's time line in "us" or "de"; nothing for any other language.
std::optional<QString> timeLine(const QString& language, int expectedSeconds, int elapsed);
// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double value);

// --------------------------------------------------------------------- abort

// Leaves "abort.tmp" in the current folder (with the text "mem" would leave)
// and then starts the marker program, which ends a running wait for the
// marker at its next test.
void requestAbort();
bool abortRequested();   // "abort.tmp" exists

// ------------------------------------------------------------ retried delete
// Deletes if it exists, retrying every `intervalMs` until the delete
// succeeds (bounded). True when the file is gone.
bool deleteRetrying(const QString& name, int intervalMs);

} // namespace df
