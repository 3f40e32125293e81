// The text boundary: Windows-1250 bytes of the data files to Qt's text and back.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <string>

#include "platform/tekst.h"

using namespace Qt::StringLiterals;

namespace {

// What the system's codec makes of the bytes, decoded in one go.
QString CodecDecodes(const std::string& bytes)
{
    QStringDecoder decoder("windows-1250");
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

TEST(Tekst, EveryByteDecodesAsTheCodecDecodesIt)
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
    EXPECT_EQ(ToCp1250(FromCp1250(all)), all);
}

TEST(Tekst, NamesOfTheFiles)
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
        EXPECT_EQ(ToCp1250(c.text), c.bytes) << c.bytes;
    }
    EXPECT_TRUE(FromCp1250("").isEmpty());
    EXPECT_EQ(FromCp1250("").isNull(), CodecDecodes("").isNull());
}
