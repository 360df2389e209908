#include "runner/scriptrunner.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folderwatch.h"
#include "platform/process.h"
#include "runner/eventwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>

namespace pf = df::platform;

namespace df {

namespace {

std::string local(const QString& s) { return s.toStdString(); }

pf::WindowMode windowMode(Window w) { return w == Window::Shown ? pf::WindowMode::Shown : pf::WindowMode::Hidden; }

RunnerHooks withDefaults(RunnerHooks hooks)
{
    if (!hooks.sleep)
        hooks.sleep = [](int ms) { pf::sleepMs(ms); };
    if (!hooks.processMessages)
        hooks.processMessages = [] {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        };
    if (!hooks.now)
        hooks.now = [] { return QTime::currentTime(); };
    return hooks;
}

// Number of ticks of `tickMs` that fit into `boundMs` (at least one).
int tickBudget(int tickMs, int boundMs) { return std::max(1, boundMs / std::max(1, tickMs)); }

// True while hooks with a sleep of their own are in use.
bool& ownSleep()
{
    static bool own = false;
    return own;
}

// The interpreter (or console window) of the script started last: its end
// is the end of the script.
int& lastScriptPid()
{
    static int pid = 0;
    return pid;
}

qint64& fixedWaitNs()
{
    static qint64 ns = 0;
    return ns;
}

} // namespace

// ---------------------------------------------------------------- the script

QString holdLineText(HoldLine variant)
{
    static const QString text = QStringLiteral("[ Diskferry ist im Haltemodus / Diskferry is on hold ]");
    return variant == HoldLine::MainWindow ? QStringLiteral("ECHO. ") + text : QStringLiteral("ECHO.") + text;
}

QString completionLine(Completion kind)
{
    switch (kind) {
    case Completion::Marker: return kMarkerProgram;
    case Completion::Flag: return QStringLiteral("mem > ") + kFlagFile;
    case Completion::None: break;
    }
    return {};
}

Script& Script::add(const QString& line)
{
    lines_ << line;
    return *this;
}

Script& Script::add(const QStringList& lines)
{
    lines_ << lines;
    return *this;
}

Script& Script::holdTail(HoldLine variant, const ConsoleOptions& console)
{
    lines_ << QStringLiteral("@ECHO OFF");
    return holdLines(variant, console);
}

Script& Script::holdLines(HoldLine variant, const ConsoleOptions& console)
{
    for (int i = 0; i < 3; ++i)
        lines_ << QStringLiteral("ECHO.");
    lines_ << holdLineText(variant);
    if (console.pauses())
        lines_ << QStringLiteral("pause");
    return *this;
}

Script& Script::complete(Completion kind)
{
    if (kind != Completion::None)
        lines_ << completionLine(kind);
    return *this;
}

QByteArray Script::bytes() const
{
    QByteArray out;
    for (const auto& line : lines_)
        out += toAnsi(line) + "\r\n";
    return out;
}

bool Script::write(const QString& path) const
{
    const QByteArray data = bytes();
    if (pf::replaceFile(local(path), std::string(data.constData(), std::size_t(data.size()))))
        return true;
    // The script of an earlier run must not be started in this one's place:
    // without a script nothing starts, and the caller's wait sees no result.
    pf::deleteFile(local(path));
    return false;
}

// ------------------------------------------------------------------ starting

bool startScript(const QString& scriptPath, Window window)
{
    const pf::StartResult started = pf::startScript(local(scriptPath), windowMode(window));
    lastScriptPid() = started ? started.pid : 0;
    return bool(started);
}

bool runHidden(const QString& parameterText)
{
    return bool(pf::startInterpreter(local(parameterText), pf::WindowMode::Hidden));
}

bool shellOpen(const QString& file, const QString& parameters, Window window)
{
    return bool(pf::shellOpen(local(file), local(parameters), windowMode(window)));
}

// ------------------------------------------------------------------- process

int findProcess(const QString& name) { return pf::findProcess(local(name)); }
void killProcess(int pid) { pf::killProcess(pid); }
bool killAll(const QString& name) { return pf::killAll(local(name)); }

// --------------------------------------------------------------------- hooks

RunnerHooks& runnerHooks()
{
    static RunnerHooks hooks = withDefaults({});
    return hooks;
}

ScopedRunnerHooks::ScopedRunnerHooks(RunnerHooks hooks) : saved_(runnerHooks()), savedOwnSleep_(ownSleep())
{
    ownSleep() = bool(hooks.sleep);
    runnerHooks() = withDefaults(std::move(hooks));
}

ScopedRunnerHooks::~ScopedRunnerHooks()
{
    runnerHooks() = saved_;
    ownSleep() = savedOwnSleep_;
}

void runnerSleep(int ms)
{
    QElapsedTimer timer;
    timer.start();
    runnerHooks().sleep(ms);
    fixedWaitNs() += timer.nsecsElapsed();
}

qint64 fixedWaitedNs() { return fixedWaitNs(); }

bool runnerAwaitEvent(const QString& entry, bool scriptEnd, int ms)
{
    if (ownSleep()) {
        runnerSleep(ms);
        return false;
    }
    // A script that ended long ago would wake every tick at once.
    const int pid = scriptEnd && pf::processRunning(lastScriptPid()) ? lastScriptPid() : 0;
    if (entry.isEmpty() && pid == 0) {
        runnerSleep(ms);   // nothing to wake the tick
        return false;
    }
    return pf::awaitFolderEntry(local(currentFolder()), local(entry), pid, ms);
}

void settleAfterScript(int ms)
{
    if (ownSleep())
        runnerSleep(ms);
    else if (pf::processRunning(lastScriptPid()))
        pf::awaitProcessEnd(lastScriptPid(), ms);
}
void runnerProcessMessages() { runnerHooks().processMessages(); }
void runnerAwaitEnd(int pid, int ms)
{
    if (ownSleep())
        runnerSleep(ms);
    else
        pf::awaitProcessEnd(pid, ms);
}

// --------------------------------------------------------------------- waits

QString waitTimedOutText(const QString& language)
{
    if (language == QLatin1String("us"))
        return QStringLiteral("The external tool did not finish in time.\n\rThe operation was stopped.");
    if (language == QLatin1String("de"))
        return QStringLiteral("Das externe Programm wurde nicht rechtzeitig fertig.\n\rDer Vorgang wurde abgebrochen.");
    return {};
}

WaitResult waitForRelease(int tickMs, const QString& script, int boundMs)
{
    const int budget = tickBudget(tickMs, boundMs);
    for (int tick = 0; tick <= budget; ++tick) {
        if (!fileExists(script) || deleteFile(script))
            return WaitResult::Done;
        // The interpreter lets go of the script when it ends.
        runnerAwaitEvent(QString(), true, tickMs);
    }
    return WaitResult::TimedOut;
}

namespace {
// The watch is set up before the first look, so an entry that comes in
// between is not missed.
void watchBeforeLooking(const QString& entry)
{
    if (!ownSleep() && !entry.isEmpty())
        pf::awaitFolderEntry(local(currentFolder()), local(entry), 0, 0);
}

// Polls `ended` every tick (wait first, then messages, then the test). A
// tick ends early with the event the wait is for (an entry of the tools
// folder named `entry`, or the script's end).
template <typename Test>
WaitResult pollEvery(int tickMs, int boundMs, const TickHook& onTick, const QString& entry, bool scriptEnd,
                     Test ended)
{
    const int budget = tickBudget(tickMs, boundMs);
    watchBeforeLooking(entry);
    for (int tick = 1; tick <= budget; ++tick) {
        if (ended(false))
            return WaitResult::Done;
        const bool woken = runnerAwaitEvent(entry, scriptEnd, tickMs);
        runnerProcessMessages();
        if (onTick)
            onTick(tick);
        if (woken && ended(true))
            return WaitResult::Done;
    }
    return ended(false) ? WaitResult::Done : WaitResult::TimedOut;
}

bool markerSeen()
{
    if (findProcess(kMarkerProgram) == 0)
        return false;
    killAll(kMarkerProgram);
    return true;
}

// After the marker's file was opened, the process may take a moment to
// carry the marker's name: a few short looks before the wait goes on.
bool markerSeenSoon()
{
    for (int ms = 1; ms <= 256; ms *= 2) {
        if (markerSeen())
            return true;
        pf::sleepMs(ms);
    }
    return markerSeen();
}

bool markerTest(bool woken) { return woken ? markerSeenSoon() : markerSeen(); }
bool flagTest(bool) { return fileExists(kFlagFile); }
} // namespace

WaitResult waitForMarker(int tickMs, const TickHook& onTick, int boundMs)
{
    return pollEvery(tickMs, boundMs, onTick, kMarkerProgram, false, markerTest);
}

WaitResult waitForFlag(int tickMs, const TickHook& onTick, int boundMs)
{
    // The flag is the script's last line: its end leaves the flag too.
    return pollEvery(tickMs, boundMs, onTick, kFlagFile, true, flagTest);
}

WaitResult waitForToolExit(const QString& toolName, int tickMs, int boundMs)
{
    const int budget = tickBudget(tickMs, boundMs);
    for (int tick = 0; tick < budget; ++tick) {
        runnerSleep(tickMs);
        runnerProcessMessages();
        if (findProcess(toolName) == 0)
            return WaitResult::Done;
    }
    return WaitResult::TimedOut;
}

QString redirected(const QString& command, const QString& outputFile)
{
    return command + QStringLiteral(" > ") + outputFile;
}

QString errorsRedirected(const QString& command, const QString& errorFile)
{
    return command + QStringLiteral(" 2> ") + errorFile;
}

QString hiddenParameters(const QString& command, const QString& outputFile)
{
    return QStringLiteral(" /c ") + redirected(command, outputFile);
}

RunResult runAndWait(const QString& parameterText, int tickMs, const TickHook& onTick, int boundMs)
{
    const pf::StartResult started = pf::startInterpreter(local(parameterText), pf::WindowMode::Hidden);
    if (!started)
        return RunResult::NotStarted;
    const int budget = tickBudget(tickMs, boundMs);
    for (int tick = 1; tick <= budget; ++tick) {
        runnerAwaitEnd(started.pid, tickMs);
        runnerProcessMessages();
        if (onTick)
            onTick(tick);
        if (!pf::processRunning(started.pid))
            return RunResult::Done;
    }
    return RunResult::TimedOut;
}

void fixedPause(const QString& script)
{
    runnerSleep(500);
    deleteFile(script);
}

// ----------------------------------------------------- waits with the overlay

WaitResult waitWithOverlay(OverlayEnd end, int expectedSeconds, const QString& language,
                           ProgressView& view, int boundMs)
{
    constexpr int kTickMs = 100;
    constexpr int kTicksPerTest = 10;
    const int start = clockSeconds();
    view.setBarMaximum(expectedSeconds);
    int previousElapsed = 0;
    bool hinted = false;
    const int budget = tickBudget(kTickMs, boundMs);
    // The marker and the flag end the wait the moment they appear; the test
    // after every tenth tick stays for a marker started from elsewhere.
    const QString entry = end == OverlayEnd::Marker ? kMarkerProgram
                        : end == OverlayEnd::Flag   ? kFlagFile
                                                    : QString();
    watchBeforeLooking(entry);
    // What came before the watch was set up is looked for once.
    if (!ownSleep() && !entry.isEmpty() && (end == OverlayEnd::Marker ? markerSeen() : flagTest(false)))
        return WaitResult::Done;
    for (int tick = 1; tick <= budget; ++tick) {
        view.setBarPosition(std::min(previousElapsed, expectedSeconds));
        const bool woken = runnerAwaitEvent(entry, end == OverlayEnd::Flag, kTickMs);
        runnerProcessMessages();
        const int elapsed = elapsedSeconds(start);
        if (auto line = timeLine(language, expectedSeconds, elapsed))
            view.setTimeLine(*line);
        if (!hinted)
            if (const auto hint = overdueHint(language, expectedSeconds, elapsed)) {
                view.showHint(*hint);
                hinted = true;
            }
        previousElapsed = elapsed;
        if (!woken && tick % kTicksPerTest != 0)
            continue;
        const bool ended = end == OverlayEnd::Marker ? markerTest(woken)
                         : end == OverlayEnd::Flag   ? flagTest(woken)
                                                     : elapsed > expectedSeconds;
        if (ended)
            return WaitResult::Done;
    }
    return WaitResult::TimedOut;
}

// ----------------------------------------------------------------- the clock

int clockSeconds(const QTime& time) { return time.minute() * 60 + time.second(); }
int clockSeconds() { return clockSeconds(runnerHooks().now()); }

int elapsedSeconds(int start, int now)
{
    const int difference = now - start;
    return difference < 0 ? difference + 3600 : difference;
}

int elapsedSeconds(int start) { return elapsedSeconds(start, clockSeconds()); }

QString secondsText(int seconds)
{
    const int s = ((seconds % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> timeLine(const QString& language, int expectedSeconds, int elapsed)
{
    struct Shape { const char* language; const char* expected; const char* elapsed; };
    static constexpr Shape kShapes[] = {
        {"us", "Estimated time: ", "                  Elapsed time: "},
        {"de", "Angenommene Zeit: ", "         Verstrichene Zeit: "},
    };
    for (const auto& shape : kShapes)
        if (language == QLatin1String(shape.language))
            return QString::fromUtf8(shape.expected) + secondsText(expectedSeconds)
                 + QString::fromUtf8(shape.elapsed) + secondsText(elapsed);
    return std::nullopt;
}

std::optional<QString> overdueHint(const QString& language, int expectedSeconds, int elapsed)
{
    constexpr int kLeastSeconds = 60;
    if (elapsed <= std::max(2 * expectedSeconds, kLeastSeconds))
        return std::nullopt;
    struct Hint { const char* language; const char* text; };
    static constexpr Hint kHints[] = {
        {"us", "The tool has not finished yet. If it hangs, Cancel stops it."},
        {"de", "Das Programm ist noch nicht fertig. Hängt es, beendet Abbrechen es."},
    };
    for (const auto& hint : kHints)
        if (language == QLatin1String(hint.language))
            return QString::fromUtf8(hint.text);
    return std::nullopt;
}

int roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5)
        return int(down) + 1;
    if (fraction < 0.5)
        return int(down);
    return std::fmod(down, 2.0) == 0.0 ? int(down) : int(down) + 1;
}

// --------------------------------------------------------------------- abort

void requestAbort()
{
    // The file must be there before the marker ends the wait, so it is
    // written here rather than by a second process that might come late.
    writeAnsiLines(kAbortFile, {QString(), QStringLiteral("    655360 bytes total conventional memory")});
    // The marker has no window worth showing; hidden it ends the wait as well.
    shellOpen(kMarkerProgram, QString(), Window::Hidden);
}

bool abortRequested() { return fileExists(kAbortFile); }

// ------------------------------------------------------------ retried delete

bool deleteRetrying(const QString& name, int intervalMs)
{
    const int attempts = tickBudget(intervalMs, kDeleteRetryBoundMs);
    return bool(pf::deleteIfExistsRetrying(local(name), intervalMs, attempts,
                                           [](int ms) { runnerSleep(ms); }));
}

} // namespace df
