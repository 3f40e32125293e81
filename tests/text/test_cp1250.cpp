// The text boundary: Windows-1250 bytes to text for the windows and the
// tools, and text to bytes under the strict and the lenient policy.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// What the system's codec makes of the bytes, decoded in one go.
QString CodecDecodes(const std::string& bytes)
{
    QStringDecoder decoder("windows-1250");
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

TEST(Cp1250Display, EveryByteDecodesAsTheCodecDecodesIt)
{
    ASSERT_TRUE(Cp1250Available());
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(FromCp1250(one), CodecDecodes(one)) << "byte " << b;
        all += one;
    }
    // The whole code page at once, and back: every byte round-trips.
    EXPECT_EQ(FromCp1250(all), CodecDecodes(all));
    EXPECT_EQ(FromCp1250(all).size(), 256);
    EXPECT_EQ(ToCp1250Strict(FromCp1250(all).toStdString(), "all"), all);
    EXPECT_EQ(Utf8FromCp1250(all), FromCp1250(all).toStdString());
}

TEST(Cp1250Display, NamesOfTheFiles)
{
    struct Case {
        std::string bytes;
        QString text;
    };
    const Case cases[] = {
        {"", QString()},
        {"Rynek", u"Rynek"_s},
        {"\xAF\xF3\xB3wia", u"Żółwia"_s},
        {"Dworzec G\xB3\xF3wny", u"Dworzec Główny"_s},
        {"\x8Cl\xB9ska \x9Cwi\xEAta", u"Śląska święta"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromCp1250(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToCp1250Strict(c.text.toStdString(), "name"), c.bytes) << c.bytes;
    }
    EXPECT_TRUE(FromCp1250("").isEmpty());
    EXPECT_EQ(FromCp1250("").isNull(), CodecDecodes("").isNull());
}

TEST(Cp1250Strict, NamesTheFirstCharacterItLacksAndItsPlace)
{
    try {
        ToCp1250Strict("\xC5\x81\xC4\x85ka \xD0\x96", "stops[2] name");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "stops[2] name: the character \"\xD0\x96\" (U+0416) has no Windows-1250 form");
    }
    // Bytes that are no UTF-8 are the replacement character, which has no form either.
    try {
        ToCp1250Strict("Rynek \xFF", "stops[3] name");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "stops[3] name: the character \"\xEF\xBF\xBD\" (U+FFFD) has no Windows-1250 form");
    }
}

TEST(Cp1250Lenient, WritesWhatItLacksInAnotherForm)
{
    struct Case {
        std::string utf8;
        std::string bytes;
        std::vector<std::pair<char32_t, std::string>> substitutes;
    };
    const std::vector<Case> cases = {
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA",
         "\xA3\xF3"
         "d\x9F",
         {}},  // Łódź, all there
        {"Cr\xC3\xA8"
         "che",
         "Creche",
         {{0xE8, "e"}}},                                 // è: its base letter
        {"\xEF\xAC\x81ltr", "filtr", {{0xFB01, "fi"}}},  // ﬁ: its compatibility form
        {"Bal\xC4\xB1kesir \xC3\x98ster", "Balikesir Oster", {{0x131, "i"}, {0xD8, "O"}}},  // ı, Ø: no decomposition
        {"\xD0\x96uk", "?uk", {{0x416, "?"}}},                                              // Ж: nothing fits
        {"a\tb\nc", "a b c", {{0x09, " "}, {0x0A, " "}}},                                   // control characters
        {"x\xFFy", "x?y", {{0xFFFD, "?"}}},                                                 // not UTF-8
        {"\xE2\x80\x9E"
         "Cytat\xE2\x80\x9D \xE2\x80\x93 tak",
         "\x84"
         "Cytat\x94 \x96 tak",
         {}},  // „”–
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Cp1250Approximation text = ToCp1250Lenient(c.utf8);
        EXPECT_EQ(text.bytes, c.bytes);
        std::vector<std::pair<char32_t, std::string>> substitutes;
        for (const Cp1250Substitute& substitute : text.substitutes)
            substitutes.emplace_back(substitute.character, substitute.replacement);
        EXPECT_EQ(substitutes, c.substitutes);
    }
}
