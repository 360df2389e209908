#include "tools/nibtools/niboptions.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace df::nibtools {
namespace {

const std::array<FieldRule, 5> kRules{{
    {1, 1, 41, 1},     // StartTrack
    {41, 1, 41, 41},   // EndTrack
    {0, 0, 25, 0},     // Skew
    {1, 1, 25, 7},     // Pattern
    {0, 0, 25, 10},    // Retries
}};

const std::array<const char*, 6> kAlignmentFlags{{"", " -aw", " -ag", " -a0", " -as", " -aa"}};
const std::array<const char*, 5> kProtectionFlags{{"", " -px", " -pg", " -pr", " -pv"}};

template <std::size_t N> QString listFlag(const std::array<const char*, N>& flags, int index)
{
    return index > 0 && index < int(N) ? QString::fromLatin1(flags[std::size_t(index)]) : QString();
}

QString numberFlag(const char* flag, Field field, int value)
{
    return value == ruleOf(field).standard ? QString() : QString::fromLatin1(flag) + QString::number(value);
}

}   // namespace

Mode modeOf(const QString& nibtoolsMode)
{
    if (nibtoolsMode == QLatin1String("read"))
        return Mode::Read;
    if (nibtoolsMode == QLatin1String("write"))
        return Mode::Write;
    return Mode::None;
}

const FieldRule& ruleOf(Field field)
{
    return kRules[std::size_t(field)];
}

int clampedValue(Field field, const QString& text)
{
    const FieldRule& rule = ruleOf(field);
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return rule.empty;
    if (digits.size() > 3)   // far above every limit, and no overflow
        return rule.highest;
    return clampedValue(field, digits.toInt());
}

int clampedValue(Field field, int value)
{
    const FieldRule& rule = ruleOf(field);
    if (value < rule.lowest)
        return rule.lowest;
    return value > rule.highest ? rule.highest : value;
}

Offered offeredIn(Mode mode, bool advanced, drivetools::Dialect dialect)
{
    const bool forLinux = dialect == drivetools::Dialect::Linux;
    Offered offered;
    offered.pattern = mode == Mode::Write || advanced;
    offered.writeBoxes = mode == Mode::Write;
    offered.lists = mode == Mode::Write && advanced;
    offered.readBoxes = mode == Mode::Read;
    offered.interactive = mode == Mode::Read && !forLinux;
    offered.trackAlignment = !(forLinux && mode == Mode::Read);
    offered.retries = mode == Mode::Read;
    return offered;
}

Offered offeredIn(Mode mode, bool advanced)
{
    return offeredIn(mode, advanced, drivetools::dialect());
}

QString optionString(const QString& driveNumber, Mode mode, const Options& options)
{
    return optionString(driveNumber, mode, options, drivetools::dialect());
}

QString optionString(const QString& driveNumber, Mode mode, const Options& o, drivetools::Dialect dialect)
{
    const bool forLinux = dialect == drivetools::Dialect::Linux;
    const bool reading = mode == Mode::Read;
    QString device = driveNumber;
    device.remove(QLatin1Char(' '));
    QString s = QStringLiteral(" -D") + device;

    const int start = clampedValue(Field::StartTrack, o.startTrack);
    const int end = clampedValue(Field::EndTrack, o.endTrack);
    s += numberFlag(" -S", Field::StartTrack, start);
    s += numberFlag(" -E", Field::EndTrack, end);
    if (!forLinux)
        s += numberFlag(" -s", Field::Skew, clampedValue(Field::Skew, o.skew));
    else if (!reading)
        s += numberFlag(" -T", Field::Skew, clampedValue(Field::Skew, o.skew));
    if (o.trackAlignment && !(forLinux && reading))
        s += QStringLiteral(" -t");

    const Offered offered = offeredIn(mode, o.advanced);
    if (offered.pattern)
        s += numberFlag(" -G", Field::Pattern, clampedValue(Field::Pattern, o.pattern));

    if (offered.writeBoxes) {
        const std::pair<bool, const char*> boxes[] = {{o.disableBadGcr, " -f"},
                                                      {o.noCapacityAdjustments, " -c"},
                                                      {o.reduceSyncs, " -r"},
                                                      {o.reduceGaps, " -g"},
                                                      {o.reduceBadGcr, " -0"}};
        for (const auto& [checked, flag] : boxes)
            if (checked)
                s += QString::fromLatin1(flag);
    }
    if (offered.lists)
        s += listFlag(kAlignmentFlags, o.alignment) + listFlag(kProtectionFlags, o.protection);

    if (offered.readBoxes) {
        const std::pair<bool, const char*> boxes[] = {{o.interactive && !forLinux, " -i"},
                                                      {o.defaultDensities, " -d"},
                                                      {o.halfTracks, " -h"},
                                                      {o.limitTo40 && end == 41, forLinux ? " -E40" : " -l"},
                                                      {o.readingKiller, " -k"}};
        for (const auto& [checked, flag] : boxes)
            if (checked)
                s += QString::fromLatin1(flag);
    }
    if (offered.retries)
        s += numberFlag(" -e", Field::Retries, clampedValue(Field::Retries, o.retries));
    if (offered.readBoxes && o.trackMatching)
        s += forLinux ? QStringLiteral(" -V") : QStringLiteral(" -m");
    return s;
}

}   // namespace df::nibtools
