/*
 * Turns the bytes of a fuzzer input into a line file and a stop file, and packs two parts into
 * such an input. DataFilesFromInput takes the modes and the length from the first five bytes,
 * splits the rest in two and hands each piece to FileOfPart, which builds the file that its mode
 * asks for. InputFromParts writes the same layout, so a change to one must be made to the other.
 * No input is refused: a length that is too large is cut.
 */
#include "fuzz/data_input.h"

#include <algorithm>
#include <string>

#include "network/network.h"

namespace {

std::vector<std::uint8_t> FileOfPart(HeaderMode mode, std::span<const std::uint8_t> part, bool lineFile)
{
    std::vector<std::uint8_t> file;
    switch (mode) {
    case HeaderMode::Encoded: {
        const FileHeader header = EncodedHeader(lineFile);
        file.assign(header.bytes.begin(), header.bytes.end());
        file.insert(file.end(), part.begin(), part.end());
        break;
    }
    case HeaderMode::Stamped: {
        FileHeader header;
        // A part shorter than a header overwrites only its start; the other bytes keep what a new
        // FileHeader holds, and no records follow.
        const std::size_t taken = std::min(part.size(), header.bytes.size());
        std::copy_n(part.begin(), taken, header.bytes.begin());
        // Set after the copy, so that they replace whatever the part had in these places.
        header.SetMagic(lineFile ? kLineMagic : kStopMagic);
        header.SetFormatVersion(kFormatVersion);
        file.assign(header.bytes.begin(), header.bytes.end());
        file.insert(file.end(), part.begin() + static_cast<std::ptrdiff_t>(taken), part.end());
        break;
    }
    case HeaderMode::Raw: file.assign(part.begin(), part.end()); break;
    case HeaderMode::Short:
        // At most one byte less than a header, so even a long part never completes it.
        file.assign(part.begin(),
                    part.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(part.size(), kHeaderSize - 1)));
        break;
    }
    return file;
}

}  // namespace

FileHeader EncodedHeader(bool lineFile)
{
    NetworkHeader header;
    header.notes = "Rozk\xB3"
                   "ad wa\xBFny od 1 stycznia.\r\nLinie nocne w dni robocze.";
    // Byte strings: "\xBF\xB9" "danie" keeps the letters out of the escape.
    const char* descriptions[kMarkCount] = {"kurs do zajezdni",
                                            "kurs szkolny",
                                            "niskopod\xB3ogowy",
                                            "tylko w wakacje",
                                            "przez Os. Zielone",
                                            ("na \xBF\xB9"
                                             "danie"),
                                            "",
                                            "kurs z Dworca\nprzez Rynek"};
    for (int k = 0; k < kMarkCount; ++k)
        header.marks[static_cast<std::size_t>(k)] = {static_cast<char>('a' + k), descriptions[k]};
    return EncodeHeader(header, lineFile);
}

DataFiles DataFilesFromInput(std::span<const std::uint8_t> input)
{
    if (input.size() < 5)
        return {FileOfPart(HeaderMode::Encoded, {}, true), FileOfPart(HeaderMode::Encoded, {}, false)};
    // Two bits can only give 0 to 3, each a HeaderMode, so the casts need no check. A first byte
    // of 0x09 gives Stamped for the lines and Raw for the stops; bits 4-7 are ignored.
    const auto lineMode = static_cast<HeaderMode>(input[0] & 3);
    const auto stopMode = static_cast<HeaderMode>(input[0] >> 2 & 3);
    const std::uint32_t length = std::uint32_t{input[1]} | std::uint32_t{input[2]} << 8 |
                                 std::uint32_t{input[3]} << 16 | std::uint32_t{input[4]} << 24;
    const std::span<const std::uint8_t> rest = input.subspan(5);
    // With bytes 10 27 00 00 (hex) the length is 10000; if only 100 bytes follow, the line part
    // takes them all and the stop part is empty.
    const std::size_t lineLength = std::min<std::size_t>(length, rest.size());
    return {FileOfPart(lineMode, rest.first(lineLength), true), FileOfPart(stopMode, rest.subspan(lineLength), false)};
}

std::vector<std::uint8_t> InputFromParts(HeaderMode lineMode, std::span<const std::uint8_t> linePart,
                                         HeaderMode stopMode, std::span<const std::uint8_t> stopPart)
{
    std::vector<std::uint8_t> input;
    input.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(lineMode) | static_cast<unsigned>(stopMode) << 2));
    const auto length = static_cast<std::uint32_t>(linePart.size());
    // Lowest byte first, as DataFilesFromInput reads it: 300 becomes 2C 01 00 00 (hex).
    for (int i = 0; i < 4; ++i)
        input.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    input.insert(input.end(), linePart.begin(), linePart.end());
    input.insert(input.end(), stopPart.begin(), stopPart.end());
    return input;
}
