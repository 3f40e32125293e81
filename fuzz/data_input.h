#pragma once
// How the bytes of a data-files fuzzer input become the two timetable files,
// and back (for the seeds):
//
//   byte 0     how each file's header is made: bits 0-1 for l.dat, bits 2-3 for p.dat
//   bytes 1-4  the length of l.dat's part, little-endian, cut to what is left
//   then l.dat's part, then p.dat's part (the rest of the input)
//
// A header mode says what a file's part stands for:
//   Encoded  the records; the header is a valid one with all eight marks
//   Stamped  a header and records, the header's magic text and format version
//            set right: a file that passes its check but may hold anything
//   Raw      the whole file as it stands, any header, perhaps short of one
//   Short    the start of a header only: the file ends before its header does
//
// An input shorter than five bytes makes two files of only a valid header.

#include <cstdint>
#include <span>
#include <vector>

#include "timetable/records.h"

enum class HeaderMode : std::uint8_t { Encoded = 0, Stamped = 1, Raw = 2, Short = 3 };

struct DataFiles {
    std::vector<std::uint8_t> lineFile;  // l.dat
    std::vector<std::uint8_t> stopFile;  // p.dat
};

DataFiles DataFilesFromInput(std::span<const std::uint8_t> input);

std::vector<std::uint8_t> InputFromParts(HeaderMode lineMode, std::span<const std::uint8_t> linePart,
                                         HeaderMode stopMode, std::span<const std::uint8_t> stopPart);

// The header of the Encoded mode: version 1.0 of 1 January 2002, a few lines
// of notes and eight marks "a" to "h".
FileHeader EncodedHeader(bool lineFile);
