// The list box of the windows: when its click fires, the prefix find, the
// rows under the mouse and the columns of a multi-column list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "platform/listbox.h"
#include "tests/support/gui_support.h"

using namespace Qt::StringLiterals;

namespace {

// Twenty names, shown in a list five rows high.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetItemHeight(16);
        for (int i = 0; i < 20; ++i)
            list.addItem(u"Przystanek %1"_s.arg(i, 2, 10, QChar(u'0')));
        list.addItem(u"Rynek"_s);
        list.addItem(u"rybna"_s);
        list.resize(200, 5 * 16 + 2 * list.frameWidth());
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint CentreOf(int row) { return list.visualItemRect(list.item(row)).center(); }

    ListBox list;
    QSignalSpy clicks{&list, &ListBox::Click};
};

}  // namespace

TEST_F(ListBoxTest, MouseClickOnAnEntrySelectsItAndClicks)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
    EXPECT_EQ(list.SelectedRow(), 2);
    EXPECT_EQ(clicks.count(), 1);
    // Clicking the selected entry again clicks again.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ListBoxTest, ClickBelowTheLastEntryNeitherClicksNorDropsTheSelection)
{
    ListBox shortList;
    shortList.SetItemHeight(16);
    shortList.addItems({u"a"_s, u"b"_s});
    shortList.resize(100, 100);
    shortList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shortList));
    QSignalSpy shortClicks(&shortList, &ListBox::Click);
    QTest::mouseClick(shortList.viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_EQ(shortList.SelectedRow(), 0);
    QTest::mouseClick(shortList.viewport(), Qt::LeftButton, {}, QPoint(10, 90));
    EXPECT_EQ(shortList.SelectedRow(), 0);
    EXPECT_EQ(shortClicks.count(), 1);
    EXPECT_EQ(shortList.RowAt(QPoint(10, 90)), -1);
    EXPECT_EQ(shortList.RowAt(QPoint(10, 20)), 1);
}

TEST_F(ListBoxTest, SelectionByTheProgramDoesNotClick)
{
    list.SelectRow(3);
    EXPECT_EQ(list.SelectedRow(), 3);
    list.SelectRow(-1);
    EXPECT_EQ(list.SelectedRow(), -1);
    list.SelectRow(99);
    EXPECT_EQ(list.SelectedRow(), -1);
    EXPECT_EQ(clicks.count(), 0);
}

struct KeyCase {
    const char* name;
    int startRow;  // -1: nothing selected
    Qt::Key key;
    int expectedRow;
    bool clicks;
};

class ListBoxKeyTest : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListBoxKeyTest, KeyboardMovesClick)
{
    const KeyCase& c = GetParam();
    list.SelectRow(c.startRow);
    list.setFocus();
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.SelectedRow(), c.expectedRow);
    EXPECT_EQ(clicks.count(), c.clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListBoxKeyTest,
    ::testing::Values(KeyCase{"Down", 2, Qt::Key_Down, 3, true}, KeyCase{"Up", 2, Qt::Key_Up, 1, true},
                      KeyCase{"UpAtTheTop", 0, Qt::Key_Up, 0, false},
                      KeyCase{"DownAtTheBottom", 21, Qt::Key_Down, 21, false},
                      KeyCase{"Home", 7, Qt::Key_Home, 0, true}, KeyCase{"End", 2, Qt::Key_End, 21, true},
                      KeyCase{"PageDown", 0, Qt::Key_PageDown, 4, true}, KeyCase{"PageUp", 10, Qt::Key_PageUp, 6, true},
                      KeyCase{"DownNothingSelected", -1, Qt::Key_Down, 0, true},
                      KeyCase{"EndNothingSelected", -1, Qt::Key_End, 21, true},
                      KeyCase{"Letter", 0, Qt::Key_R, 20, true},
                      KeyCase{"LetterNothingSelected", -1, Qt::Key_R, 20, true}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(ListBoxTest, PrefixFindRunsFromTheTopIgnoringCase)
{
    list.SelectRow(21);
    EXPECT_EQ(list.FindPrefix(u"RY"_s), 20);
    EXPECT_EQ(list.FindPrefix(u"rynek"_s), 20);
    EXPECT_EQ(list.FindPrefix(u"rybna"_s), 21);
    EXPECT_EQ(list.FindPrefix(u"przystanek 1"_s), 10);
    EXPECT_EQ(list.FindPrefix(u"Zielona"_s), -1);
}

TEST_F(ListBoxTest, AnEntryCutWithAnEllipsisHasItsWholeTextAsTheHint)
{
    const QString whole = u"Cmentarz Komunalny - Brama Północna, przystanek na żądanie"_s;
    list.item(1)->setText(whole);
    const auto hintOver = [this](int row) {
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        return list.viewport()->toolTip();
    };
    EXPECT_EQ(hintOver(1), whole);
    EXPECT_EQ(hintOver(0), QString());
    // A hint the window gives the list is the list's hint.
    list.SetHint(u"Linia"_s);
    EXPECT_EQ(hintOver(1), u"Linia"_s);
}

TEST(ListBoxColumns, EntriesFillColumnsTopToBottom)
{
    ListBox list;
    list.SetItemHeight(16);
    list.setFrameShape(QFrame::NoFrame);
    list.resize(240, 4 * 16);
    list.SetColumns(4);
    for (int i = 0; i < 10; ++i)
        list.addItem(QString::number(i));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    // Four columns of 60 pixels, each filled from the top before the next begins.
    int k = 1;
    while (k < list.count() && list.visualItemRect(list.item(k)).left() == 0)
        ++k;
    ASSERT_GE(k, 2);
    for (int i = 0; i < k; ++i)
        EXPECT_EQ(list.visualItemRect(list.item(i)).topLeft(), QPoint(0, 16 * i)) << i;
    EXPECT_EQ(list.visualItemRect(list.item(k)).topLeft(), QPoint(60, 0));
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 16);

    // No columns is one column.
    list.SetColumns(0);
    QApplication::processEvents();
    EXPECT_EQ(list.visualItemRect(list.item(k)).left(), 0);
}

TEST(ListBoxEmpty, TheScrollBarsGoAtOnce)
{
    // Forty entries in four columns four rows high: a horizontal scroll bar.
    ListBox list;
    list.SetItemHeight(16);
    list.resize(240, 100);
    list.SetColumns(4);
    for (int i = 0; i < 40; ++i)
        list.addItem(QString::number(i));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    ASSERT_TRUE(list.horizontalScrollBar()->isVisible());
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());

    // Gone before any event is handled, so that the next paint shows none.
    list.Empty();
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    list.Empty();
    EXPECT_EQ(list.count(), 0);

    // Filled again, it starts at its first column.
    for (int i = 0; i < 40; ++i)
        list.addItem(QString::number(i));
    EXPECT_TRUE(QTest::qWaitFor([&list] { return list.horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(list.visualItemRect(list.item(0)).topLeft(), QPoint(0, 0));
}

namespace {

// Names whose caseless prefixes are easy to get wrong: Polish letters in both
// cases, letters whose folding is not their lower case, characters outside
// the basic plane (written as surrogate pairs), an empty entry.
QStringList TrickyNames()
{
    return {u"Łódzka"_s,  u"łódzka 2"_s,    u"ŁÓDZKA 3"_s, u"Ślęża"_s,    u"ślężna"_s, u"Straße"_s, u"STRASSE"_s,
            u"Σίσυφος"_s, u"ΣΊΣΥΦΟΣ"_s,     u"İstanbul"_s, u"istanbul"_s, u"ıslak"_s,  u"𐐀bc"_s,    u"𐐨bc"_s,
            u"Rynek"_s,   u"Rynek Górny"_s, u"rynek"_s,    QString(),     u"Ąb"_s,     u"ąB"_s,     u"a"_s};
}

QStringList TrickyPrefixes()
{
    return {u"ł"_s,
            u"Ł"_s,
            u"łódzka"_s,
            u"ŁÓDZKA 3"_s,
            u"śl"_s,
            u"ŚLĘŻN"_s,
            u"strasse"_s,
            u"straß"_s,
            u"σίσυφος"_s,
            u"ς"_s,
            u"İ"_s,
            u"i"_s,
            u"I"_s,
            u"ı"_s,
            u"𐐨"_s,
            u"𐐀B"_s,
            u"\xD801"_s,
            u"rynek "_s,
            u"RYNEK"_s,
            u"ą"_s,
            u"a"_s,
            u"zzz"_s,
            u"Rynek Górny i"_s};
}

// The first row whose text begins with the prefix, read from the top.
int ScanForPrefix(const ListBox& list, const QString& prefix)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text().startsWith(prefix, Qt::CaseInsensitive))
            return row;
    return -1;
}

}  // namespace

TEST(ListBoxPrefix, LongListAnswersAsAScanFromTheTop)
{
    // The tricky names among two thousand others, twice, so that each prefix
    // has earlier and later candidates; then the list changes under the index.
    ListBox list;
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        names.push_back("Przystanek " + std::to_string(i));
        if (i % 97 == 0)
            for (const QString& tricky : TrickyNames())
                names.push_back(tricky.toStdString());
    }
    for (const std::string& name : names)
        list.addItem(QString::fromStdString(name));
    ASSERT_GT(list.count(), 2000);

    auto checkAll = [&list](const char* when) {
        for (const QString& prefix : TrickyPrefixes() + QStringList{u"przystanek 1999"_s, u"PRZYSTANEK 1"_s})
            EXPECT_EQ(list.FindPrefix(prefix), ScanForPrefix(list, prefix)) << when << ": " << prefix.toStdString();
    };
    checkAll("as filled");

    list.insertItem(0, u"łódzka 0"_s);
    list.item(5)->setText(u"Straßenbahn"_s);
    delete list.takeItem(list.count() - 1);
    checkAll("after changes");
    EXPECT_EQ(list.FindPrefix(u"ŁÓDZ"_s), 0);
    EXPECT_EQ(list.FindPrefix(u"strassenb"_s), ScanForPrefix(list, u"strassenb"_s));

    list.clear();
    EXPECT_EQ(list.FindPrefix(u"Rynek"_s), -1);
}
