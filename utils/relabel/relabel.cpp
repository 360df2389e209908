/*
 * Renames one PRG file inside a 1541 disk image in place. run checks the arguments, reads the
 * whole image into memory and identifies its layout from its size. findPrgEntry then walks the
 * directory chain to the first matching closed PRG entry. Only the 16-byte field built by
 * nameField is written back, at that entry's offset. Every check before the write ends the run
 * with exit code 1 and leaves the image file untouched.
 */
#include "relabel.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace relabel {
namespace {

constexpr int directoryTrack = 18;
constexpr int firstDirectorySector = 1;
constexpr std::size_t entrySize = 32;
constexpr std::size_t entriesPerSector = 8;
constexpr std::size_t entryTypeOffset = 0x02;
constexpr std::size_t entryNameOffset = 0x05;
// For example, 0xC2, a locked PRG, masks to 0x82 and matches, while 0x02, an unclosed PRG, masks
// to 0x02 and does not.
constexpr std::uint8_t typeMask = 0x83;  // closed flag and file type, not the lock
constexpr std::uint8_t closedPrg = 0x82;
constexpr std::uint8_t namePadding = 0xA0;

constexpr int exitChanged = 0;
constexpr int exitFailed = 1;

// Only ASCII a to z are folded, so letters compare case-insensitively and every other byte must
// match exactly.
constexpr std::uint8_t upperCase(std::uint8_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Shared by the search and by nameField, so "_" means a blank in both the old and the new name.
constexpr std::uint8_t typedNameByte(char c)
{
    return c == '_' ? ' ' : static_cast<std::uint8_t>(c);
}

// This is a prefix match: "game" matches "GAMES", and an empty oldName matches every name. "games"
// fails on "GAME" because the fifth stored byte is the 0xA0 padding.
bool nameBeginsWith(const std::uint8_t* name, std::string_view oldName)
{
    if (oldName.size() > nameLength)
        return false;
    for (std::size_t i = 0; i < oldName.size(); ++i)
        if (upperCase(name[i]) != upperCase(typedNameByte(oldName[i])))
            return false;
    return true;
}

using FileHandle = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

FileHandle openFile(const std::string& path, const char* mode)
{
    return FileHandle(std::fopen(path.c_str(), mode), &std::fclose);
}

enum class ReadResult { Ok, CannotOpen, NoMemory };

// Reads the image, but never more than the largest image there is plus one byte: enough
// to tell the size, and safe against a device that never ends.
ReadResult readImage(const std::string& path, std::vector<std::uint8_t>& image)
{
    FileHandle file = openFile(path, "rb");
    if (!file)
        return ReadResult::CannotOpen;
    try {
        // The buffer is sized up front. A failed allocation becomes NoMemory instead of an
        // exception leaving run.
        image.resize(D64Layout::largestImageSize() + 1);
    } catch (const std::bad_alloc&) {
        return ReadResult::NoMemory;
    }
    // A file of the largest size plus one byte or longer yields exactly largest+1 bytes, a size
    // forImageSize never accepts. A path that opens but cannot be read also counts as CannotOpen.
    const std::size_t got = std::fread(image.data(), 1, image.size(), file.get());
    if (std::ferror(file.get()))
        return ReadResult::CannotOpen;
    // Shrinks the buffer to the bytes actually read, so image.size() is the file's real size up to
    // the cap.
    image.resize(got);
    return ReadResult::Ok;
}

// Changes nothing in the image but the name field, so a failing write cannot cost the
// rest of the disk.
bool writeNameField(const std::string& path, std::size_t offset, const std::array<std::uint8_t, nameLength>& field)
{
    // "r+b" opens for update without truncating, so every other byte of the image stays as it was.
    FileHandle file = openFile(path, "r+b");
    if (!file)
        return false;
    // The cast to long is enough because name offsets stay below the largest image size, 206114.
    if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    if (std::fwrite(field.data(), 1, field.size(), file.get()) != field.size())
        return false;
    // release hands the FILE to fclose here, so its result is checked, including buffered data
    // that failed to reach the file; the handle then has nothing left to close.
    return std::fclose(file.release()) == 0;
}

} // namespace

// Each directory sector must lie in this layout and must not have been visited; the visited check
// is what ends a looping chain. The link in the sector's first two bytes is followed only after
// all eight entries are scanned, so a match is returned even if the link after it is broken.
Search findPrgEntry(std::span<const std::uint8_t> image, const D64Layout& layout, std::string_view oldName)
{
    // One flag per 256-byte block of the image, indexed by sector offset / 256.
    std::vector<bool> visited(image.size() / sectorSize);
    int track = directoryTrack;
    int sector = firstDirectorySector;
    for (;;) {
        if (!layout.holds(track, sector))
            return {SearchOutcome::BrokenChain};
        const std::size_t sectorOffset = layout.offset(track, sector);
        if (visited[sectorOffset / sectorSize])
            return {SearchOutcome::BrokenChain};
        visited[sectorOffset / sectorSize] = true;

        const std::uint8_t* directorySector = image.data() + sectorOffset;
        for (std::size_t entry = 0; entry < entriesPerSector; ++entry) {
            const std::uint8_t* entryBytes = directorySector + entry * entrySize;
            // The first two bytes of slot 0 are the sector's link, which is why the type byte sits
            // at offset 2 and the name at offset 5 of each entry.
            if ((entryBytes[entryTypeOffset] & typeMask) == closedPrg &&
                nameBeginsWith(entryBytes + entryNameOffset, oldName))
                return {SearchOutcome::Found, sectorOffset + entry * entrySize + entryNameOffset};
        }

        track = directorySector[0];
        sector = directorySector[1];
        // Track 0 ends the chain; the sector byte is then not followed.
        if (track == 0)
            return {SearchOutcome::NotFound};
    }
}

// Copies at most 16 bytes. run has already refused longer names, so the cut never takes effect
// there.
std::array<std::uint8_t, nameLength> nameField(std::string_view newName)
{
    std::array<std::uint8_t, nameLength> field;
    field.fill(namePadding);
    for (std::size_t i = 0; i < newName.size() && i < nameLength; ++i)
        field[i] = typedNameByte(newName[i]);
    return field;
}

// The order of the checks decides the message. The new name's length is checked before the image
// is opened, so an overlong name is reported even for a missing image. Arguments after the third
// are ignored.
int run(std::span<const std::string> args, std::ostream& out)
{
    if (args.size() < 3) {
        out << "Usage: relabel <d64 image name> <old name> <new name>\n"
               "Use _ to represent spaces in the filename.\n";
        return exitFailed;
    }
    const std::string& imagePath = args[0];
    const std::string& oldName = args[1];
    const std::string& newName = args[2];

    if (newName.size() > nameLength) {
        out << "New name is longer than 16 characters.\n";
        return exitFailed;
    }

    std::vector<std::uint8_t> image;
    switch (readImage(imagePath, image)) {
    case ReadResult::CannotOpen:
        out << "Couldn't open d64 image.\n";
        return exitFailed;
    case ReadResult::NoMemory:
        out << "No memory for d64 image.\n";
        return exitFailed;
    case ReadResult::Ok:
        break;
    }

    const std::optional<D64Layout> layout = D64Layout::forImageSize(image.size());
    if (!layout) {
        out << "Unknown d64 image size.\n";
        return exitFailed;
    }

    const Search search = findPrgEntry(image, *layout, oldName);
    switch (search.outcome) {
    case SearchOutcome::NotFound:
        out << "File not found.\n";
        return exitFailed;
    case SearchOutcome::BrokenChain:
        out << "Directory chain broken.\n";
        return exitFailed;
    case SearchOutcome::Found:
        break;
    }

    // Like an image that cannot be opened for writing, a failed write shows only in the exit code.
    if (!writeNameField(imagePath, search.nameOffset, nameField(newName)))
        return exitFailed;
    // Printed only after the write and the close both succeeded.
    out << "File name changed.\n";
    return exitChanged;
}

} // namespace relabel
