/*
 * Reads a T64 archive's directory from its bytes to list the entry names, and builds the question
 * shown when an import would leave every entry but the first out. t64EntryNames checks the header,
 * decides how many slots to read, and passes each name byte through listed into the image tool's
 * spelling. leftOutEntriesText works on that list.
 */
#include "tools/converters/t64directory.h"

#include "model/bilingual.h"

#include <algorithm>

namespace df::converters {

namespace {

// The directory layout: a 64-byte header followed by 32-byte entries, each holding a 16-byte name
// at offset 16.
constexpr int kHeaderSize = 64;
constexpr int kEntrySize = 32;
constexpr int kNameAt = 16;
constexpr int kNameSize = 16;

const Bilingual kLeftOut{
    QStringLiteral("The archive %1 holds %2 files; only the first, \"%3\", is imported.\n\rLeft out: %4\n\r"
                   "Import \"%3\"?"),
    QStringLiteral("Das Archiv %1 enthält %2 Dateien; nur die erste, \"%3\", wird importiert.\n\rAusgelassen: %4\n\r"
                   "\"%3\" importieren?")};
const Bilingual kMore{QStringLiteral(" and %1 more"), QStringLiteral(" und %1 weitere")};

// Little-endian 16-bit read; the caller keeps at + 1 inside the array.
int le16(const QByteArray& bytes, int at) { return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8; }

// A name byte as the image tool lists it.
QString listed(quint8 c)
{
    // Letter case is swapped as the image tool lists it: 0x48 gives "h", 0xC8 gives "H", and 0x68
    // gives "H".
    if (c >= 0x41 && c <= 0x5A)
        return QString(QChar(c + 0x20));
    if (c >= 0xC1 && c <= 0xDA)
        return QString(QChar(c - 0x80));
    if (c >= 0x61 && c <= 0x7A)
        return QString(QChar(c - 0x20));
    if ((c >= 0x20 && c <= 0x40 && c != '"') || (c >= 0x5B && c <= 0x5F))
        return QString(QChar(c));
    // Any other byte, the quote included, becomes two lower-case hex digits: 0x22 gives "{22}" and
    // 0xA5 gives "{a5}".
    return QStringLiteral("{%1}").arg(c, 2, 16, QLatin1Char('0'));
}

} // namespace

QStringList t64EntryNames(const QByteArray& archive)
{
    // Anything shorter than a header or not starting with "C64" counts as no archive.
    if (archive.size() < kHeaderSize || !archive.startsWith("C64"))
        return {};
    // Some writers leave the directory size at 0 and count only the used entries.
    const int directorySize = le16(archive, 34);
    int entries = directorySize != 0 ? directorySize : le16(archive, 36);
    // Clamped to the slots the bytes can hold: a 200-byte archive allows (200 − 64) / 32 = 4.
    entries = std::min(entries, int((archive.size() - kHeaderSize) / kEntrySize));
    QStringList names;
    // The directory ends where the first file's data begins, as the archive
    // converter reads it: some writers give it more slots than they write.
    qint64 firstData = archive.size();
    // Each used slot lowers firstData to its data offset; for example, with data at 128, slot 1
    // ends at 128 and is read, but slot 2 would end at 160, so the loop stops there.
    for (int slot = 0; slot < entries && kHeaderSize + (slot + 1) * kEntrySize <= firstData; ++slot) {
        const int entry = kHeaderSize + slot * kEntrySize;
        if (archive.at(entry) == 0)
            continue;   // a free slot
        // The 32-bit data offset is built from two 16-bit halves at entry offsets 8 and 10.
        const qint64 offset = qint64(le16(archive, entry + 8)) | qint64(le16(archive, entry + 10)) << 16;
        firstData = std::min(firstData, offset);
        QByteArray field = archive.mid(entry + kNameAt, kNameSize);
        // Trailing blanks, 0xA0 bytes and zero bytes are padding and are dropped; the same bytes
        // inside the name stay.
        while (!field.isEmpty() && (quint8(field.back()) == 0x20 || quint8(field.back()) == 0xA0 || field.back() == 0))
            field.chop(1);
        QString name;
        for (const char c : field)
            name += listed(quint8(c));
        names << name;
    }
    return names;
}

QString leftOutEntriesText(const QString& archiveName, const QStringList& entryNames, const QString& language,
                           int shown)
{
    if (entryNames.size() < 2)
        return {};
    QStringList leftOut;
    // For example, with 25 names and shown = 20, names 2 to 21 are listed, followed by " and 4
    // more".
    for (const QString& name : entryNames.mid(1, shown))
        leftOut << QLatin1Char('"') + name + QLatin1Char('"');
    QString list = leftOut.join(QStringLiteral(", "));
    if (entryNames.size() - 1 > shown)
        list += inLanguage(language, kMore).arg(entryNames.size() - 1 - shown);
    // %1 is the archive, %2 the entry count, %3 the first name (used twice) and %4 the list.
    return inLanguage(language, kLeftOut)
        .arg(archiveName, QString::number(entryNames.size()), entryNames.first(), list);
}

} // namespace df::converters
