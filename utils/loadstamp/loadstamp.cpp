#include "loadstamp.h"

#include "loadaddress.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace loadstamp {
namespace {

constexpr int exitWritten = 0;
constexpr int exitNothingWritten = 1;

constexpr const char* usageText = "usage : loadstamp [infile] [outfile] [loadadress in (hexa)decimal]";
constexpr const char* badAddressText = "startadress not valid";

enum class ReadResult { Ok, Missing, Unreadable };

// The whole input, of any length.
ReadResult readWholeFile(const std::string& path, std::vector<char>& bytes)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return ReadResult::Missing;
    char chunk[16384];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // A folder opens fine but fails on the first read.
    const bool failed = std::ferror(in);
    std::fclose(in);
    return failed ? ReadResult::Unreadable : ReadResult::Ok;
}

bool writePrg(const std::string& path, std::uint16_t loadAddress, const std::vector<char>& data)
{
    std::ofstream prg(path, std::ios::binary | std::ios::trunc);
    if (!prg.is_open())
        return false;
    const char header[2] = {static_cast<char>(loadAddress & 0xFF), static_cast<char>(loadAddress >> 8)};
    prg.write(header, sizeof header);
    prg.write(data.data(), static_cast<std::streamsize>(data.size()));
    prg.close();
    if (prg.fail()) {
        // A cut-off PRG must not be taken for a good one by whoever reads it next.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored))
            std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

} // namespace

int run(std::span<const std::string> args, std::ostream& out)
{
    if (args.size() != 3) {
        out << usageText;
        return exitNothingWritten;
    }
    const std::string& inPath = args[0];
    const std::string& outPath = args[1];

    const std::optional<std::uint16_t> loadAddress = parseLoadAddress(args[2]);
    if (!loadAddress) {
        out << badAddressText;
        return exitNothingWritten;
    }

    std::vector<char> data;
    switch (readWholeFile(inPath, data)) {
    case ReadResult::Missing:
        out << "Can't find " << inPath << ", aborting.";
        return exitNothingWritten;
    case ReadResult::Unreadable:
        out << "Can't read " << inPath << ", aborting.";
        return exitNothingWritten;
    case ReadResult::Ok:
        break;
    }

    if (!writePrg(outPath, *loadAddress, data)) {
        out << "Can't write " << outPath << ", aborting.";
        return exitNothingWritten;
    }
    return exitWritten;
}

} // namespace loadstamp
