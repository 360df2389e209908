// Builds the disk that sits in the virtual drive of a fresh program folder:
// a 1541 disk with a few small files of our own.
//   makedemodisk OUTPUT.d64
#include <cbmdisk/filesystem.h>

#include <iostream>
#include <string>

namespace {

// One tokenised BASIC line: 10 PRINT "text".
cbm::Bytes basicPrintProgram(const std::string &text)
{
    constexpr int kLoadAddress = 0x0801;
    constexpr std::uint8_t kPrintToken = 0x99;
    cbm::Bytes line = {10, 0, kPrintToken, ' ', '"'};
    const auto petscii = cbm::asciiToPetscii(text);
    line.insert(line.end(), petscii.begin(), petscii.end());
    line.push_back('"');
    line.push_back(0);
    const int next = kLoadAddress + 2 + int(line.size());
    cbm::Bytes program = {std::uint8_t(kLoadAddress & 0xFF), std::uint8_t(kLoadAddress >> 8), std::uint8_t(next & 0xFF),
                          std::uint8_t(next >> 8)};
    program.insert(program.end(), line.begin(), line.end());
    program.push_back(0);  // end of program
    program.push_back(0);
    return program;
}

cbm::Bytes counting(int count)
{
    cbm::Bytes data = {0x00, 0xC0};  // loads to $C000
    for (int i = 0; i < count; ++i)
        data.push_back(std::uint8_t(i));
    return data;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: makedemodisk OUTPUT.d64\n";
        return 1;
    }
    try {
        cbm::DiskImage disk(cbm::DiskFormat::D64);
        cbm::Filesystem::format(disk, cbm::asciiToPetscii("diskferry demo"), cbm::asciiToPetscii("df"));
        cbm::Filesystem fs(disk);
        fs.writeFile(cbm::asciiToPetscii("hello"), cbm::FileType::Prg, basicPrintProgram("HELLO FROM THE VIRTUAL DRIVE"));
        fs.writeFile(cbm::asciiToPetscii("counting bytes"), cbm::FileType::Prg, counting(1000));
        const std::string note = "THIS DISK LIES IN THE VIRTUAL DRIVE OF DISKFERRY.\r";
        fs.writeFile(cbm::asciiToPetscii("readme"), cbm::FileType::Seq, cbm::asciiToPetscii(note));
        disk.save(argv[1]);
    } catch (const std::exception &e) {
        std::cerr << "makedemodisk: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
