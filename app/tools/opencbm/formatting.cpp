#include "tools/opencbm/formatting.h"

#include "runner/scriptrunner.h"
#include "tools/drivetools/dialect.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace df::opencbm {

namespace {

constexpr int kMaxRetries = 9;
constexpr int kIdLength = 2;
constexpr int kFirstTrackLine = 3;
constexpr int kResultColumn = 55;   // counting from 1
constexpr int kGapColumn = 7;

struct Option {
    bool FormatChoices::*chosen;
    const char* text;
};

// The command line's order and the overlay line's order differ.
constexpr Option kLineOptions[] = {{&FormatChoices::extended, " --extended "},
                                   {&FormatChoices::original, " --original "},
                                   {&FormatChoices::clear, " --clear "},
                                   {&FormatChoices::verify, " --verify "},
                                   {&FormatChoices::noBump, " --no-bump "}};

// A character in a 1-based column, or a blank past the end of the line.
QString columns(const QString& line, int column, int count)
{
    return line.mid(column - 1, count);
}

// A DOS status line that reports an error: "20, ..." and above, except the
// drive's power-on message (73).
bool reportsDosError(const QString& line)
{
    static const QRegularExpression status(QStringLiteral("^(\\d\\d), [^,]*,\\d\\d,\\d\\d\\s*$"));
    const auto match = status.match(line);
    if (!match.hasMatch())
        return false;
    const int code = match.captured(1).toInt();
    return code >= 20 && code != 73;
}

}   // namespace

QString formatLine(const FormatChoices& choices, const QString& driveNumber, bool consoleHidden)
{
    QString line = QStringLiteral("cbmforng");
    for (const Option& option : kLineOptions)
        if (choices.*(option.chosen))
            line += QLatin1String(option.text);
    if (choices.retries > 0)
        line += QStringLiteral(" --retries ") + QString::number(choices.retries);
    // The Linux cbmforng tells the drive's status only when asked (a write
    // protection, no disk, a failed verify), and would read a disk name
    // starting with "-" as options.
    if (drivetools::speaksLinux())
        line += QStringLiteral(" --status --");
    // A blank ID is the drive's "00"; the Linux cbmforng refuses any ID that
    // is not two characters and formats nothing, so it is told so.
    const QString id = choices.id.isEmpty() && drivetools::speaksLinux() ? QStringLiteral("00") : choices.id;
    line += QLatin1Char(' ') + driveNumber + QStringLiteral(" \"") + choices.name + QStringLiteral("\",") + id;
    if (consoleHidden)
        line += QStringLiteral(" > temp.log 2> guckstdu.txt");
    return line;
}

QString formatStatusLine(const QString& driveNumber)
{
    return QStringLiteral("cbmctrl status ") + driveNumber + QStringLiteral(" 2> status.tmp");
}

QString formatOptionsText(const FormatChoices& choices)
{
    QString text = QStringLiteral("OpenCBM ");
    if (choices.noBump)
        text += QStringLiteral(" --no-bump");
    if (choices.retries > 0)
        text += QStringLiteral(" --retries") + QString::number(choices.retries);
    if (choices.extended)
        text += QStringLiteral(" --extended");
    if (choices.clear)
        text += QStringLiteral(" --clear");
    if (choices.verify)
        text += QStringLiteral(" --verify");
    if (choices.original)
        text += QStringLiteral(" --original");
    return text;
}

int formatSeconds(const FormatChoices& choices)
{
    int seconds = choices.clear ? 28 : 17;
    if (choices.verify)
        seconds = seconds > 17 ? 31 : 24;
    if (choices.extended)
        seconds = roundHalfEven(seconds * 1.125);
    if (choices.noBump)
        seconds -= 2;
    return seconds;
}

int retryCount(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value < 0)
        return 0;
    return std::min(value, kMaxRetries);
}

QString filterDiskId(const QString& typed)
{
    QString id;
    for (const QChar c : typed) {
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('>') || c == QLatin1Char('\\')
            || c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        id += c;
    }
    return id.left(kIdLength);
}

// The Linux cbmforng's table: a header of three lines, then one row per
// attempt ("   5 |   1 |  21 |...|   OK    |300.00|"): a track that failed
// its verify and then passed has two rows, and the last one counts.
bool isAttemptTable(const QStringList& log)
{
    return !log.isEmpty() && log.first().startsWith(QLatin1String("Track|Retry|"));
}

bool attemptTableFailed(const QStringList& log, int tracks)
{
    std::map<int, QString> lastRow;
    for (qsizetype i = kFirstTrackLine; i < log.size(); ++i) {
        bool number = false;
        const int track = log[i].section(QLatin1Char('|'), 0, 0).trimmed().toInt(&number);
        if (number)
            lastRow[track] = log[i];
    }
    for (int track = 1; track <= tracks; ++track) {
        const auto row = lastRow.find(track);
        if (row == lastRow.end())
            return true;
        if (columns(row->second, kResultColumn, 2) != QLatin1String("OK")
            && columns(row->second, kResultColumn, 3) != QLatin1String("./."))
            return true;
    }
    return false;
}

bool formatLogFailed(const QStringList& log, int tracks)
{
    if (isAttemptTable(log))
        return attemptTableFailed(log, tracks) || std::any_of(log.begin(), log.end(), reportsDosError);
    int line = kFirstTrackLine;
    int results = kFirstTrackLine;
    for (int track = 0; track < tracks; ++track) {
        const QString text = line < log.size() ? log.at(line) : QString();
        if (columns(text, kResultColumn, 3) == QLatin1String("./."))
            ++results;
        if (columns(text, kResultColumn, 2) == QLatin1String("OK"))
            ++results;
        line += columns(text, kGapColumn, 5) == QString(5, QLatin1Char(' ')) ? 1 : 2;
    }
    const bool error = std::any_of(log.begin(), log.end(), reportsDosError);
    bool failed = line > results;
    // A log one result short whose second track line carries "1" in column 10
    // has always counted as a success; it still does, unless the tool itself
    // reported an error.
    if (failed && line - 1 == results && log.size() > 4 && columns(log.at(4), 10, 1) == QLatin1String("1"))
        failed = false;
    return failed || error;
}

}   // namespace df::opencbm
