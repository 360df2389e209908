#include "tools/opencbm/floppylisting.h"

#include <QRegularExpression>

#include <algorithm>

namespace df {
namespace {

// A file line up to its type; a name longer than the 16-character field
// (shown with {xx} codes) pushes the type further right and stays whole.
QString listLineOf(const QString& fileLine)
{
    constexpr int kOpenMarkAndType = 4;
    const qsizetype closingQuote = fileLine.lastIndexOf(QLatin1Char('"'));
    return fileLine.left(std::max<qsizetype>(kListLineWidth, closingQuote + 1 + kOpenMarkAndType));
}

// The Linux cbmctrl prints the header's reverse-on code as "." before the
// quoted disk name ('0 ."test disk       " ab 2a'); the pane shows the
// header as the drive lists it, without it.
QString headerOf(const QString& line)
{
    static const QRegularExpression reverseOn(QStringLiteral("^(\\d+ )\\.\""));
    const QRegularExpressionMatch match = reverseOn.match(line);
    if (!match.hasMatch())
        return line;
    return match.captured(1) + line.mid(match.capturedLength() - 1);
}

// The drive pads its lines with blanks; the Linux cbmctrl prints them.
QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' '))
        --end;
    return line.left(end);
}

} // namespace

FloppyListing parseFloppyListing(const QStringList& listing)
{
    FloppyListing result;
    if (listing.isEmpty())
        return result;
    result.diskName = headerOf(listing.first());
    if (listing.size() == 1) {
        result.kind = FloppyListing::Kind::NoDisk;
        return result;
    }
    result.kind = FloppyListing::Kind::Directory;
    result.blocksFree = withoutTrailingBlanks(listing.at(listing.size() - 2));
    // Without the status line, the blocks-free line and the header, the files remain.
    for (qsizetype i = 1; i < listing.size() - 2; ++i)
        result.lines << listLineOf(listing.at(i));
    return result;
}

PopupCbmState popupCbmState(bool listEmpty, const QString& selectedLine)
{
    if (listEmpty)
        return {};
    return {true, selectedLine.right(3) == QLatin1String("prg")};
}

} // namespace df
