// The notes window: the line file's timetable notes, read-only, on top.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

#include "about/memo.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"
#include "text/cp1250.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// Finds the text field by its object name. A missing field is reported here and null is returned,
// because gtest's ASSERT macros work only in functions that return void.
QPlainTextEdit* MemoOf(const TfrmMemo* window)
{
    auto* memo = window->findChild<QPlainTextEdit*>(u"Memo"_s);
    EXPECT_NE(memo, nullptr);
    return memo;
}

QPushButton* OkOf(const TfrmMemo* window)
{
    auto* ok = window->findChild<QPushButton*>(u"BitBtn1"_s);
    EXPECT_NE(ok, nullptr);
    return ok;
}

// One string per text block, that is per line break in the text and not per wrapped row. An empty
// document still has one block and so gives one empty string.
QStringList Lines(const QPlainTextEdit* memo)
{
    QStringList lines;
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

// Carries out pending deleteLater calls at once. Outside a running event loop Qt leaves them
// waiting, and processEvents alone would not destroy a closed window.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens notes windows and clears them away after each test. The windows delete themselves on
// closing, so the fixture holds them through QPointer, which turns null when that happens.
class MemoTest : public ::testing::Test {
protected:
    TfrmMemo* Open(const QString& text)
    {
        // On the heap, because the window is deleted when it closes. It is recorded before it is
        // shown, so TearDown closes it even when the wait for exposure fails.
        auto* window = new TfrmMemo(text);
        windows.emplace_back(window);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    void TearDown() override
    {
        // A test may already have closed some of its windows; their pointers are null by now and
        // are skipped.
        for (const QPointer<TfrmMemo>& window : windows)
            if (window)
                window->close();
        FlushDeletes();
    }

    std::vector<QPointer<TfrmMemo>> windows;
};

TEST_F(MemoTest, WindowAndControls)
{
    TfrmMemo* window = Open(u"Uwagi"_s);
    EXPECT_EQ(window->windowTitle(), u"Dodatkowe uwagi odnośnie rozkładu jazdy"_s);
    EXPECT_EQ(window->size(), QSize(369, 153));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->parentWidget(), nullptr);

    QPlainTextEdit* memo = MemoOf(window);
    EXPECT_EQ(memo->geometry(), QRect(0, 0, 369, 121));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QPushButton* ok = OkOf(window);
    // The button ends exactly in the window's corner: 240 + 129 = 369 across and 128 + 25 = 153
    // down, below the text field that ends at 121.
    EXPECT_EQ(ok->geometry(), QRect(240, 128, 129, 25));
    EXPECT_EQ(ok->text(), u"OK"_s);
    EXPECT_FALSE(ok->icon().isNull());
}

// A text and the lines it must be shown as. The name becomes part of the test's name, where gtest
// accepts only letters, digits and underscores.
struct TextCase {
    const char* name;
    QString text;
    QStringList lines;
};

class MemoTextTest : public MemoTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MemoTextTest, ShownLineByLine)
{
    TfrmMemo* window = Open(GetParam().text);
    EXPECT_EQ(Lines(MemoOf(window)), GetParam().lines);
}

// A CR LF pair is one break, while a lone CR or LF is a break too, so the mixed text gives four
// lines. A break at the very end leaves an empty last line.
INSTANTIATE_TEST_SUITE_P(Memo, MemoTextTest,
                         ::testing::Values(TextCase{"Empty", QString(), {QString()}},
                                           TextCase{"OneLine", u"Zażółć gęślą jaźń"_s, {u"Zażółć gęślą jaźń"_s}},
                                           TextCase{"WindowsBreaks",
                                                    u"Rozkład ważny od 1 grudnia.\r\nLinie nocne: piątki."_s,
                                                    {u"Rozkład ważny od 1 grudnia."_s, u"Linie nocne: piątki."_s}},
                                           TextCase{"UnixBreaks", u"Pierwsza\nDruga"_s, {u"Pierwsza"_s, u"Druga"_s}},
                                           TextCase{
                                               "BlankLine", u"Góra\r\n\r\nDół"_s, {u"Góra"_s, QString(), u"Dół"_s}},
                                           TextCase{"Mixed", u"a\r\nb\nc\rd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
                                           TextCase{"TrailingBreak", u"Koniec\r\n"_s, {u"Koniec"_s, QString()}}),
                         [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

struct LimitCase {
    const char* name;
    QString text;
    QString shown;
};

class MemoLimitTest : public MemoTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MemoLimitTest, AtMost1024Characters)
{
    TfrmMemo* window = Open(GetParam().text);
    EXPECT_EQ(MemoOf(window)->toPlainText(), GetParam().shown);
}

// In the last case 511 letters and the two characters of the break leave room for 1024 - 513 = 511
// of the 600 that follow. The shown text has only 1023 characters, since the break comes back as a
// single one. The accented letter checks that characters are counted, not UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(Memo, MemoLimitTest,
                         ::testing::Values(LimitCase{"Exactly", QString(1024, u'x'), QString(1024, u'x')},
                                           LimitCase{"OneOver", QString(1024, u'x') + u'y', QString(1024, u'x')},
                                           LimitCase{"FarOver", QString(5000, u'ą'), QString(1024, u'ą')},
                                           // A line break counts as the two characters it is in the file.
                                           LimitCase{"BreaksCount", QString(511, u'a') + u"\r\n"_s + QString(600, u'b'),
                                                     QString(511, u'a') + u'\n' + QString(511, u'b')}),
                         [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

TEST_F(MemoTest, WholeNotesFieldOfTheLineFile)
{
    // A notes field filled to its last byte, no NUL, with Windows line
    // breaks and Windows-1250 letters; the stop file's notes are not shown.
    std::string notes;
    // Whole lines are added until the field is full or overfull, then the resize cuts the text to
    // the exact width, which leaves no room for a terminating NUL.
    for (int i = 1; notes.size() < FileHeader::kNotesWidth; ++i)
        notes += "Linia " + std::to_string(i) + " kursuje w \x9Cwi\xEAta.\r\n";
    notes.resize(FileHeader::kNotesWidth);
    TempDir dir;
    Network network;
    network.stops = {MakeStop(1, "Rynek", {1})};
    network.lines = {MakeLine(1, {1}, {{0}})};  // route: 1; variant A: 0
    network.header.notes = notes;
    WriteBytes(dir.Path() / "l.dat", LineFileBytes(network));
    // The line file is already written with the long notes, so this changes the stop file only.
    // Different texts show which of the two headers was read.
    network.header.notes = "Uwagi przystank\xF3w";
    WriteBytes(dir.Path() / "p.dat", StopFileBytes(network));
    TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    FileHeader header;
    plik.ReadLineHeader(header);

    TfrmMemo* window = Open(FromCp1250(header.Notes()));
    // toPlainText separates lines with a bare LF, so the expected text is brought to that form.
    QString expected = FromCp1250(notes);
    expected.replace(u"\r\n"_s, u"\n"_s);
    EXPECT_EQ(MemoOf(window)->toPlainText(), expected);
    // The expected text went through the same conversion as the shown one, so an error there would
    // cancel out; this literal pins down the decoded letters.
    EXPECT_TRUE(MemoOf(window)->toPlainText().startsWith(u"Linia 1 kursuje w święta.\nLinia 2 "_s));
}

TEST_F(MemoTest, ReadableAndCopyableButNotChangeable)
{
    const QString text = u"Linie nocne kursują w piątki."_s;
    TfrmMemo* window = Open(text);
    QPlainTextEdit* memo = MemoOf(window);
    // The keys go to the text field itself, so typing, Backspace and Delete are each tried where
    // an editable field would change.
    memo->setFocus();
    QTest::keyClicks(memo, u"xyz"_s);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), text);

    // Emptied first, so that text left from before cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MemoTest, LongLinesWrap)
{
    // Twenty times eleven characters make 220 in a single line, far wider than the 369 pixel
    // window.
    QString line;
    for (int i = 0; i < 20; ++i)
        line += u"przystanek "_s;
    TfrmMemo* window = Open(line);
    QPlainTextEdit* memo = MemoOf(window);
    EXPECT_EQ(memo->document()->blockCount(), 1);
    // One block laid out in several rows shows that the wrapping is visual only; a scroll range of
    // 0 means that nothing sticks out sideways.
    EXPECT_GT(memo->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MemoTest, EachWindowClosesOnItsOwnAndIsDestroyed)
{
    QPointer<TfrmMemo> first = Open(u"Pierwsze"_s);
    QPointer<TfrmMemo> second = Open(u"Drugie"_s);
    // The first window is closed by its button and the second by close(), so both ways must end in
    // destruction. In between, the second must stay open with its own text.
    QTest::mouseClick(OkOf(first), Qt::LeftButton);
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(MemoOf(second)->toPlainText(), u"Drugie"_s);

    // The window's own close button.
    second->close();
    FlushDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST_F(MemoTest, EachNewWindowIsCascadedFromTheLastInsideTheScreen)
{
    QPointer<TfrmMemo> first = Open(u"Pierwsze"_s);
    // Moved to a known place near the top left, so that two more windows have room below and to
    // the right. The events are processed so that the next window sees the new position.
    first->move(first->screen()->availableGeometry().topLeft() + QPoint(50, 40));
    QApplication::processEvents();
    QPointer<TfrmMemo> second = Open(u"Drugie"_s);
    QPointer<TfrmMemo> third = Open(u"Trzecie"_s);
    const QPoint step = second->frameGeometry().topLeft() - first->frameGeometry().topLeft();
    EXPECT_GT(step.x(), 0);
    // The offset is the same across and down, and the third window must repeat it from the second,
    // not from the first.
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(third->frameGeometry().topLeft() - second->frameGeometry().topLeft(), step);

    // At the bottom of the screen the next one starts again at its top-left corner.
    const QRect area = third->screen()->availableGeometry();
    // The frame's lower edge now lies one pixel above the end of the usable area, so a further
    // step down does not fit, while there is still room to the right.
    third->move(area.left() + 10, area.bottom() - third->frameGeometry().height());
    QApplication::processEvents();
    QPointer<TfrmMemo> fourth = Open(u"Czwarte"_s);
    EXPECT_EQ(fourth->frameGeometry().topLeft(), area.topLeft());
    for (const QPointer<TfrmMemo>& window : {first, second, third, fourth})
        window->close();
    FlushDeletes();
}

// Qt ends the event loop when the last window closes, and a notes window without a parent counts
// as one. The test requires that closing the main window still ends the loop and destroys the
// notes window.
TEST_F(MemoTest, AWindowOfTheApplicationEndsWithTheProgram)
{
    // The main window stands alone; a notes window is open when it closes.
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QPointer<TfrmMemo> window = Open(u"Uwagi"_s);

    bool ranOut = false;
    QTimer safety;  // ends the message loop should the program not end by itself
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        ranOut = true;
        QCoreApplication::quit();
    });
    safety.start(5000);
    // Posted with a zero delay so that the close happens inside exec; closing before it would
    // leave the loop with no event to end it.
    QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
    QApplication::exec();
    // Tells a normal end from one forced by the five second timer, which keeps a failure from
    // hanging the whole test run.
    EXPECT_FALSE(ranOut) << "the notes window kept the program running";
    EXPECT_TRUE(window.isNull());
}

}  // namespace
