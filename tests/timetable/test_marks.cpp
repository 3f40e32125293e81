// The short and long texts of a departure's marks.
#include <gtest/gtest.h>

#include "timetable/marks.h"

namespace {

FileHeader MarkTable()
{
    FileHeader header;
    const char* descriptions[] = {"niskopod\xB3ogowy", "b", "w dni nauki", "d", "e", "f", "g", "ostatni"};
    const char letters[] = "xyzuvwqk";
    for (int k = 0; k < kMarkCount; ++k)
        header.SetMark(k, letters[k], descriptions[k]);
    return header;
}

}  // namespace

TEST(MarksText, ShortAndLongForms)
{
    const FileHeader header = MarkTable();
    struct Case {
        std::uint8_t marks;
        std::string in;
        std::string out;
        bool result;
    };
    const Case cases[] = {
        {0x00, "", "", false},
        {0x05, "", "xz", true},
        {0x80, "", "k", true},
        {0x05, "WIELE LINII", "x - niskopod\xB3ogowy\nz - w dni nauki\n", true},
        {0x81, "WIELE LINII", "x - niskopod\xB3ogowy\nk - ostatni", true},  // bit 7 has no line break
        {0x00, "WIELE LINII", "", false},
        {0x05, "wiele linii", "xz", true},  // only the exact text asks for the long form
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(MarksText(c.marks, text, header), c.result) << int(c.marks) << " " << c.in;
        EXPECT_EQ(text, c.out) << int(c.marks) << " " << c.in;
    }
}
