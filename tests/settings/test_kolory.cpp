// The colour scheme in the store: reading with its fall-back to the standard
// scheme, storing, and the groups of the colour window's preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/registry.h"
#include "settings/kolory.h"
#include "tests/support/fixture.h"

using namespace Qt::StringLiterals;

// Readable schemes in test failures.
void PrintTo(const SchematKolorow& s, std::ostream* out)
{
    *out << std::hex << "{" << s.TekstZaznaczony << ", " << s.TekstPrzed << ", " << s.TekstPo << ", " << s.Przed << ", "
         << s.Po << ", " << s.Zaznaczony << ", " << s.Godzina << "}";
}

namespace {

// A scheme unlike the standard one in every slot.
constexpr SchematKolorow kCustom{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006, 0x000007};

// The order follows the fields of SchematKolorow, so entry i names the slot where kCustom holds i
// + 1: "TekstZaznaczony" goes with 1 and "Godzina" with 7. The loops below rely on this pairing.
// StoreScheme writes in a different order.
const QStringList kColourNames{u"TekstZaznaczony"_s, u"TekstPrzed"_s, u"TekstPo"_s, u"Przed"_s, u"Po"_s,
                               u"Zaznaczony"_s,      u"Godzina"_s};

// Writes "Standardowe" = 0 and kCustom's seven colours, named as in the store.
void WriteCustom(Registry& registry)
{
    // Writes value by value instead of calling StoreScheme, so the read tests depend on the
    // reading code alone.
    registry.WriteInteger(u"Kolory"_s, u"Standardowe"_s, 0);
    for (qsizetype i = 0; i < kColourNames.size(); ++i)
        registry.WriteInteger(u"Kolory"_s, kColourNames[i], static_cast<std::uint32_t>(i + 1));
}

// dir must stay declared before registry: the registry's initialiser takes its path from dir, and
// destruction in reverse order lets the registry go before its directory.
class SchemeTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<Registry> registry = Registry::InFile(QString::fromStdString(dir.File("tramrok.ini")));
};

}  // namespace

TEST_F(SchemeTest, FirstRunWritesNothingAndUsesTheStandardScheme)
{
    // Reading must leave no trace: ReadScheme may create neither the group nor the file.
    EXPECT_EQ(ReadScheme(*registry), kStandardScheme);
    EXPECT_FALSE(registry->KeyExists(u"Kolory"_s));
    EXPECT_FALSE(std::filesystem::exists(dir.File("tramrok.ini")));
}

// The low byte is red, so 0x00FFFF is full green plus full red, which gives yellow, and 0xFF0000
// is pure blue.
TEST(StandardScheme, IsBlackYellowYellowGreenBlueWhiteRed)
{
    // 0x00BBGGRR
    EXPECT_EQ(kStandardScheme, (SchematKolorow{0x000000, 0x00FFFF, 0x00FFFF, 0x008000, 0xFF0000, 0xFFFFFF, 0x0000EE}));
}

// One change made to a complete custom scheme, and which scheme ReadScheme must give afterwards.
struct ReadCase {
    std::string name;
    std::function<void(Registry&)> prepare;  // after kCustom was written
    bool custom;                             // kCustom is read; the standard scheme otherwise
};
// GoogleTest picks this overload up by argument type, so a failure shows the case's name instead
// of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadSchemeTest : public SchemeTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSchemeTest, CustomOnlyWhenEveryValueReads)
{
    // The full scheme has to be there first: each case then spoils or respells one value, so the
    // result can be put down to that value.
    WriteCustom(*registry);
    GetParam().prepare(*registry);
    EXPECT_EQ(ReadScheme(*registry), GetParam().custom ? kCustom : kStandardScheme);
}

std::vector<ReadCase> ReadCases()
{
    // Only an integer 0 in "Standardowe" lets the custom colours count. A missing value, 1,
    // 0xFFFFFFFF and the text "0" all lead to the standard scheme.
    std::vector<ReadCase> cases{
        {"AllThere", [](Registry&) {}, true},
        {"StandardoweMissing", [](Registry& r) { r.DeleteValue(u"Kolory"_s, u"Standardowe"_s); }, false},
        {"StandardoweOne", [](Registry& r) { r.WriteInteger(u"Kolory"_s, u"Standardowe"_s, 1); }, false},
        {"StandardoweOther", [](Registry& r) { r.WriteInteger(u"Kolory"_s, u"Standardowe"_s, 0xFFFFFFFF); }, false},
        {"StandardoweText", [](Registry& r) { r.WriteText(u"Kolory"_s, u"Standardowe"_s, u"0"_s); }, false},
        {"StandardoweSpelledInCapitals",
         [](Registry& r) {
             // The usual spelling is deleted first, so the 0 that is found can only be the one
             // written in capitals: names match without regard to case.
             r.DeleteValue(u"Kolory"_s, u"Standardowe"_s);
             r.WriteInteger(u"Kolory"_s, u"STANDARDOWE"_s, 0);
         },
         true},
    };
    // Adds two cases for each of the seven colours, 14 besides the six above. Each lambda keeps
    // its own copy of the name because it runs long after the loop has ended.
    for (const QString& colour : kColourNames) {
        cases.push_back(
            {colour.toStdString() + "Missing", [colour](Registry& r) { r.DeleteValue(u"Kolory"_s, colour); }, false});
        // For "TekstZaznaczony" the text "1" spells the very number that kCustom has there, so it
        // is the value's type that rules it out.
        cases.push_back({colour.toStdString() + "Text",
                         [colour](Registry& r) { r.WriteText(u"Kolory"_s, colour, u"1"_s); }, false});
    }
    return cases;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which the colour name plus "Missing" or "Text" satisfies.
INSTANTIATE_TEST_SUITE_P(Scheme, ReadSchemeTest, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<ReadCase>& p) { return p.param.name; });

TEST_F(SchemeTest, StoreWritesStandardoweZeroThenTheSevenInItsOrder)
{
    EXPECT_EQ(StoreScheme(*registry, kCustom), kCustom);
    // "TekstZaznaczony" comes third among the colours here, though it is the first field of the
    // record.
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s),
              (QStringList{u"Standardowe"_s, u"TekstPrzed"_s, u"TekstPo"_s, u"TekstZaznaczony"_s, u"Przed"_s, u"Po"_s,
                           u"Zaznaczony"_s, u"Godzina"_s}));
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Standardowe"_s), 0u);
    for (qsizetype i = 0; i < kColourNames.size(); ++i) {
        EXPECT_EQ(registry->TypeOf(u"Kolory"_s, kColourNames[i]), Registry::ValueType::Integer);
        EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, kColourNames[i]), static_cast<std::uint32_t>(i + 1));
    }
    // A later run reads the same.
    EXPECT_EQ(ReadScheme(*Registry::InFile(QString::fromStdString(dir.File("tramrok.ini")))), kCustom);
}

TEST_F(SchemeTest, StandardRequestWritesOnlyStandardoweAndLeavesTheOldColours)
{
    // Fills the store first, so that there are old colours which the request could overwrite or
    // delete.
    StoreScheme(*registry, kCustom);
    SchematKolorow request = kCustom;
    request.Po = kStandardRequested;
    EXPECT_EQ(StoreScheme(*registry, request), kStandardScheme);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Standardowe"_s), 1u);
    // Still kCustom's 5: the kStandardRequested marker itself must not reach the store. The eight
    // names are "Standardowe" and the seven colours.
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Po"_s), 5u);
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s).size(), 8);
}

TEST_F(SchemeTest, StandardRequestOnFirstRunWritesOnlyStandardowe)
{
    SchematKolorow request = kStandardScheme;
    request.Po = kStandardRequested;
    EXPECT_EQ(StoreScheme(*registry, request), kStandardScheme);
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s), QStringList{u"Standardowe"_s});
}

TEST_F(SchemeTest, StoringTheStandardColoursKeepsThemAsChosen)
{
    // Colours equal to the standard ones still count as a choice, so the flag becomes 0 and not 1.
    StoreScheme(*registry, kStandardScheme);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Standardowe"_s), 0u);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Po"_s), kStandardScheme.Po);
    EXPECT_EQ(ReadScheme(*registry), kStandardScheme);
}

TEST_F(SchemeTest, StoreReadsBackWhatTheStoreHolds)
{
    // A colour of the record that cannot be a colour (a top byte) is stored
    // and read back as it is: the scheme in use is the store's.
    SchematKolorow record = kCustom;
    record.Godzina = 0x12345678;
    EXPECT_EQ(StoreScheme(*registry, record).Godzina, 0x12345678u);
}

TEST(PreviewGroups, TwoBeforeOneChosenTheRestAfter)
{
    // Index -1, which is no item, falls into the After group like the indexes from 3 up.
    const std::vector<std::pair<int, PreviewGroup>> cases{
        {-1, PreviewGroup::After}, {0, PreviewGroup::Before}, {1, PreviewGroup::Before}, {2, PreviewGroup::Chosen},
        {3, PreviewGroup::After},  {4, PreviewGroup::After},  {5, PreviewGroup::After}};
    for (const auto& [index, group] : cases)
        EXPECT_EQ(GroupOfItem(index), group) << index;

    // Comparing addresses shows that both functions return a reference into the scheme passed in,
    // not a copy, so a caller can change a slot through them.
    SchematKolorow scheme = kCustom;
    EXPECT_EQ(&TextColour(scheme, PreviewGroup::Before), &scheme.TekstPrzed);
    EXPECT_EQ(&BackgroundColour(scheme, PreviewGroup::Before), &scheme.Przed);
    EXPECT_EQ(&TextColour(scheme, PreviewGroup::Chosen), &scheme.TekstZaznaczony);
    EXPECT_EQ(&BackgroundColour(scheme, PreviewGroup::Chosen), &scheme.Zaznaczony);
    EXPECT_EQ(&TextColour(scheme, PreviewGroup::After), &scheme.TekstPo);
    EXPECT_EQ(&BackgroundColour(scheme, PreviewGroup::After), &scheme.Po);
}

TEST(KoloryStore, TwoCopiesStoringAtOnceLeaveOneWholeScheme)
{
    // Two copies of the program store their schemes at the same moment, many
    // times over: the store holds one scheme or the other, never a mix.
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("tramrok.ini"));
    // Differs from kCustom in every slot, so a mix of the two schemes equals neither.
    static constexpr SchematKolorow kOther{0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000, 0x700000};
    for (int trial = 0; trial < 10; ++trial) {
        // Each thread opens its own Registry on the shared path, as separate copies of the program
        // would.
        std::thread first([&path] { StoreScheme(*Registry::InFile(path), kCustom); });
        std::thread second([&path] { StoreScheme(*Registry::InFile(path), kOther); });
        // Both joins come before the assertion: a failed ASSERT leaves the function, and
        // destroying a thread that is still joinable would end the whole test program.
        first.join();
        second.join();
        const SchematKolorow stored = ReadScheme(*Registry::InFile(path));
        ASSERT_TRUE(stored == kCustom || stored == kOther) << trial << ": " << ::testing::PrintToString(stored);
    }
}
