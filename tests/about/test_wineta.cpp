// The about box: versions and dates from both data files, its links, the
// notes windows it opens, and its two hidden extras.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "about/memo.h"
#include "about/wineta.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// With no position given, QTest clicks the centre of the control. The event goes straight to that
// widget, so a label that covers another on the screen does not catch a click meant for the lower
// one.
void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// The keys go where the user's typing goes: to the box's focused control.
void Type(QWidget* box, const QString& text)
{
    // focusWidget() is null while no child of the box has taken the focus; the keys then go to the
    // box itself.
    QWidget* focused = box->focusWidget();
    QTest::keyClicks(focused ? focused : box, text);
}

// An object given to deleteLater() stays alive until an event loop handles its DeferredDelete
// event. A test body runs outside such a loop, so this sends the waiting events for every object
// at once; a QPointer checked after the call shows whether the object has really gone.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds the notes windows through the application, since the box hands out no pointer to them.
// Windows that are closed but still wait for deletion are left out by isVisible(). Qt promises no
// order for topLevelWidgets(), so the tests must not take an index for the order of opening.
std::vector<TfrmMemo*> NotesWindows()
{
    std::vector<TfrmMemo*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* notes = qobject_cast<TfrmMemo*>(widget); notes && notes->isVisible())
            windows.push_back(notes);
    return windows;
}

// toPlainText() joins the lines with a single \n, so expected texts are written without \r even
// where the file's notes have \r\n.
QString NotesText(const TfrmMemo* notes)
{
    return Child<QPlainTextEdit>(notes, u"Memo"_s)->toPlainText();
}

// Builds a header with just the fields that the box shows. Day and month come in as int and are
// cut to one unsigned byte, so 255 is the largest value that survives; the year and both version
// numbers keep their sign.
NetworkHeader Header(std::int16_t major, std::int16_t minor, int day, int month, std::int32_t year,
                     std::string notes = {})
{
    NetworkHeader header;
    header.versionMajor = major;
    header.versionMinor = minor;
    header.issueDay = static_cast<std::uint8_t>(day);
    header.issueMonth = static_cast<std::uint8_t>(month);
    header.issueYear = year;
    header.notes = std::move(notes);
    return header;
}

// The tests call WriteFiles() first, because ShowBox() dereferences plik. Boxes and notes windows
// are closed in TearDown(), while the reader and the files that the boxes refer to still exist.
class AboutTest : public ::testing::Test {
protected:
    // One stop on one line; each file gets its own header.
    //   route: 1; variant A: 0
    void WriteFiles(const NetworkHeader& lineHeader, const NetworkHeader& stopHeader)
    {
        // The same network goes into both files, and just the header is swapped between the two
        // writes. A label that took its text from the wrong file therefore shows up as soon as the
        // two headers differ.
        Network network;
        network.stops = {MakeStop(1, "Rynek", {1})};
        network.lines = {MakeLine(1, {1}, {{0}})};
        network.header = lineHeader;
        WriteBytes(dir.Path() / "l.dat", LineFileBytes(network));
        network.header = stopHeader;
        WriteBytes(dir.Path() / "p.dat", StopFileBytes(network));
        // The reader is made after both files are written. A second call would replace it, and
        // boxes that are already open would keep a reference to the old one.
        plik = std::make_unique<TPlik>(dir.File("l.dat"), dir.File("p.dat"));
    }

    // The box shown without waiting, for the tests where its modality does not matter.
    TfrmWineta* ShowBox()
    {
        // The box has no parent and deletes itself once closed, so nobody owns it here. The
        // QPointer in boxes turns null at that moment, which lets a test close its box early
        // without leaving TearDown() a dangling pointer.
        auto* box = new TfrmWineta(*plik);
        boxes.emplace_back(box);
        box->show();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        return box;
    }

    void TearDown() override
    {
        // Boxes that a test has already destroyed are null here and are passed over.
        for (const QPointer<TfrmWineta>& box : boxes)
            if (box)
                box->close();
        // Notes windows do not go away with their box, so they need closing on their own; one left
        // open would be counted by NotesWindows() in the next test.
        for (TfrmMemo* notes : NotesWindows())
            notes->close();
        // Runs the deletions now, before the members below are destroyed.
        FlushDeletes();
    }

    // Members are destroyed from the last to the first: the reader goes before the directory that
    // holds its files.
    TempDir dir;
    std::unique_ptr<TPlik> plik;
    DesktopRecorder desktop;
    std::vector<QPointer<TfrmWineta>> boxes;
};

// --- The box and its controls -------------------------------------------------

struct Place {
    // One row of the expected layout. A width of 0 makes the test compare the size with sizeHint()
    // instead, because the size of a text depends on the fonts of the machine.
    const char* name;
    int x, y;
    int width, height;        // 0: sized to its text
    const char16_t* caption;  // nullptr: not fixed
    int pixelSize;
};

TEST_F(AboutTest, ControlsAtTheirPlaces)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    EXPECT_EQ(box->windowTitle(), u"T.R.B.O.S. TARNEL"_s);
    EXPECT_EQ(box->size(), QSize(401, 337));
    // Equal minimum and maximum sizes mean that the user cannot resize the box, so the fixed
    // positions below stay valid.
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));

    // The rows with a null caption are checked elsewhere: labInfo as rendered text further down,
    // and the four labels filled from the files in VersionTest.
    const Place places[] = {
        {"Image1", 0, 0, 226, 222, nullptr, 11},
        {"labInfo", 232, 8, 169, 169, nullptr, 13},
        {"labEmail", 264, 40, 0, 0, u"rozklad@example.org", 11},
        {"labWWW2", 296, 56, 0, 0, u"www.example.org", 11},
        {"labWWW1", 280, 128, 0, 0, u"www.tarnel.example", 11},
        {"Label5", 0, 224, 0, 0, u"Wersja:", 11},
        {"labWersja", 40, 224, 0, 0, u"2.1", 11},
        {"Label4", 120, 224, 0, 0, u"VOSTAN", 8},
        {"labData", 168, 224, 0, 0, u"Oct 18 2002", 11},
        {"Label6", 256, 208, 0, 0, u"Wersja pliku linii:", 11},
        {"labL", 344, 208, 0, 0, nullptr, 11},
        {"Label8", 304, 224, 0, 0, u"z dnia:", 11},
        {"labDataL", 344, 224, 0, 0, nullptr, 11},
        {"Label7", 216, 248, 0, 0, u"Wersja pliku przystanków:", 11},
        {"labP", 344, 248, 0, 0, nullptr, 11},
        {"Label9", 304, 264, 0, 0, u"z dnia:", 11},
        {"labDataP", 344, 264, 0, 0, nullptr, 11},
        {"Button2", 0, 240, 209, 33, u"Dodatkowa informacja o rozkładzie jazdy", 11},
        {"Button1", 0, 280, 401, 57, u"OK", 19},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        auto* control = Child<QWidget>(box, QString::fromLatin1(place.name));
        // A missing control ends the test here, before the lines below would use the null pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), QPoint(place.x, place.y));
        if (place.width)
            EXPECT_EQ(control->size(), QSize(place.width, place.height));
        else
            EXPECT_EQ(control->size(), control->sizeHint());
        // pixelSize() is -1 for a font set in points, so this also pins the unit.
        EXPECT_EQ(control->font().pixelSize(), place.pixelSize);
        if (place.caption) {
            // A row with a caption is either a label or a button, and the cast that fails gives
            // null; the text is then taken from the other one.
            const auto* label = qobject_cast<QLabel*>(control);
            const auto* button = qobject_cast<QPushButton*>(control);
            EXPECT_EQ(label ? label->text() : button->text(), QString::fromUtf16(place.caption));
        }
    }

    // The picture fills its place; the information text names the author
    // and, row by row, what the links beside and below it are.
    EXPECT_EQ(Child<QLabel>(box, u"Image1"_s)->pixmap().size(), QSize(226, 222));
    QLabel* info = Child<QLabel>(box, u"labInfo"_s);
    EXPECT_TRUE(info->wordWrap());
    EXPECT_EQ(info->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // The label holds HTML. Rendering it through a document compares what the user reads, so the
    // markup can change while the rows stay the same.
    QTextDocument document;
    document.setHtml(info->text());
    EXPECT_EQ(document.toPlainText(), u"Autor:\nZespół Rozkładu Tarnel\ne-mail:\nWWW:\n\n"
                                      u"Dla Miasta Tarnel.\nNajnowsze wersje rozkładu na:"_s);
    for (const char16_t* link : {u"labEmail", u"labWWW2", u"labWWW1"})
        EXPECT_EQ(Child<QLabel>(box, QString::fromUtf16(link))->cursor().shape(), Qt::PointingHandCursor);
}

// --- Versions and dates --------------------------------------------------------

struct VersionCase {
    // What the two headers hold and the exact texts expected from them. A version is major, a dot
    // and minor; a date is day-month-year, with no padding.
    const char* name;
    NetworkHeader line, stop;
    const char16_t* lineVersion;
    const char16_t* lineDate;
    const char16_t* stopVersion;
    const char16_t* stopDate;
};

class VersionTest : public AboutTest, public ::testing::WithParamInterface<VersionCase> {};

// Numbers are joined as they are, sign included: versions 2 and -5 give "2.-5", and day 255, month
// 255, year -1 give "255-255--1", where the second of the two last dashes is the minus.
TEST_P(VersionTest, FromBothHeaders)
{
    const VersionCase& c = GetParam();
    WriteFiles(c.line, c.stop);
    TfrmWineta* box = ShowBox();
    // labWersja and labData belong to the program, not to the files, so they are expected to be
    // the same in every case.
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"labL", c.lineVersion},  {u"labDataL", c.lineDate}, {u"labP", c.stopVersion},
        {u"labDataP", c.stopDate}, {u"labWersja", u"2.1"},    {u"labData", u"Oct 18 2002"},
    };
    for (const auto& [name, text] : expected) {
        QLabel* label = Child<QLabel>(box, QString::fromUtf16(name));
        EXPECT_EQ(label->text(), QString::fromUtf16(text)) << QString::fromUtf16(name).toStdString();
        // A label that kept the size of an earlier, shorter text would cut the new one off.
        EXPECT_EQ(label->size(), label->sizeHint()) << QString::fromUtf16(name).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    About, VersionTest,
    ::testing::Values(VersionCase{"Zeros", Header(0, 0, 1, 12, 2002), Header(0, 0, 1, 12, 2002), u"0.0", u"1-12-2002",
                                  u"0.0", u"1-12-2002"},
                      VersionCase{"NegativeMinor", Header(2, -5, 7, 3, 2002), Header(1, 3, 28, 2, 2001), u"2.-5",
                                  u"7-3-2002", u"1.3", u"28-2-2001"},
                      VersionCase{"NoLeadingZeros", Header(10, 7, 9, 9, 2003), Header(-1, 10, 31, 10, 1999), u"10.7",
                                  u"9-9-2003", u"-1.10", u"31-10-1999"},
                      // Day and month are unsigned bytes, the year and the versions signed.
                      VersionCase{"Extremes", Header(32767, -32768, 255, 255, -1),
                                  Header(-32768, 32767, 0, 0, 2147483647), u"32767.-32768", u"255-255--1",
                                  u"-32768.32767", u"0-0-2147483647"}),
    [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.name); });

TEST_F(AboutTest, HeadersAreReadAtEveryShowing)
{
    WriteFiles(Header(3, 1, 5, 6, 2002, "Uwagi"), Header(3, 2, 6, 6, 2002));
    TfrmWineta* box = ShowBox();
    EXPECT_EQ(Child<QLabel>(box, u"labL"_s)->text(), u"3.1"_s);
    EXPECT_EQ(Child<QLabel>(box, u"labP"_s)->text(), u"3.2"_s);
    // hide() and not close(): closing would destroy the box, and this test needs the same object
    // shown twice.
    box->hide();

    // With the data files closed a header read finds nothing: the next
    // showing, and the next notes window, show what the reads gave.
    plik->Close();
    box->show();
    // Both versions were 3.1 and 3.2 a moment ago, so the zeros prove that show() reads the
    // headers anew instead of keeping the first result.
    EXPECT_EQ(Child<QLabel>(box, u"labL"_s)->text(), u"0.0"_s);
    EXPECT_EQ(Child<QLabel>(box, u"labDataL"_s)->text(), u"0-0-0"_s);
    EXPECT_EQ(Child<QLabel>(box, u"labP"_s)->text(), u"0.0"_s);
    EXPECT_EQ(Child<QLabel>(box, u"labDataP"_s)->text(), u"0-0-0"_s);
    // The notes were "Uwagi" when the box first opened. An empty window shows that they are read
    // when the button is pressed.
    Click(Child<QPushButton>(box, u"Button2"_s));
    ASSERT_EQ(NotesWindows().size(), 1u);
    EXPECT_EQ(NotesText(NotesWindows()[0]), QString());
}

// --- Closing -------------------------------------------------------------------

TEST_F(AboutTest, ClosingDestroysTheBox)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    // Held in a QPointer because the check is on the object's life, not on its visibility; a plain
    // pointer could not be tested after the deletion.
    QPointer<TfrmWineta> byButton = ShowBox();
    Click(Child<QPushButton>(byButton, u"Button1"_s));
    // The window's own close button.
    QPointer<TfrmWineta> byWindow = ShowBox();
    byWindow->close();
    // Closing merely schedules the deletion, so both pointers are compared after the queue is
    // flushed.
    FlushDeletes();
    EXPECT_TRUE(byButton.isNull());
    EXPECT_TRUE(byWindow.isNull());
}

// --- Notes windows -------------------------------------------------------------

TEST_F(AboutTest, EachButton2PressOpensANotesWindowThatOutlivesTheBox)
{
    // Windows-1250 notes with Windows line breaks.
    WriteFiles(Header(1, 0, 1, 1, 2002,
                      "Rozk\xB3"
                      "ad wa\xBFny od 1 grudnia.\r\nLinie nocne: pi\xB9tki."),
               Header(1, 0, 1, 1, 2002, "Uwagi pliku przystank\xF3w"));
    // The expected text after decoding: bytes B3, BF and B9 are ł, ż and ą in Windows-1250. The
    // first literal above is split after \xB3 because the following "ad" would be read as more
    // hexadecimal digits. The stop file carries other notes, so taking them from the wrong file
    // would fail.
    const QString notes = u"Rozkład ważny od 1 grudnia.\nLinie nocne: piątki."_s;

    // The owner stands for the main window, which the box blocks while it is up.
    QWidget owner;
    auto* ownerButton = new QPushButton(u"Info"_s, &owner);
    int ownerClicks = 0;
    QObject::connect(ownerButton, &QPushButton::clicked, [&] { ++ownerClicks; });
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // The owner is passed as parent because a window-modal box blocks its parent window; without
    // one the click on the owner would get through.
    QPointer<TfrmWineta> box = new TfrmWineta(*plik, &owner);
    std::vector<QPointer<TfrmMemo>> whileUp;
    bool closedByClick = false;
    // Set up before exec(), which does not return until the box is closed. The steps inside run
    // while the box is modal, and the click on Button1 at their end lets exec() return.
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, box.data());
        auto* button2 = Child<QPushButton>(modal, u"Button2"_s);
        Click(button2);
        Click(button2);
        Click(button2);
        // Kept as QPointers, since one of these windows is closed below and may be destroyed
        // before the list is used again.
        for (TfrmMemo* window : NotesWindows())
            whileUp.emplace_back(window);
        // A click through the window system: the owner takes none, a notes
        // window takes its own.
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
        if (!whileUp.empty()) {
            // The last in the list, whichever of the three it is. The guard above matters because
            // back() on an empty vector is undefined.
            QPointer<TfrmMemo> third = whileUp.back();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(third));
            auto* ok = Child<QPushButton>(third, u"BitBtn1"_s);
            QTest::mouseClick(third->windowHandle(), Qt::LeftButton, {}, ok->geometry().center());
            // Either state counts as closed: already deleted, or hidden and waiting for its
            // deletion.
            closedByClick = third.isNull() || !third->isVisible();
        }
        Click(Child<QPushButton>(modal, u"Button1"_s));
    });
    box->exec();

    // Checked before FlushDeletes(): after exec() the box must already be gone, unlike one that
    // was shown with show().
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(ownerClicks, 0);
    // The count also proves that the modal steps ran at all; had they not, the zero owner clicks
    // above would mean nothing.
    EXPECT_EQ(whileUp.size(), 3u);
    EXPECT_TRUE(closedByClick);
    FlushDeletes();

    // The other two live on, each on its own, with the line file's notes.
    std::vector<TfrmMemo*> left = NotesWindows();
    // Stops the test unless there are two, as left[0] and left[1] are used below.
    ASSERT_EQ(left.size(), 2u);
    for (TfrmMemo* window : left) {
        EXPECT_EQ(NotesText(window), notes);
        // A window with a parent would be destroyed together with it; having none is what lets
        // these outlive the box.
        EXPECT_EQ(window->parentWidget(), nullptr);
    }
    // Closing one must leave the other open, which shows that the windows share no state that ends
    // them together.
    Click(Child<QPushButton>(left[0], u"BitBtn1"_s));
    FlushDeletes();
    ASSERT_EQ(NotesWindows().size(), 1u);
    EXPECT_EQ(NotesWindows()[0], left[1]);
}

// --- Links ---------------------------------------------------------------------

struct LinkCase {
    // A link label by its object name, and the full address it must open. The address has the
    // scheme that the label's own text leaves out, such as "mailto:".
    const char* name;
    const char* url;
};

class LinkTest : public AboutTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, ClickAsksTheDesktopToOpenTheAddress)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    Click(Child<QLabel>(box, QString::fromLatin1(GetParam().name)));
    // The recorder collects the requested addresses, so exactly one entry means that a single
    // click does not open the page twice.
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0], QUrl(QString::fromLatin1(GetParam().url)));
    EXPECT_TRUE(box->isVisible());
}

TEST_P(LinkTest, PointerOverTheLinkMarksIt)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    QLabel* link = Child<QLabel>(box, QString::fromLatin1(GetParam().name));
    // The plain colour comes from the application's palette, so the test does not depend on the
    // desktop theme.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    // Used before the pointer arrives and after it leaves, so that leaving is shown to restore the
    // colour, the font and the size together.
    auto expectPlain = [&] {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), windowText);
        EXPECT_FALSE(link->font().bold());
        EXPECT_FALSE(link->font().underline());
        EXPECT_EQ(link->size(), link->sizeHint());
    };
    expectPlain();
    const int plainWidth = link->width();
    const QPoint place = link->pos();

    // The move is sent in the box's coordinates, which are also those of the label's geometry().
    QTest::mouseMove(box, link->geometry().center());
    EXPECT_TRUE(link->underMouse());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().bold());
    EXPECT_TRUE(link->font().underline());
    // Bold text is wider; the label grows with it.
    EXPECT_EQ(link->size(), link->sizeHint());
    EXPECT_GT(link->width(), plainWidth);
    EXPECT_EQ(link->pos(), place);

    // A bare spot of the box: the picture ends at x 225, labInfo at y 176, and the row with Label6
    // starts at y 208.
    QTest::mouseMove(box, QPoint(300, 190));
    EXPECT_FALSE(link->underMouse());
    expectPlain();
    EXPECT_TRUE(desktop.urls.empty());
}

INSTANTIATE_TEST_SUITE_P(About, LinkTest,
                         ::testing::Values(LinkCase{"labEmail", "mailto:rozklad@example.org"},
                                           LinkCase{"labWWW2", "http://www.example.org/"},
                                           LinkCase{"labWWW1", "http://www.tarnel.example/"}),
                         [](const ::testing::TestParamInfo<LinkCase>& p) { return std::string(p.param.name); });

// --- Greetings -----------------------------------------------------------------

// labInfo spread over the box in red, in front of the picture and the labels,
// with the buttons still on top.
void ExpectOverAll(TfrmWineta* box, const QString& text, int pointSize)
{
    QLabel* info = Child<QLabel>(box, u"labInfo"_s);
    EXPECT_EQ(info->text(), text);
    // Normally labInfo is 169 by 169 at (232, 8); here it must cover the whole 401 by 337 of the
    // box.
    EXPECT_EQ(info->geometry(), box->rect());
    EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // pointSize() is -1 for a font set in pixels, as labInfo's is at first, so this also shows
    // that the font was replaced.
    EXPECT_EQ(info->font().pointSize(), pointSize);
    // Siblings are painted in the order of this list, so a higher index means nearer to the front.
    const QObjectList order = box->children();  // back to front
    for (const char16_t* below : {u"Image1", u"labEmail", u"labWWW1", u"labWWW2", u"labL", u"Label7"})
        EXPECT_LT(order.indexOf(Child<QLabel>(box, QString::fromUtf16(below))), order.indexOf(info));
    for (const char16_t* above : {u"Button1", u"Button2"})
        EXPECT_GT(order.indexOf(Child<QPushButton>(box, QString::fromUtf16(above))), order.indexOf(info));
    // The picture is hidden: where the bus was, the box's own colour.
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.pixelColor(110, 215), box->palette().color(QPalette::Window));
}

// One way to reach the greetings by clicking the picture and labInfo in turn. They take 49 pairs,
// picture first: 98 clicks. Starting with the text costs one more, 99, because that first click is
// out of turn and does not count.
struct ClickCase {
    const char* name;
    bool pictureFirst;
    int clicks;  // alternating clicks until the greetings show
};

class GreetingsTest : public AboutTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GreetingsTest, AlternatingClicks)
{
    const ClickCase& c = GetParam();
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    QLabel* picture = Child<QLabel>(box, u"Image1"_s);
    QLabel* info = Child<QLabel>(box, u"labInfo"_s);
    const QString infoText = info->text();
    // The text is compared before each click, so the greetings may appear with the last click and
    // not earlier. When pictureFirst is true, clicks 0, 2, 4 go to the picture; when it is false,
    // those go to the text.
    for (int i = 0; i < c.clicks; ++i) {
        ASSERT_EQ(info->text(), infoText) << "after " << i << " clicks";
        Click((i % 2 == 0) == c.pictureFirst ? picture : info);
    }
    ExpectOverAll(box, TfrmWineta::GreetingsText(), 10);
}

INSTANTIATE_TEST_SUITE_P(About, GreetingsTest,
                         ::testing::Values(ClickCase{"PictureFirst", true, 98}, ClickCase{"TextFirst", false, 99}),
                         [](const ::testing::TestParamInfo<ClickCase>& p) { return std::string(p.param.name); });

TEST_F(AboutTest, ClickOutOfTurnIsIgnoredAndDoesNotReset)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    QLabel* picture = Child<QLabel>(box, u"Image1"_s);
    QLabel* info = Child<QLabel>(box, u"labInfo"_s);
    const QString infoText = info->text();
    // Each round makes one valid pair, and the extra clicks must neither add to the count nor
    // clear it. In round 3 a click on the text comes while the picture is due; in round 1 the
    // picture is clicked twice more while the text is due.
    for (int pair = 0; pair < 49; ++pair) {
        // Extra clicks out of turn now and then, on either control.
        if (pair % 7 == 3)
            Click(info);
        Click(picture);
        if (pair % 5 == 1) {
            Click(picture);
            Click(picture);
        }
        // Round 48 leaves out its text click, so that the one after the loop completes the 49th
        // pair.
        if (pair < 48)
            Click(info);
        // The limit matters: 48 % 11 is also 4, and the text would be due then, so this extra
        // click would show the greetings too early.
        if (pair % 11 == 4 && pair < 48)
            Click(info);
        ASSERT_EQ(info->text(), infoText) << "after pair " << pair;
    }
    Click(info);
    ExpectOverAll(box, TfrmWineta::GreetingsText(), 10);
}

TEST_F(AboutTest, GreetingsComeBackAfterThePersonalMessage)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    QLabel* picture = Child<QLabel>(box, u"Image1"_s);
    QLabel* info = Child<QLabel>(box, u"labInfo"_s);
    for (int i = 0; i < 49; ++i) {
        Click(picture);
        Click(info);
    }
    ExpectOverAll(box, TfrmWineta::GreetingsText(), 10);
    // Nothing was typed before this, so the word still starts at the first key; the clicks on the
    // labels do not count as typing.
    Type(box, TfrmWineta::Word());
    ExpectOverAll(box, TfrmWineta::PersonalMessage(), 20);
    // A single click is enough, and it is the second one in a row on the text, so the order of the
    // clicks no longer matters once the greetings have been earned.
    Click(info);
    ExpectOverAll(box, TfrmWineta::GreetingsText(), 10);
}

// --- The personal message ------------------------------------------------------

struct WordCase {
    // What is typed into a newly opened box, and whether it must bring up the personal message.
    const char* name;
    QString typed;
    bool shown;
};

class WordTest : public AboutTest, public ::testing::WithParamInterface<WordCase> {};

// The word must match from the first key after opening. "xautobusy" ends in the right eight
// letters and still fails, so this is no search in the latest keys. Case counts too, while keys
// after the complete word do not take the message away.
TEST_P(WordTest, TypedFromTheFirstKey)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    const QString infoText = Child<QLabel>(box, u"labInfo"_s)->text();
    Type(box, GetParam().typed);
    if (GetParam().shown)
        ExpectOverAll(box, TfrmWineta::PersonalMessage(), 20);
    else
        EXPECT_EQ(Child<QLabel>(box, u"labInfo"_s)->text(), infoText);
}

INSTANTIATE_TEST_SUITE_P(
    About, WordTest,
    ::testing::Values(WordCase{"Word", u"autobusy"_s, true}, WordCase{"MoreAfterIt", u"autobusy, autobusy"_s, true},
                      WordCase{"AfterAnotherLetter", u"xautobusy"_s, false},
                      WordCase{"AfterASpace", u" autobusy"_s, false}, WordCase{"CapsLock", u"AUTOBUSY"_s, false},
                      WordCase{"OneCapital", u"Autobusy"_s, false}, WordCase{"WrongLetterWithin", u"autobuzy"_s, false},
                      WordCase{"CutShort", u"autobus"_s, false}),
    [](const ::testing::TestParamInfo<WordCase>& p) { return std::string(p.param.name); });

TEST_F(AboutTest, KeysWithoutCharactersAndKeysElsewhereDoNotCount)
{
    // The notes are not empty here, although it is the typing into their window that matters: the
    // keys go to a widget of another window.
    WriteFiles(Header(1, 0, 1, 1, 2002, "Uwagi"), Header(1, 0, 1, 1, 2002));
    TfrmWineta* box = ShowBox();
    Click(Child<QPushButton>(box, u"Button2"_s));
    ASSERT_EQ(NotesWindows().size(), 1u);
    // Typed into the notes window, not the box.
    QTest::keyClicks(Child<QPlainTextEdit>(NotesWindows()[0], u"Memo"_s), u"xyz"_s);
    // The same choice as in Type(), needed here because keyClick() sends keys that have no text.
    QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
    // Shift and F5 carry no character. If either counted as a wrong first key, the word typed next
    // would fail, just as "xautobusy" does.
    QTest::keyClick(focused, Qt::Key_Shift);
    QTest::keyClick(focused, Qt::Key_F5);
    Type(box, TfrmWineta::Word());
    ExpectOverAll(box, TfrmWineta::PersonalMessage(), 20);
}

TEST_F(AboutTest, AWrongStartIsForgottenWhenTheBoxOpensAgain)
{
    WriteFiles(Header(1, 0, 1, 1, 2002), Header(1, 0, 1, 1, 2002));
    TfrmWineta* first = ShowBox();
    const QString infoText = Child<QLabel>(first, u"labInfo"_s)->text();
    // The leading q spoils the start, so the correct word after it changes nothing in this box.
    Type(first, u"q"_s + TfrmWineta::Word());
    EXPECT_EQ(Child<QLabel>(first, u"labInfo"_s)->text(), infoText);
    first->close();

    // A new object, so the failed start of the first box must not carry over; progress kept in
    // something shared would fail here.
    TfrmWineta* second = ShowBox();
    Type(second, TfrmWineta::Word());
    ExpectOverAll(second, TfrmWineta::PersonalMessage(), 20);
}

}  // namespace
