#pragma once
// The options nibread and nibwrite take, as the options window collects them,
// and the option string a transfer puts into its command line.

#include "tools/drivetools/dialect.h"

#include <QString>

namespace df::nibtools {

// Which tool the options are for: nibread (reading a disk) or nibwrite.
enum class Mode { None, Read, Write };
// "read" or "write" as the transfer sets NibtoolsMode; any other text: None.
Mode modeOf(const QString& nibtoolsMode);

// The five number fields and their rules: what an empty field, a value of 0
// or less, and a value above the limit become.
enum class Field { StartTrack, EndTrack, Skew, Pattern, Retries };

struct FieldRule {
    int empty;      // an empty (or non-numeric) field
    int lowest;     // a value below this becomes this
    int highest;    // a value above this becomes this
    int standard;   // the default; no flag is passed for it
};
const FieldRule& ruleOf(Field field);

// The whole number a field's text stands for, within the field's range.
// Only the digits count; a text without digits is an empty field.
int clampedValue(Field field, const QString& text);
int clampedValue(Field field, int value);

// Index of the two lists of the advanced settings.
enum class Alignment { Default, UnformattedRun, LongestGap, Sector0, LongestSync, LongestByteRun };
enum class Protection { Default, VMax, Gma, Rapidlok, Vorpal };

struct Options {
    int startTrack = 1;
    int endTrack = 41;
    int skew = 0;
    int pattern = 7;
    int retries = 10;
    bool trackAlignment = false;
    bool advanced = false;   // unlocks the gap pattern and the two lists

    // nibwrite
    bool disableBadGcr = false;
    bool noCapacityAdjustments = false;
    bool reduceSyncs = false;
    bool reduceGaps = false;
    bool reduceBadGcr = false;
    int alignment = 0;           // Alignment
    int protection = 0;          // Protection
    bool unformatDisk = false;   // no flag: the write runs "nibwrite -u" first

    // nibread
    bool interactive = false;
    bool defaultDensities = false;
    bool halfTracks = false;
    bool limitTo40 = false;
    bool readingKiller = false;
    bool trackMatching = false;
};

// Which controls a mode offers. A control that is not offered adds no flag,
// whatever it was left at.
struct Offered {
    bool pattern = false;
    bool writeBoxes = false;   // the five nibwrite boxes and "unformat disk"
    bool lists = false;
    bool readBoxes = false;   // densities, halftracks, 40 tracks, killer, matching
    bool interactive = false;
    bool trackAlignment = true;
    bool retries = false;
};
// What the Linux builds are never asked for (see below) is not offered there.
Offered offeredIn(Mode mode, bool advanced, drivetools::Dialect dialect);
// The same for the tools in use now.
Offered offeredIn(Mode mode, bool advanced);

// " -D<n>" and the flags the options ask for, each with a leading blank, in
// the tools' order. `driveNumber` is taken without its blanks.
//
// The Linux builds spell five of them otherwise: skew is nibwrite's "-T"
// (nibread has none), track matching "-V", "-l" does not exist (an end track
// of 40 says it), and nibread's "-t" would run the port test instead of
// reading, so a read asks for no track alignment there. Their interactive
// mode ("-I") waits for a key after every disk and only a break ends it:
// no script of ours may wait so, and it is never asked for.
QString optionString(const QString& driveNumber, Mode mode, const Options& options, drivetools::Dialect dialect);
// The same for the tools in use now.
QString optionString(const QString& driveNumber, Mode mode, const Options& options);

}   // namespace df::nibtools
