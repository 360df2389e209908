#pragma once
// The block map of a pane's working copy, read in the tools folder (the
// caller's operation frame makes it current). The image tool maps the image
// without writing it; the map is kept until the pane's listing or its working
// copy changes, so it is made once per listing.

#include "model/diskmap.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace df::diskmapjob {

enum class Pane { Left, Right };

// The working copy of the pane: "temp.d64" or "temp_re.d64".
QString workingCopy(Pane pane);

// What a map was made from: the pane's list lines and the working copy as it
// stood. A map stays valid while its stamp is equal to the current one.
struct Stamp {
    QStringList listLines;
    qint64 size = -1;
    QDateTime modified;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
// Of the working copy in the current folder.
Stamp stampOf(Pane pane, const QStringList& listLines);

struct Request {
    Pane pane = Pane::Left;
    int tickMs = 25;
    int readAttempts = 200;   // the output may appear a moment after the tool ends
};

struct Outcome {
    std::optional<DiskMap> map;   // nothing when the tool could not map the image
};

// Runs the image tool's map command on the pane's working copy and reads its
// output; an old output is deleted before the run and the new one after reading.
Outcome run(const Request& request);

// One map per pane, made again only when the stamp changed.
class MapCache {
public:
    // The kept map when `stamp` equals the one it was made from; else runs
    // `request` and keeps its map (a failed run keeps nothing).
    std::optional<DiskMap> get(const Request& request, const Stamp& stamp);
    int runs() const { return runs_; }

private:
    struct Kept {
        Stamp stamp;
        DiskMap map;
    };
    std::optional<Kept> kept_[2];
    int runs_ = 0;
};

} // namespace df::diskmapjob
