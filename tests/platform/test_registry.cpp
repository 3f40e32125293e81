// The program's per-user store: keys, 32-bit integer values and their names,
// kept in a settings file of the test's own.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/registry.h"
#include "tests/support/fixture.h"
#include "tests/support/qt_print.h"

using namespace Qt::StringLiterals;

namespace {

// Gives each test a store of its own on a file in a fresh temporary directory. Tests usually write
// through `registry` and check through Reopened(), so a value counts only once it has reached the
// file, not merely the memory of the object that wrote it.
class RegistryTest : public ::testing::Test {
protected:
    // Another store on the same file, as the next run of the program opens it.
    std::unique_ptr<Registry> Reopened() const { return Registry::InFile(path); }

    // Replaces the whole file with these exact bytes. The stream is a temporary, so it is closed
    // by the end of the statement and the text is there for the next read. `registry` is open by
    // then, so tests that go on to read through it also need the store to see a file changed after
    // it was opened.
    void WriteFile(const std::string& text) const { std::ofstream(path.toStdString(), std::ios::binary) << text; }

    QString FileText() const
    {
        // A file that cannot be opened gives an empty text, the same as an empty file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The order of these three members matters: `path` is made from `dir`, and `registry` is
    // opened on `path`. At the end they go in reverse, the store before its directory.
    TempDir dir;
    QString path = QString::fromStdString(dir.File("tramrok.ini"));
    std::unique_ptr<Registry> registry = Registry::InFile(path);
};

}  // namespace

TEST(UserRegistry, LivesInTheTestsOwnSettingsHome)
{
    // An unset variable gives a null string here, so unset and empty both stop at the assertion.
    // Without it the startsWith check below would pass for any location, since every string starts
    // with an empty one.
    const QString home = QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(home.isEmpty());
    const QString location = Registry::ForCurrentUser()->Location();
    EXPECT_TRUE(location.startsWith(home)) << location.toStdString();
    EXPECT_TRUE(location.endsWith(u"/Vostan/Tramrok.ini"_s)) << location.toStdString();
}

TEST(UserRegistry, ANewStoreReadsWhatThePreviousOneWrote)
{
    {
        // This store outlives the test, unlike the fixture's, so the key is cleared first in case
        // an earlier run left values in it. The inner scope destroys the first store before the
        // second one opens.
        const auto first = Registry::ForCurrentUser();
        first->DeleteKey(u"Ulubione"_s);
        first->WriteInteger(u"Ulubione"_s, u"Rynek Główny"_s, 0);
    }
    const auto second = Registry::ForCurrentUser();
    EXPECT_EQ(second->ValueNames(u"Ulubione"_s), QStringList{u"Rynek Główny"_s});
    EXPECT_EQ(second->ReadInteger(u"Ulubione"_s, u"Rynek Główny"_s), 0u);
    // Leaves nothing behind for other users of the same store.
    second->DeleteKey(u"Ulubione"_s);
}

TEST_F(RegistryTest, CreatedKeyIsEmptyAndLastsAcrossRuns)
{
    EXPECT_FALSE(registry->KeyExists(u"Kolory"_s));
    // A missing key and an empty one both list no names; only KeyExists tells them apart.
    EXPECT_TRUE(registry->ValueNames(u"Kolory"_s).isEmpty());
    registry->CreateKey(u"Kolory"_s);
    EXPECT_TRUE(registry->KeyExists(u"Kolory"_s));
    EXPECT_TRUE(Reopened()->KeyExists(u"Kolory"_s));
    EXPECT_TRUE(Reopened()->ValueNames(u"Kolory"_s).isEmpty());
    // Key names too are found without regard to case.
    EXPECT_TRUE(registry->KeyExists(u"KOLORY"_s));
    EXPECT_FALSE(registry->KeyExists(u"Ulubione"_s));
}

TEST_F(RegistryTest, CreatingAnExistingKeyKeepsItsValues)
{
    registry->WriteInteger(u"Kolory"_s, u"Po"_s, 5);
    // The other spelling must find the existing key, not make a second one or empty the first.
    registry->CreateKey(u"kolory"_s);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Po"_s), 5u);
}

TEST_F(RegistryTest, IntegersKeepTheirThirtyTwoBitsAndType)
{
    // The last two values have the top bit set and would be -2 and -1 as signed integers;
    // 0x7FFFFFFF is the largest that is the same either way.
    const std::vector<std::uint32_t> values{0u, 1u, 0x00FF8000u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (std::size_t i = 0; i < values.size(); ++i)
        registry->WriteInteger(u"Kolory"_s, u"v%1"_s.arg(i), values[i]);
    const auto reopened = Reopened();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reopened->TypeOf(u"Kolory"_s, u"v%1"_s.arg(i)), Registry::ValueType::Integer);
        EXPECT_EQ(reopened->ReadInteger(u"Kolory"_s, u"v%1"_s.arg(i)), values[i]);
    }
}

TEST_F(RegistryTest, MissingValueOrOneOfAnotherTypeIsNoInteger)
{
    // The text is all digits on purpose: it must not be converted to the integer 255.
    registry->WriteText(u"Kolory"_s, u"Po"_s, u"255"_s);
    EXPECT_EQ(registry->TypeOf(u"Kolory"_s, u"Po"_s), Registry::ValueType::Text);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Po"_s), std::nullopt);
    EXPECT_EQ(registry->TypeOf(u"Kolory"_s, u"Przed"_s), Registry::ValueType::Missing);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Przed"_s), std::nullopt);
    EXPECT_EQ(registry->ReadInteger(u"Brak"_s, u"Po"_s), std::nullopt);
    // An integer written over a text makes it an integer again.
    registry->WriteInteger(u"Kolory"_s, u"Po"_s, 255);
    EXPECT_EQ(Reopened()->ReadInteger(u"Kolory"_s, u"Po"_s), 255u);
}

// One hand-written data line and how it must read. `integer` holds a number only where `type` is
// Integer.
struct FileCase {
    const char* name;
    std::string data;  // the line "data=…" as a hand-edited file holds it
    Registry::ValueType type;
    std::optional<std::uint32_t> integer;
};
// Found by GoogleTest through the argument's type, so it must stay in the same namespace as
// FileCase. It makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from RegistryTest.
class HandEditedFileTest : public RegistryTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(HandEditedFileTest, DataReadsAsItsType)
{
    const FileCase& c = GetParam();
    // Values lie in a numbered array that counts from 1, with its length in `size`. The case
    // supplies the whole last line, key included, so that NoData can leave `data` out altogether.
    WriteFile("[2.0]\nKolory\\size=1\nKolory\\1\\name=Po\nKolory\\1\\" + c.data + "\n");
    EXPECT_EQ(registry->TypeOf(u"Kolory"_s, u"Po"_s), c.type);
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Po"_s), c.integer);
    // The name is listed whatever its data holds, even when that is unreadable or absent.
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s), QStringList{u"Po"_s});
}

using VT = Registry::ValueType;
// An integer is the lower-case tag `dword:` and hex digits in either case: `Ff` is 15 * 16 + 15 =
// 255. No digits at all, or nine of them, which is more than 32 bits hold, make it Other. The
// unquoted comma in List makes QSettings read a list of strings instead of one string.
INSTANTIATE_TEST_SUITE_P(Registry, HandEditedFileTest,
                         ::testing::Values(FileCase{"EightDigits", "data=dword:00ff0000", VT::Integer, 0x00FF0000u},
                                           FileCase{"FewerDigits", "data=dword:Ff", VT::Integer, 255u},
                                           FileCase{"NoDigits", "data=dword:", VT::Other, std::nullopt},
                                           FileCase{"NineDigits", "data=dword:100000000", VT::Other, std::nullopt},
                                           FileCase{"NotHex", "data=dword:12g4", VT::Other, std::nullopt},
                                           FileCase{"Signed", "data=dword:-1", VT::Other, std::nullopt},
                                           FileCase{"Spaced", "data=\"dword: 12\"", VT::Other, std::nullopt},
                                           FileCase{"UntaggedNumber", "data=255", VT::Other, std::nullopt},
                                           FileCase{"TagInCapitals", "data=DWORD:ff", VT::Other, std::nullopt},
                                           FileCase{"List", "data=dword:1, dword:2", VT::Other, std::nullopt},
                                           FileCase{"QtVariant", "data=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\xff)",
                                                    VT::Other, std::nullopt},
                                           FileCase{"Text", "data=sz:255", VT::Text, std::nullopt},
                                           FileCase{"NoData", "other=1", VT::Other, std::nullopt}),
                         [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST_F(RegistryTest, NamesAreUniqueWithoutRegardToCase)
{
    registry->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 1);
    registry->WriteInteger(u"Ulubione"_s, u"RYNEK"_s, 2);
    // Case must be folded beyond ASCII, or the two spellings would be kept as two values.
    registry->WriteInteger(u"Ulubione"_s, u"łąkowa"_s, 3);
    registry->WriteInteger(u"Ulubione"_s, u"ŁĄKOWA"_s, 4);
    // The value keeps the spelling it was first written with.
    EXPECT_EQ(Reopened()->ValueNames(u"Ulubione"_s), (QStringList{u"Rynek"_s, u"łąkowa"_s}));
    EXPECT_EQ(registry->ReadInteger(u"Ulubione"_s, u"rynek"_s), 2u);
    EXPECT_EQ(registry->ReadInteger(u"Ulubione"_s, u"Łąkowa"_s), 4u);

    EXPECT_TRUE(registry->DeleteValue(u"Ulubione"_s, u"RYNEK"_s));
    // The value went with the call above under its other spelling, so there is nothing left to
    // delete and the answer is false.
    EXPECT_FALSE(registry->DeleteValue(u"Ulubione"_s, u"Rynek"_s));
    EXPECT_TRUE(registry->DeleteValue(u"Ulubione"_s, u"ŁąKoWa"_s));
    EXPECT_TRUE(Reopened()->ValueNames(u"Ulubione"_s).isEmpty());
    // Deleting the last value leaves the key itself in place, empty.
    EXPECT_TRUE(Reopened()->KeyExists(u"Ulubione"_s));
}

TEST_F(RegistryTest, HandEditedDuplicateNameCountsOnce)
{
    // Element 2 repeats the name of element 1 in capitals, and element 3 has data but no name. The
    // first spelling and its data win, so `po` reads 1 and not 2.
    WriteFile("[2.0]\nKolory\\size=3\nKolory\\1\\name=Po\nKolory\\1\\data=dword:1\n"
              "Kolory\\2\\name=PO\nKolory\\2\\data=dword:2\nKolory\\3\\data=dword:3\n");
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s), QStringList{u"Po"_s});
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"po"_s), 1u);
    registry->WriteInteger(u"Kolory"_s, u"Godzina"_s, 7);
    // The write must not bring the duplicate or the nameless element back as a name.
    EXPECT_EQ(Reopened()->ValueNames(u"Kolory"_s), (QStringList{u"Po"_s, u"Godzina"_s}));
}

TEST_F(RegistryTest, HandEditedSizeFarBeyondItsValuesReadsOnlyWhatIsThere)
{
    // The size claims the largest 32-bit count; the values there are 1 and 3
    // (2 is missing), and "07" is no element's spelling.
    WriteFile("[2.0]\nKolory\\size=2147483647\nKolory\\1\\name=Po\nKolory\\1\\data=dword:1\n"
              "Kolory\\3\\name=Godzina\nKolory\\3\\data=dword:3\nKolory\\07\\name=Przed\n"
              "Ulubione\\size=-5\nUlubione\\1\\name=Rynek\n");
    EXPECT_EQ(registry->ValueNames(u"Kolory"_s), (QStringList{u"Po"_s, u"Godzina"_s}));
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Godzina"_s), 3u);
    // A negative size means no values, even though an element 1 is there.
    EXPECT_TRUE(registry->ValueNames(u"Ulubione"_s).isEmpty());
    // The next write keeps the values that were there, under a true size.
    registry->WriteInteger(u"Kolory"_s, u"Zaznaczony"_s, 6);
    EXPECT_EQ(Reopened()->ValueNames(u"Kolory"_s), (QStringList{u"Po"_s, u"Godzina"_s, u"Zaznaczony"_s}));
    // Two values found and one added make 3, in place of the size the file claimed.
    EXPECT_TRUE(FileText().contains(u"Kolory\\size=3\n"_s)) << FileText().toStdString();
}

TEST_F(RegistryTest, ManyValuesWithDuplicatesCountEachNameOnce)
{
    // 20000 names, each written twice in two spellings.
    std::string text = "[2.0]\nUlubione\\size=40000\n";
    // Each pair shares the number i / 2: elements 1 and 2 are `przystanek 0` and `PRZYSTANEK 0`.
    // The small-letter spelling comes first and is the one kept.
    for (int i = 0; i < 40000; ++i)
        text += "Ulubione\\" + std::to_string(i + 1) + "\\name=" + (i % 2 ? "PRZYSTANEK " : "przystanek ") +
                std::to_string(i / 2) + "\n";
    WriteFile(text);
    const QStringList names = registry->ValueNames(u"Ulubione"_s);
    // Stops here on a wrong count, as front() and back() need a list that is not empty. The last
    // name also shows that elements are taken by number: as text, element 10 would come before
    // element 2.
    ASSERT_EQ(names.size(), 20000);
    EXPECT_EQ(names.front(), u"przystanek 0"_s);
    EXPECT_EQ(names.back(), u"przystanek 19999"_s);
}

TEST_F(RegistryTest, NamesAreKeptExactly)
{
    // Names full of characters that mean something in a settings file: separators, quotes, percent
    // escapes, a leading @. `size` and `1\name` look like the array's own entries, and
    // `2.0/Kolory` like the path of another key.
    const QStringList names{u"Plac/Targowy"_s,  u"Dworzec\\PKP"_s,
                            u"a=b"_s,           u"100%"_s,
                            u"%41"_s,           u"  dwie  spacje "_s,
                            u"Ż&Ó"_s,           u"&&"_s,
                            u"Łąkowa"_s,        u"Źródlana"_s,
                            u"\"cudzysłów\""_s, u"średnik; i, przecinek"_s,
                            u"@poczta"_s,       u"#1"_s,
                            u"[nawias]"_s,      u"size"_s,
                            u"1\\name"_s,       u"2.0/Kolory"_s};
    for (const QString& name : names)
        registry->WriteInteger(u"Ulubione"_s, name, 0);
    const auto reopened = Reopened();
    EXPECT_EQ(reopened->ValueNames(u"Ulubione"_s), names);
    // The stored 0 still differs from a missing value, which would read as nullopt.
    for (const QString& name : names)
        EXPECT_EQ(reopened->ReadInteger(u"Ulubione"_s, name), 0u) << name.toStdString();
    // Nothing leaks into other keys.
    EXPECT_FALSE(reopened->KeyExists(u"Kolory"_s));

    for (const QString& name : names)
        EXPECT_TRUE(reopened->DeleteValue(u"Ulubione"_s, name)) << name.toStdString();
    // A third store reads the file afresh, so the deletions must have been written out.
    EXPECT_TRUE(Registry::InFile(path)->ValueNames(u"Ulubione"_s).isEmpty());
}

TEST_F(RegistryTest, KeyNamesArePlainNames)
{
    // Unlike value names, key names may not hold a slash or a backslash, and are refused with an
    // exception.
    EXPECT_THROW(registry->CreateKey(u"2.0/Kolory"_s), std::invalid_argument);
    EXPECT_THROW(registry->WriteInteger(u"a\\b"_s, u"x"_s, 0), std::invalid_argument);
}

TEST_F(RegistryTest, DeletedKeyTakesItsValues)
{
    registry->WriteInteger(u"Kolory"_s, u"Po"_s, 1);
    registry->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 0);
    registry->DeleteKey(u"KOLORY"_s);
    // Deleting a key that does not exist is no error and leaves the others alone.
    registry->DeleteKey(u"Brak"_s);
    const auto reopened = Reopened();
    EXPECT_FALSE(reopened->KeyExists(u"Kolory"_s));
    EXPECT_EQ(reopened->ReadInteger(u"Kolory"_s, u"Po"_s), std::nullopt);
    EXPECT_EQ(reopened->ValueNames(u"Ulubione"_s), QStringList{u"Rynek"_s});
}

TEST_F(RegistryTest, FileLayout)
{
    registry->WriteInteger(u"Kolory"_s, u"Standardowe"_s, 0);
    registry->WriteInteger(u"Kolory"_s, u"TekstPrzed"_s, 0x0000FFFF);
    registry->WriteInteger(u"Ulubione"_s, u"Plac/Targ = 1%"_s, 0);
    // The file is read while `registry` is still open, so each write must be in it by the time the
    // call returns. Integers are padded to eight small hex digits: 0x0000FFFF becomes `0000ffff`.
    // QSettings puts the last name in quotes because of its equals sign.
    EXPECT_EQ(FileText(), u"[2.0]\n"
                          u"Kolory\\1\\data=dword:00000000\n"
                          u"Kolory\\1\\name=Standardowe\n"
                          u"Kolory\\2\\data=dword:0000ffff\n"
                          u"Kolory\\2\\name=TekstPrzed\n"
                          u"Kolory\\size=2\n"
                          u"Ulubione\\1\\data=dword:00000000\n"
                          u"Ulubione\\1\\name=\"Plac/Targ = 1%\"\n"
                          u"Ulubione\\size=1\n"_s);
}

TEST_F(RegistryTest, WriteThatCannotReachTheFileThrows)
{
    // The store's directory would have to be made inside a plain file.
    WriteFile("");
    // Opening the store does not throw; only the writes below do.
    const auto unwritable = Registry::InFile(path + u"/tramrok.ini"_s);
    EXPECT_THROW(unwritable->WriteInteger(u"Kolory"_s, u"Standardowe"_s, 1), std::runtime_error);
    EXPECT_THROW(unwritable->CreateKey(u"Ulubione"_s), std::runtime_error);
    // A write that failed must not linger in memory as if the key had been made.
    EXPECT_FALSE(unwritable->KeyExists(u"Kolory"_s));
}
