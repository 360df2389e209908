// The nibtools option string and the rules of its number fields.
#include "tools/nibtools/niboptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace df::nibtools;

// Each case starts from default Options, changes only what it names, and expects the exact string
// for device " 8", so the order of the flags is part of what is checked.
TEST(NibOptionString, FlagsInTheToolsOrderForEachMode)
{
    using Change = std::function<void(Options&)>;
    struct Case {
        const char* title;
        Mode mode;
        Change change;
        const char* expected;
    } const cases[] = {
        {"defaults, reading", Mode::Read, [](Options&) {}, " -D8"},
        {"defaults, writing", Mode::Write, [](Options&) {}, " -D8"},
        {"reading: start 3, end 35, skew 5, halftracks, retries 20", Mode::Read,
         [](Options& o) {
             // Start and end track show up as -S3 and -E35 ahead of skew, half tracks and retries.
             o.startTrack = 3;
             o.endTrack = 35;
             o.skew = 5;
             o.halfTracks = true;
             o.retries = 20;
         },
         " -D8 -S3 -E35 -s5 -h -e20"},
        {"writing: longest gap, Rapidlok", Mode::Write,
         [](Options& o) {
             o.advanced = true;
             o.alignment = 2;
             o.protection = 3;
         },
         " -D8 -ag -pr"},
        {"every reading flag", Mode::Read,
         [](Options& o) {
             // Advanced in read mode is what lets the pattern through as -G9, and retries of 0 is
             // still written, as -e0.
             o.trackAlignment = o.interactive = o.defaultDensities = o.halfTracks = o.limitTo40 = true;
             o.readingKiller = o.trackMatching = o.advanced = true;
             o.pattern = 9;
             o.retries = 0;
         },
         " -D8 -t -G9 -i -d -h -l -k -e0 -m"},
        {"every writing flag", Mode::Write,
         [](Options& o) {
             o.trackAlignment = o.disableBadGcr = o.noCapacityAdjustments = o.reduceSyncs = true;
             o.reduceGaps = o.reduceBadGcr = o.advanced = true;
             o.pattern = 1;
             o.alignment = 5;
             o.protection = 4;
         },
         " -D8 -t -G1 -f -c -r -g -0 -aa -pv"},
        {"limit to 40 tracks with end track 40: no -l", Mode::Read,
         [](Options& o) {
             // With end track 40 the -E40 already limits the read, so limitTo40 adds no -l of its
             // own.
             o.limitTo40 = true;
             o.endTrack = 40;
         },
         " -D8 -E40"},
        // A choice left over from the other direction is not passed on.
        {"reading ignores the nibwrite boxes and lists", Mode::Read,
         [](Options& o) {
             // Write-only boxes and lists set while reading give no flag, so a choice kept from a
             // write never leaks into nibread.
             o.disableBadGcr = o.reduceGaps = o.advanced = true;
             o.alignment = 2;
             o.protection = 1;
         },
         " -D8"},
        {"writing ignores the nibread boxes and retries", Mode::Write,
         [](Options& o) {
             o.halfTracks = o.limitTo40 = o.interactive = o.trackMatching = true;
             o.retries = 3;
         },
         " -D8"},
        {"the gap pattern only while it is offered (reading without advanced)", Mode::Read,
         [](Options& o) { o.pattern = 12; }, " -D8"},
        {"the lists only with advanced settings", Mode::Write,
         [](Options& o) {
             o.alignment = 2;
             o.protection = 3;
         },
         " -D8"},
        {"unformat disk adds no flag", Mode::Write, [](Options& o) { o.unformatDisk = true; }, " -D8"},
        {"numbers out of range are clamped", Mode::Read,
         [](Options& o) {
             // Start -4 and end 99 clamp to their bounds and then add no -S or -E, while skew 70
             // and retries 1000 clamp to 25 and are written as -s25 and -e25.
             o.startTrack = -4;
             o.endTrack = 99;
             o.skew = 70;
             o.retries = 1000;
         },
         " -D8 -s25 -e25"},
        {"list items out of range add nothing", Mode::Write,
         [](Options& o) {
             o.advanced = true;
             // Alignment 9 and protection -1 fall outside their lists, so neither adds a letter.
             o.alignment = 9;
             o.protection = -1;
         },
         " -D8"},
        {"no mode: only the flags of both tools", Mode::None,
         [](Options& o) {
             // With no mode, only flags shared by both tools stay: -S2 survives, the read-only
             // halfTracks and write-only disableBadGcr do not.
             o.startTrack = 2;
             o.halfTracks = o.disableBadGcr = true;
         },
         " -D8 -S2"},
    };
    for (const Case& c : cases) {
        // A fresh Options for each case keeps one case's changes out of the next.
        Options options;
        c.change(options);
        EXPECT_EQ(optionString(QStringLiteral(" 8"), c.mode, options), QString::fromLatin1(c.expected)) << c.title;
    }
}

TEST(NibOptionString, DeviceNumberWithoutBlanks)
{
    // Blanks around the device number are dropped: " 9" gives -D9, and a two-digit "10" gives
    // -D10.
    EXPECT_EQ(optionString(QStringLiteral(" 9"), Mode::Read, {}), QStringLiteral(" -D9"));
    EXPECT_EQ(optionString(QStringLiteral("10"), Mode::Write, {}), QStringLiteral(" -D10"));
    // Even with no device the string keeps its leading blank, so callers can append it straight
    // after the tool name.
    EXPECT_TRUE(optionString(QString(), Mode::Read, {}).startsWith(QLatin1Char(' ')));
}

// Ranges read off the cases: start and end 1 to 41, skew 0 to 25, pattern 1 to 25, retries 0 to
// 25; empty text gives 1 for start and pattern, 41 for end, 0 for skew and retries.
TEST(NibOptionFields, EmptyLowAndHighValuesAsTheFieldSays)
{
    struct Case {
        Field field;
        const char* text;
        int value;
    } const cases[] = {
        {Field::StartTrack, "", 1},
        {Field::StartTrack, "0", 1},
        {Field::StartTrack, "42", 41},
        {Field::StartTrack, "17", 17},
        {Field::EndTrack, "", 41},
        {Field::EndTrack, "0", 1},
        {Field::EndTrack, "99", 41},
        {Field::EndTrack, "40", 40},
        {Field::Skew, "", 0},
        {Field::Skew, "26", 25},
        {Field::Skew, "0", 0},
        {Field::Pattern, "", 1},
        {Field::Pattern, "0", 1},
        {Field::Pattern, "30", 25},
        {Field::Retries, "", 0},
        {Field::Retries, "99", 25},
        {Field::Retries, "10", 10},
        // pasted or set text: only the digits count, no overflow
        {Field::EndTrack, "abc", 41},
        {Field::Skew, " 5 ", 5},
        {Field::Retries, "0012", 12},
        {Field::StartTrack, "99999999999999999999", 41},
        {Field::Retries, "-3", 3},
    };
    // Only digits are read, so "-3" gives 3, " 5 " gives 5, and a twenty-digit number clamps to 41
    // instead of overflowing.
    for (const Case& c : cases)
        EXPECT_EQ(clampedValue(c.field, QString::fromLatin1(c.text)), c.value) << int(c.field) << " '" << c.text << "'";
}

TEST(NibOptionModes, ReadAndWriteWordsOnly)
{
    EXPECT_EQ(modeOf(QStringLiteral("read")), Mode::Read);
    EXPECT_EQ(modeOf(QStringLiteral("write")), Mode::Write);
    // The match is exact and case-sensitive: "Read" and an empty string both give Mode::None.
    EXPECT_EQ(modeOf(QStringLiteral("Read")), Mode::None);
    EXPECT_EQ(modeOf(QString()), Mode::None);
}

// A box whose flag the option string leaves out is not offered: the Linux
// builds are never asked for interactive mode, nor nibread for alignment.
TEST(NibOptionOffers, WhatTheToolsAreNeverAskedForIsNotOffered)
{
    using df::drivetools::Dialect;
    // Interactive is offered only for a classic read; track alignment is offered in every mode and
    // dialect except a Linux read.
    struct Case { Mode mode; Dialect dialect; bool interactive, trackAlignment, readBoxes; } const cases[] = {
        {Mode::Read, Dialect::Classic, true, true, true},
        {Mode::Read, Dialect::Linux, false, false, true},
        {Mode::Write, Dialect::Classic, false, true, false},
        {Mode::Write, Dialect::Linux, false, true, false},
    };
    for (const Case& c : cases) {
        const Offered offered = offeredIn(c.mode, false, c.dialect);
        SCOPED_TRACE(std::to_string(int(c.mode)) + " " + std::to_string(int(c.dialect)));
        EXPECT_EQ(offered.interactive, c.interactive);
        EXPECT_EQ(offered.trackAlignment, c.trackAlignment);
        EXPECT_EQ(offered.readBoxes, c.readBoxes);
        // What is offered reaches the option string; what is not, never does.
        Options all;
        // Both flags are asked for at once, so the check on the next lines proves the string drops
        // interactive exactly where it is not offered.
        all.interactive = all.trackAlignment = true;
        const QString line = optionString(QStringLiteral("8"), c.mode, all, c.dialect);
        // Either letter counts, because the classic and Linux builds would spell interactive
        // differently.
        const bool interactiveFlag = line.contains(QLatin1String(" -i")) || line.contains(QLatin1String(" -I"));
        EXPECT_EQ(interactiveFlag, c.interactive) << line.toStdString();
    }
}

}   // namespace
