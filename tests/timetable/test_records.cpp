// The byte layouts of the two timetable files.
#include <gtest/gtest.h>

#include "network/network.h"
#include "timetable/records.h"

// Pins the byte offsets, text rules and index limits of the timetable records. Values go in
// through setters and are compared with the raw bytes as well as with getters, so an offset that
// is wrong in both accessors still shows. Header acceptance is a parameterised test in which the
// case picks the line or the stop check. Each test builds its own records, so none depends on
// another having run.
TEST(Records, FieldsAreLittleEndianAtTheirOffsets)
{
    LineRecord line;
    line.SetLineNumber(0x01020304);
    line.SetRouteStop(0, -1);
    // -2 is stored as FE FF FF FF. This cell starts at 2264 + 3600 + 396 = 6260 with 0xFE and ends
    // at 6263 with 0xFF.
    line.SetCell(9, 99, -2);
    line.SetHour(3, 49, {23, 59, 9, 0x80});
    EXPECT_EQ(line.bytes[0], 0x04);
    EXPECT_EQ(line.bytes[3], 0x01);
    EXPECT_EQ(line.bytes[1864], 0xFF);
    // Variant row 9, cell 99 is the last int32 before the line notes.
    EXPECT_EQ(line.bytes[2264 + 400 * 9 + 4 * 99], 0xFE);
    EXPECT_EQ(line.bytes[6263], 0xFF);
    // Holiday entry 49 is the last of its table, just before the route.
    EXPECT_EQ(line.bytes[1664 + 4 * 49], 23);
    // The entry starts at 1664 + 196 = 1860, so its fourth value lands here, one byte before the
    // route at 1864.
    EXPECT_EQ(line.bytes[1863], 0x80);
    EXPECT_EQ(line.Hour(3, 49), (HourEntry{23, 59, 9, 0x80}));

    FileHeader header;
    header.SetVersion(-1, -5);
    header.SetIssueDate(5, 3, 2002);
    header.SetMark(7, 'z', "ostatni");
    EXPECT_EQ(header.VersionMajor(), -1);
    EXPECT_EQ(header.VersionMinor(), -5);
    // 2002 is 0x07D2, so 0xD2 comes first and 0x07 second.
    EXPECT_EQ(header.bytes[44], 2002 & 0xFF);
    EXPECT_EQ(header.bytes[45], 2002 >> 8);
    EXPECT_EQ(header.bytes[1080 + 101 * 7], 'z');
    EXPECT_EQ(header.MarkDescription(7), "ostatni");
}

TEST(Records, TextIsTakenUpToItsNulOrWhole)
{
    StopRecord stop;
    stop.SetName("Rynek");
    // "Rynek" takes bytes 4 to 8 and its NUL byte 9, which puts the X at byte 10.
    stop.bytes[4 + 6] = 'X';  // a byte after the NUL is not examined
    EXPECT_EQ(stop.Name(), "Rynek");

    const std::string full(300, 'a');
    stop.SetName(full);
    EXPECT_EQ(stop.Name(), full);                           // 300 characters and no NUL: taken whole
    EXPECT_EQ(stop.Line(0), static_cast<std::int32_t>(0));  // the name does not spill into the line list
}

TEST(Records, VariantLetters)
{
    EXPECT_EQ(VariantLetter(0), "a");
    EXPECT_EQ(VariantLetter(9), "j");
    // 10 and -1 lie just outside the valid 0 to 9 and give an empty string.
    EXPECT_EQ(VariantLetter(10), "");
    EXPECT_EQ(VariantLetter(-1), "");
}

TEST(Records, DayTables)
{
    EXPECT_EQ(DayTableCapacity(0), 100);
    EXPECT_EQ(DayTableCapacity(1), 70);
    EXPECT_EQ(DayTableCapacity(2), 70);
    EXPECT_EQ(DayTableCapacity(3), 50);
    EXPECT_EQ(DayTableCapacity(4), 0);
    EXPECT_EQ(DayTableCapacity(-1), 0);
}

// lineFile is separate from magic so that a case can offer one file's magic to the other file's
// check.
struct MagicCase {
    std::string magic;
    std::int32_t version;
    bool lineFile;
    bool accepted;
};

class HeaderCheck : public ::testing::TestWithParam<MagicCase> {};

TEST_P(HeaderCheck, MagicAndVersion)
{
    const MagicCase& c = GetParam();
    FileHeader header;
    header.SetMagic(c.magic);
    header.SetFormatVersion(c.version);
    EXPECT_EQ(c.lineFile ? LineHeaderAccepted(header) : StopHeaderAccepted(header), c.accepted);
}

// Each refused case differs from an accepted one in a single respect. The \xF3 escape ends before
// the w, which is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Records, HeaderCheck,
    ::testing::Values(MagicCase{"TRB Plik Linii     - Vostan 2001", 2, true, true},
                      MagicCase{"TRB Plik Przystank\xF3w    - Vostan", 2, false, true},
                      MagicCase{"TRB Plik Linii     - Vostan 2001", 3, true, false},
                      MagicCase{"TRB Plik Przystank\xF3w    - Vostan", 1, false, false},
                      MagicCase{"TRB plik linii     - Vostan 2001", 2, true, false},     // letter case
                      MagicCase{"TRB Plik Linii   - Vostan 2001", 2, true, false},       // three blanks
                      MagicCase{"TRB Plik Przystank\xF3w   - Vostan", 2, false, false},  // three blanks
                      MagicCase{"TRB Plik Przystankow    - Vostan", 2, false, false},    // plain o
                      MagicCase{"TRB Plik Linii     - Vostan 2001", 2, false, false},    // the other file's magic
                      MagicCase{"", 2, true, false}));

TEST(Records, MagicWithoutNulIsNotAccepted)
{
    FileHeader header = EncodeHeader({}, true);
    // Shows the header passes before the change, so the refusal below comes from the overwritten
    // bytes alone.
    ASSERT_TRUE(LineHeaderAccepted(header));
    // The magic is 32 characters long, so byte 32 is the first after it.
    for (int i = 32; i < 36; ++i)
        header.bytes[static_cast<std::size_t>(i)] = ' ';
    EXPECT_FALSE(LineHeaderAccepted(header));
}
