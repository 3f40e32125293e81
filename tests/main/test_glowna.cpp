// The main window: start-up checks of the data files and the stop list.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include "main/glowna.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/namelistbox.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"
#include "timetable/errors.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the timetable that the start-up tests write to disk: six stops and one line passing all
// of them. The names are Windows-1250 bytes, as the stop file holds them. A hex escape runs on
// over every following hex digit, so a name whose next letter is a to f would need its literal
// split; here k, l and s end the escapes.
Network SmallNetwork()
{
    Network network;
    network.stops = {MakeStop(1, "Zielona", {1}), MakeStop(2, "\xA3\xB9kowa", {1}),  // Łąkowa
                     MakeStop(3, "Lipowa", {1}),  MakeStop(4, "\x8Cl\xB9ska", {1}),  // Śląska
                     MakeStop(5, "sosnowa", {1}), MakeStop(6, "Rynek", {1})};
    network.lines = {MakeLine(1, {1, 2, 3, 4, 5, 6}, {{0, 1, 2, 3, 4, 5}})};
    return network;
}

// What a start-up message box showed, and how it was answered.
struct SeenBox {
    // Compared exactly: the missing p.dat box says "Błąd !!!" and the missing l.dat box only
    // "Błąd".
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Sorted alphabetically by Look(), so expected lists must be written sorted too.
    QStringList buttons;
};

// Copies what the box shows while it is still up, because the tests compare it after the window's
// constructor has returned and the box is gone.
SeenBox Look(QWidget* modal)
{
    auto* box = qobject_cast<MessageBoxHelp*>(modal);
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning SeenBox
    // cannot do. The null check below then yields an empty SeenBox.
    EXPECT_NE(box, nullptr) << "not a start-up message box";
    if (!box)
        return {};
    SeenBox seen{box->windowTitle(), box->Text(), box->Icon(), {}};
    // Help is recorded under a fixed name whatever its label reads; the other buttons go by their
    // label without the mnemonic sign, so "&Tak" would become "Tak".
    for (QAbstractButton* button : box->ButtonBox()->buttons())
        seen.buttons.append(box->ButtonBox()->standardButton(button) == QDialogButtonBox::Help
                                ? u"Help"_s
                                : button->text().remove(u'&'));
    // The order of the buttons in the row is the desktop style's.
    seen.buttons.sort();
    return seen;
}

// Answers a message box with one of its standard buttons.
void Answer(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    auto* box = qobject_cast<MessageBoxHelp*>(modal);
    // ASSERT leaves only this function, not the test that called it.
    ASSERT_NE(box, nullptr);
    box->ButtonBox()->button(which)->click();
}

// Runs each test in a temporary directory of its own, which is also the current directory, because
// the window looks for l.dat and p.dat by bare name. Help requests end up in the recorder.
class StartupTest : public ::testing::Test {
protected:
    // Writes only the files asked for, so a test chooses which one is missing. Both come from the
    // same network and therefore agree with each other.
    void WriteFiles(bool lineFile, bool stopFile)
    {
        const Network network = SmallNetwork();
        if (lineFile)
            WriteBytes(dir.Path() / "l.dat", LineFileBytes(network));
        if (stopFile)
            WriteBytes(dir.Path() / "p.dat", StopFileBytes(network));
    }

    // Overwrites the format version of a file's header.
    void SetVersion(const char* file, std::uint8_t version)
    {
        // The file must already be there, so WriteFiles() comes first. Only this one byte changes;
        // the records stay readable, which lets a start after Yes still list all stops.
        std::vector<std::uint8_t> bytes = ReadBytes(dir.Path() / file);
        bytes[36] = version;
        WriteBytes(dir.Path() / file, bytes);
    }

    // Declared before cwd, which is built from its path. Members are destroyed in reverse order,
    // so the current directory is left before the temporary one goes.
    TempDir dir;
    ScopedCwd cwd{dir.Path()};
    DesktopRecorder desktop;
};

}  // namespace

TEST_F(StartupTest, OnlyLineFile_StopFileMissingBox)
{
    WriteFiles(true, false);
    SeenBox seen;
    // Armed before the window is made: the constructor itself runs the box and does not return
    // until it is answered.
    WhenModal([&](QWidget* modal) {
        seen = Look(modal);
        // Help opens its topic and leaves the box up.
        qobject_cast<MessageBoxHelp*>(modal)->ButtonBox()->button(QDialogButtonBox::Help)->click();
        EXPECT_TRUE(modal->isVisible());
        Answer(modal, QDialogButtonBox::Ok);
    });
    TfrmGlowna window;
    // A missing file is reported through this flag; the constructor does not throw.
    EXPECT_TRUE(window.StartupFailed());
    EXPECT_EQ(seen.caption, u"Błąd !!!"_s);
    EXPECT_EQ(seen.text, u"Brak pliku p.dat \nPrzeczytaj pomoc"_s);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, (QStringList{u"Help"_s, u"OK"_s}));
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/blendy.htm"_s});
}

TEST_F(StartupTest, OnlyStopFile_LineFileMissingBox)
{
    WriteFiles(false, true);
    SeenBox seen;
    WhenModal([&](QWidget* modal) {
        seen = Look(modal);
        Answer(modal, QDialogButtonBox::Ok);
    });
    TfrmGlowna window;
    EXPECT_TRUE(window.StartupFailed());
    // The caption differs from that of the missing stop file, which has exclamation marks.
    EXPECT_EQ(seen.caption, u"Błąd"_s);
    EXPECT_EQ(seen.text, u"Brak pliku l.dat \nPrzeczytaj pomoc"_s);
    EXPECT_EQ(seen.buttons, (QStringList{u"Help"_s, u"OK"_s}));
}

TEST_F(StartupTest, NeitherFile_OnlyTheStopFileBox)
{
    int boxes = 0;
    SeenBox seen;
    WhenModal([&](QWidget* modal) {
        ++boxes;
        seen = Look(modal);
        Answer(modal, QDialogButtonBox::Ok);
    });
    TfrmGlowna window;
    EXPECT_TRUE(window.StartupFailed());
    EXPECT_EQ(boxes, 1);
    // The text names p.dat, so the stop file is looked for first and its absence ends the checks
    // before l.dat is reported.
    EXPECT_EQ(seen.text, u"Brak pliku p.dat \nPrzeczytaj pomoc"_s);
}

// One combination of refused headers. The length of answers is also the number of boxes expected,
// so an empty list means a start without questions.
struct HeaderCase {
    const char* name;
    bool badStop;
    bool badLine;
    std::vector<QDialogButtonBox::StandardButton> answers;  // in the order the boxes come
    bool failed;
};

class HeaderTest : public StartupTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, BoxesAndOutcome)
{
    const HeaderCase& c = GetParam();
    WriteFiles(true, true);
    // Each file gets a version number that its own check refuses.
    if (c.badStop)
        SetVersion("p.dat", 3);
    if (c.badLine)
        SetVersion("l.dat", 1);

    std::vector<SeenBox> seen;
    // Arms the handler for box i, which arms the one for box i + 1 before it answers. The order
    // matters: the answer lets the constructor go on to the next box, whose handler must be
    // waiting by then. With one answer, expect(1) finds nothing left and returns.
    std::function<void(std::size_t)> expect = [&](std::size_t i) {
        if (i >= c.answers.size())
            return;
        // The index is captured by value because the handler runs after this call of expect() has
        // returned; the rest outlives the window's construction and can be held by reference.
        WhenModal([&, i](QWidget* modal) {
            seen.push_back(Look(modal));
            qobject_cast<MessageBoxHelp*>(modal)->ButtonBox()->button(QDialogButtonBox::Help)->click();
            expect(i + 1);
            Answer(modal, c.answers[i]);
        });
    };
    expect(0);
    TfrmGlowna window;

    EXPECT_EQ(window.StartupFailed(), c.failed);
    // Stops the test on a wrong count, since the loop below pairs each box with its expected text.
    ASSERT_EQ(seen.size(), c.answers.size());
    QStringList expectedTopics;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // A refused stop file is asked about first. With only l.dat refused, box 0 is already the
        // one for the line file.
        const bool stopBox = c.badStop && i == 0;
        EXPECT_EQ(seen[i].caption, u"Błąd !!!"_s);
        EXPECT_EQ(seen[i].text, stopBox ? u"Plik z danymi przystanków (p.dat) jest nieprawidłowy lub pochodzi z "
                                          u"innej wersji programu. \nUruchomić program ?"_s
                                        : u"Plik z danymi linii (l.dat) jest nieprawidłowy lub pochodzi z innej "
                                          u"wersji programu. \nUruchomić program ?"_s);
        EXPECT_EQ(seen[i].buttons, (QStringList{u"Help"_s, u"Nie"_s, u"Tak"_s}));
        expectedTopics.append(stopBox ? u"tramrok.chm::/html/blendy.htm#2"_s : u"tramrok.chm::/html/blendy.htm#4"_s);
    }
    EXPECT_EQ(desktop.topics, expectedTopics);
    if (!c.failed) {
        // After Yes the records are read in spite of the version, so all six stops are listed.
        EXPECT_EQ(window.lbPrzystanki->count(), 6);
    }
}

using SB = QDialogButtonBox;
// One No is enough to fail the start, but it does not cut the questions short: in BothNoYes the
// box for the line file still comes up after the No.
INSTANTIATE_TEST_SUITE_P(Startup, HeaderTest,
                         ::testing::Values(HeaderCase{"BadStopYes", true, false, {SB::Yes}, false},
                                           HeaderCase{"BadStopNo", true, false, {SB::No}, true},
                                           HeaderCase{"BadLineNo", false, true, {SB::No}, true},
                                           HeaderCase{"BothYesYes", true, true, {SB::Yes, SB::Yes}, false},
                                           HeaderCase{"BothNoYes", true, true, {SB::No, SB::Yes}, true},
                                           HeaderCase{"BothYesNo", true, true, {SB::Yes, SB::No}, true},
                                           HeaderCase{"BothGood", false, false, {}, false}),
                         [](const ::testing::TestParamInfo<HeaderCase>& p) { return std::string(p.param.name); });

namespace {

// One file shortened to a given size while the other stays whole.
struct CutCase {
    const char* name;
    const char* file;
    std::uintmax_t size;  // what is left of the file
    bool box;             // the file's box comes up
    int stops;            // in the stop list of the started window
};

// Lets the test framework print the case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const CutCase& c)
{
    return out << c.name;
}

class CutTest : public StartupTest, public ::testing::WithParamInterface<CutCase> {};

}  // namespace

// A valid header with no whole record after it is no timetable: the box of
// that file, as for a wrong header, where Yes still starts the program. A
// file cut in a later record starts on the records it holds.
TEST_P(CutTest, AFileWithoutAWholeRecordHasTheBoxOfAWrongHeader)
{
    const CutCase& c = GetParam();
    WriteFiles(true, true);
    std::filesystem::resize_file(dir.Path() / c.file, c.size);
    const bool stopFile = std::string_view(c.file) == "p.dat";
    QStringList texts;
    // Without an expected box no handler is armed.
    if (c.box)
        WhenModal([&](QWidget* modal) {
            const SeenBox seen = Look(modal);
            texts.append(seen.text);
            EXPECT_EQ(seen.caption, u"Błąd !!!"_s);
            EXPECT_EQ(seen.buttons, (QStringList{u"Help"_s, u"Nie"_s, u"Tak"_s}));
            qobject_cast<MessageBoxHelp*>(modal)->ButtonBox()->button(QDialogButtonBox::Help)->click();
            Answer(modal, QDialogButtonBox::Yes);
        });
    TfrmGlowna window;
    EXPECT_FALSE(window.StartupFailed());
    if (c.box) {
        EXPECT_EQ(texts, QStringList{stopFile ? u"Plik z danymi przystanków (p.dat) jest nieprawidłowy lub pochodzi "
                                                u"z innej wersji programu. \nUruchomić program ?"_s
                                              : u"Plik z danymi linii (l.dat) jest nieprawidłowy lub pochodzi z innej "
                                                u"wersji programu. \nUruchomić program ?"_s});
        EXPECT_EQ(desktop.topics,
                  QStringList{stopFile ? u"tramrok.chm::/html/blendy.htm#2"_s : u"tramrok.chm::/html/blendy.htm#4"_s});
    }
    // Cutting l.dat leaves the stop list alone, so those cases expect all six stops.
    EXPECT_EQ(window.lbPrzystanki->count(), c.stops);
}

// The box depends on a whole first record, the list on any started one. One byte short of a record
// gives the box and, after Yes, one stop; one record plus 10 bytes gives no box and two stops.
INSTANTIATE_TEST_SUITE_P(
    Startup, CutTest,
    ::testing::Values(CutCase{"StopFileOf100Bytes", "p.dat", 100, true, 0},
                      CutCase{"StopFileHeaderOnly", "p.dat", kHeaderSize, true, 0},
                      CutCase{"StopFileOneByteShortOfARecord", "p.dat", kHeaderSize + kStopRecordSize - 1, true, 1},
                      CutCase{"StopFileOneWholeRecord", "p.dat", kHeaderSize + kStopRecordSize, false, 1},
                      CutCase{"StopFileCutInItsSecondRecord", "p.dat", kHeaderSize + kStopRecordSize + 10, false, 2},
                      CutCase{"LineFileOf100Bytes", "l.dat", 100, true, 6},
                      CutCase{"LineFileOneByteShortOfARecord", "l.dat", kHeaderSize + kLineRecordSize - 1, true, 6},
                      CutCase{"LineFileOneWholeRecord", "l.dat", kHeaderSize + kLineRecordSize, false, 6}),
    [](const ::testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

TEST_F(StartupTest, UnopenableFileIsAnErrorNamingIt)
{
    WriteFiles(true, false);
    // A directory takes the name p.dat, so the name exists but cannot be opened as a file. This
    // ends in an exception from the constructor and not in a message box.
    std::filesystem::create_directory(dir.Path() / "p.dat");
    try {
        TfrmGlowna window;
        FAIL() << "started on a directory";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.FileName(), "p.dat");
    }
}

TEST_F(StartupTest, FilesOpenedAheadAreTakenOverInTheirDirectoryOnly)
{
    WriteFiles(true, true);
    const QStringList sorted{u"Lipowa"_s, u"Łąkowa"_s, u"Rynek"_s, u"sosnowa"_s, u"Śląska"_s, u"Zielona"_s};
    const auto stopsOf = [](const TfrmGlowna& window) {
        QStringList shown;
        for (int i = 0; i < window.lbPrzystanki->count(); ++i)
            shown.append(window.lbPrzystanki->Text(i));
        return shown;
    };
    // Opens the files of the current directory before any window exists; the next window made in
    // that directory takes them over.
    TfrmGlowna::OpenDataFilesAhead();
    {
        TfrmGlowna window;
        ASSERT_FALSE(window.StartupFailed());
        EXPECT_EQ(stopsOf(window), sorted);
    }
    // Opened ahead in another directory: the window opens its own.
    TempDir other;
    {
        // Changes the directory for this block only, so the window below is made back in the first
        // one.
        const ScopedCwd elsewhere(other.Path());
        Network network;
        // A single stop with a name of its own would show at once in the list if the window used
        // the files opened here.
        network.stops = {MakeStop(1, "Inny", {1})};
        network.lines = {MakeLine(1, {1}, {{0}})};
        WriteNetwork(network, other.Path());
        TfrmGlowna::OpenDataFilesAhead();
    }
    TfrmGlowna window;
    ASSERT_FALSE(window.StartupFailed());
    EXPECT_EQ(stopsOf(window), sorted);
}

TEST_F(StartupTest, CaptionAndStopListInPolishOrder)
{
    WriteFiles(true, true);
    TfrmGlowna window;
    ASSERT_FALSE(window.StartupFailed());
    EXPECT_EQ(window.windowTitle(), u"Trambor Komunikacji Miejskiej v.2.1"_s);
    QStringList shown;
    for (int i = 0; i < window.lbPrzystanki->count(); ++i)
        shown.append(window.lbPrzystanki->Text(i));
    // Ł sorts after L, Ś after S, and case is ignored. Plain byte order would give Lipowa, Rynek,
    // Zielona, sosnowa, Śląska, Łąkowa.
    EXPECT_EQ(shown, (QStringList{u"Lipowa"_s, u"Łąkowa"_s, u"Rynek"_s, u"sosnowa"_s, u"Śląska"_s, u"Zielona"_s}));
    // Each entry keeps the stop's bytes from the file.
    EXPECT_EQ(window.lbPrzystanki->Raw(1), "\xA3\xB9kowa");
}
