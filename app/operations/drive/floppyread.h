#pragma once
// Reading the whole disk in the drive into a new image: d64copy into a D64 or
// D71 image, or nibread into a NIB file and nibconv into a G64 or D64 image.
// The result is the left working copy "temp.d64" whatever its format. No
// window is needed: the progress goes to a ProgressView; the caller asks
// the questions, shows the messages and lists the new image.

#include "operations/drive/transferlog.h"
#include "runner/scriptrunner.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace df::floppyread {

enum class Tool { OpenCbm, Nibtools };
enum class Format { D64, D71, G64 };

struct Choice {
    Tool tool = Tool::OpenCbm;
    Format format = Format::D64;
    bool fortyTracks = false;   // d64copy's "1 - 40"
};

// What the choice dialog's radios show.
struct DialogState {
    bool nibtools = false;
    bool d71 = false;   // OpenCBM target D71
    bool fortyTracks = false;
    bool g64 = true;   // nibtools target G64
};

// True for the double-sided drives (the model begins with "157").
bool isDoubleSided(const QString& driveType);
// The read the dialog's state asks for on this drive: both sides only with
// OpenCBM on a double-sided drive (a D71 radio left checked otherwise reads
// one side); no track range for a D71.
Choice choiceFrom(const DialogState& state, const QString& driveType);

// The blocks of the floppy listing: the files' blocks plus the free ones,
// counting only lines that begin with a number. Nothing when the blocks-free
// line does not (no disk, or no listing).
std::optional<int> blockSum(const QStringList& listLines, const QString& blocksFreeLine);
// A disk with more blocks than this is double-sided.
inline constexpr int kSingleSidedBlocks = 1000;
// True when `choice` makes an image of side 1 of a double-sided disk (nibtools
// read one side only, as does a D64): side 2 would not be in it.
bool readsOneSideOfTwo(const Choice& choice, const QString& driveType, std::optional<int> diskBlocks);

struct Request {
    QString toolsFolder;
    Choice choice;
    QString transferMode;   // "--transfer=..."
    QString warpOption;     // "--warp" or "--no-warp"
    QString driveNumber;    // as the program keeps it: " 8"
    QString nibOptions;     // from the nibtools options window, with its leading blank
    ConsoleOptions console;
    int serialD64Seconds = 0;
    int boundMs = kMarkerBoundMs;
};

// The script, line by line.
QStringList scriptLines(const Request& request);
// Expected seconds for the overlay: S scaled by the mode and image size,
// rounded halves to even; a 40-track D64 once more by 1.1. Nibtools and
// unknown modes: 0.
int expectedSeconds(const QString& transferMode, const Choice& choice, int serialD64Seconds);
// The overlay's option line.
QString transferOptions(const Request& request, const QString& language);
// "d64", "d71" or "g64".
QString imageType(const Choice& choice);

enum class Result {
    Read,      // "temp.d64" holds the new image
    Failed,    // no image; the previous working copy is back in place
    Aborted,   // the user stopped it; tools ended, previous working copy back
};

struct Outcome {
    Result result = Result::Failed;
    // The judged logs (console hidden only); the log lines stay for the viewer.
    std::optional<transferlog::Check> check;
    // Not read, and the working copy of the image loaded before is back.
    bool previousRestored = false;
    // Why the read could not start or end (working files in use, no end).
    QString problem;
};

// Runs the read in the tools folder and waits for it with the overlay. The
// previous working copy waits beside as "temp_keep.d64" and is deleted only
// once a new image is there. The current folder is restored in every case.
Outcome readDisk(const Request& request, const QString& language, ProgressView& view);

}   // namespace df::floppyread
