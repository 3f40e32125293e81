// The list box over a vector of names: the same clicks as the list box of
// the windows, the prefix find and the type-ahead answered from its index
// exactly as a scan of every entry (and the item views' own type-ahead)
// would answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/namelistbox.h"
#include "platform/sorting.h"
#include "tests/support/gui_support.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// Names whose caseless prefixes are easy to get wrong in Windows-1250: Polish
// letters in both cases, names that begin alike, an empty name.
QStringList TrickyNames()
{
    return {u"Łódzka"_s,   u"łódzka 2"_s,    u"ŁÓDZKA 3"_s, u"Ślęża"_s,        u"ślężna"_s,
            u"Rynek"_s,    u"Rynek Górny"_s, u"rynek"_s,    QString(),         u"Ąb"_s,
            u"ąB"_s,       u"a"_s,           u"Ab"_s,       u"Żabia"_s,        u"zabia"_s,
            u"Źródlana"_s, u"Łąkowa"_s,      u"Lipowa"_s,   u"Plac Wolności"_s};
}

QStringList TrickyPrefixes()
{
    return {u"ł"_s, u"Ł"_s,     u"łódzka"_s, u"ŁÓDZKA 3"_s, u"śl"_s, u"ŚLĘŻN"_s, u"rynek "_s,        u"RYNEK"_s,
            u"ą"_s, u"a"_s,     u"ab"_s,     u"z"_s,        u"ż"_s,  u"zzz"_s,   u"Rynek Górny i"_s, u"p"_s,
            u"L"_s, u"plac w"_s};
}

std::vector<std::string> Raw(const QStringList& texts)
{
    std::vector<std::string> raw;
    for (const QString& text : texts)
        raw.push_back(ToCp1250Strict(text.toStdString(), "name"));
    return raw;
}

// A long list (long enough for its index to be made aside): the tricky names
// many times over, numbered, in shuffled order.
QStringList LongList()
{
    QStringList texts;
    for (int copy = 0; copy < 120; ++copy)
        for (const QString& name : TrickyNames())
            texts.append(copy % 3 == 0 ? name : name + u" %1"_s.arg(copy));
    std::mt19937 random(5);
    std::shuffle(texts.begin(), texts.end(), random);
    return texts;
}

QStringList Shown(const NameListBox& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.Text(row));
    return texts;
}

int ScanForPrefix(const NameListBox& list, const QString& prefix)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.Text(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    return -1;
}

}  // namespace

TEST(NameListBox, ShowsTheNamesCollatedOrInTheirOrderWithTheirBytes)
{
    const QStringList texts = TrickyNames();
    NameListBox list;
    list.SetNames(Raw(texts), false);
    EXPECT_EQ(Shown(list), texts);
    QStringList sorted = texts;
    SortNames(sorted);
    list.SetNames(Raw(texts), true);
    EXPECT_EQ(Shown(list), sorted);
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_EQ(list.Raw(row), ToCp1250Strict(sorted[row].toStdString(), "name"));
        EXPECT_EQ(list.model()->index(row, 0).data(NameListBox::RawRole).toByteArray(),
                  QByteArray(list.Raw(row).data(), static_cast<qsizetype>(list.Raw(row).size())));
    }
    // Another list shows the same names, in the same order.
    NameListBox other;
    other.SetNamesOf(list);
    EXPECT_EQ(Shown(other), sorted);
}

TEST(NameListBox, PrefixFindAnswersAsAScanFromTheTop)
{
    for (const bool sorted : {false, true}) {
        NameListBox list;
        list.SetNames(Raw(LongList()), sorted);
        for (const QString& prefix : TrickyPrefixes())
            EXPECT_EQ(list.FindPrefix(prefix), ScanForPrefix(list, prefix)) << prefix.toStdString() << sorted;
        EXPECT_EQ(list.FindPrefix(QString()), 0);
    }
    NameListBox empty;
    EXPECT_EQ(empty.FindPrefix(u"a"_s), -1);
}

// Typing at the list moves to the entry that the item views' own type-ahead
// would choose (a QListWidget of the same texts is the reference), for
// letters typed apart (each a search of its own) and together.
TEST(NameListBox, TypeAheadChoosesAsTheItemViewsDo)
{
    const QStringList texts = [] {
        QStringList t = LongList();
        SortNames(t);
        return t;
    }();
    const int interval = QApplication::keyboardInputInterval();
    std::mt19937 random(11);
    const QString letters = u"aąbłlŁprRsśzżŻ "_s;
    for (const int gap : {-1, 1000000}) {  // every letter apart; every letter together
        QApplication::setKeyboardInputInterval(gap);
        NameListBox list;
        list.SetNames(Raw(texts), true);
        QListWidget reference;
        reference.addItems(texts);
        for (int step = 0; step < 400; ++step) {
            if (step % 7 == 0) {
                const int row = static_cast<int>(random() % static_cast<unsigned>(texts.size()));
                list.setCurrentRow(row);
                reference.setCurrentRow(row);
            }
            const QString typed = step % 5 == 0 ? QString() : letters.mid(random() % letters.size(), 1);
            list.keyboardSearch(typed);
            reference.keyboardSearch(typed);
            ASSERT_EQ(list.currentRow(), reference.currentRow())
                << "step " << step << " typed " << typed.toStdString() << " gap " << gap;
        }
    }
    QApplication::setKeyboardInputInterval(interval);
}

// Twenty names, shown five rows high.
class NameListBoxClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetItemHeight(16);
        QStringList texts;
        for (int i = 0; i < 20; ++i)
            texts.append(u"Przystanek %1"_s.arg(i, 2, 10, QChar(u'0')));
        texts.append(u"Rynek"_s);
        list.SetNames(Raw(texts), false);
        list.resize(200, 5 * 16 + 2 * list.frameWidth());
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint CentreOf(int row) { return list.visualRect(list.model()->index(row, 0)).center(); }

    NameListBox list;
    QSignalSpy clicks{&list, &NameListBox::Click};
};

TEST_F(NameListBoxClickTest, UserMovesClickAndTheProgramsDoNot)
{
    EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).height(), 16);
    list.SelectRow(3);
    EXPECT_EQ(list.SelectedRow(), 3);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
    EXPECT_EQ(list.SelectedRow(), 2);
    EXPECT_EQ(clicks.count(), 1);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.SelectedRow(), 3);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&list, Qt::Key_R);
    EXPECT_EQ(list.SelectedRow(), 20);
    EXPECT_EQ(clicks.count(), 3);
    // A right click, and a click below the last entry, pick nothing.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, CentreOf(1));
    list.SelectRow(-1);
    EXPECT_EQ(list.SelectedRow(), -1);
    EXPECT_EQ(clicks.count(), 3);
}

// The keys, the mouse and the scroll bar move the list as they move the item
// views' own list of entries of one height (a QListWidget is the reference):
// the same entry chosen, the same entry at the top, the same places, in
// lists that show a whole number of entries, a part of one more, a single
// entry and less than one, and lists made higher or lower meanwhile.
TEST(NameListBox, MovesAndScrollsAsTheItemViewsDo)
{
    constexpr int kRows = 40;
    constexpr int kHeight = 16;
    QStringList texts;
    for (int i = 0; i < kRows; ++i)
        texts.append(u"Przystanek %1"_s.arg(i));
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up,  Qt::Key_PageDown, Qt::Key_PageUp,
                            Qt::Key_Home, Qt::Key_End, Qt::Key_Left,     Qt::Key_Right};
    for (const int view : {5 * kHeight, 5 * kHeight + 7, kHeight, kHeight - 6}) {
        SCOPED_TRACE("view " + std::to_string(view));
        NameListBox list;
        list.SetItemHeight(kHeight);
        list.SetNames(Raw(texts), false);
        QListWidget reference;
        reference.setUniformItemSizes(true);
        for (const QString& text : texts)
            (new QListWidgetItem(text, &reference))->setSizeHint(QSize(0, kHeight));
        for (QAbstractItemView* shown : std::initializer_list<QAbstractItemView*>{&list, &reference}) {
            shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            shown->resize(200, view + 2 * shown->frameWidth());
            shown->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        ASSERT_EQ(list.viewport()->size(), reference.viewport()->size());
        list.setCurrentRow(0);
        reference.setCurrentRow(0);
        std::mt19937 random(3);
        for (int step = 0; step < 300; ++step) {
            const unsigned pick = random() % 13;
            std::string did;
            if (pick < 8) {
                did = "key " + std::to_string(keys[pick]);
                QTest::keyClick(&list, keys[pick]);
                QTest::keyClick(&reference, keys[pick]);
            } else if (pick < 10) {
                // A click anywhere in view, on an entry or below the last.
                const QPoint at(static_cast<int>(random() % 150),
                                static_cast<int>(random() % static_cast<unsigned>(list.viewport()->height())));
                did = "click " + std::to_string(at.y());
                EXPECT_EQ(list.RowAt(at), reference.indexAt(at).row()) << did;
                if (list.RowAt(at) >= 0) {
                    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseClick(reference.viewport(), Qt::LeftButton, {}, at);
                }
            } else if (pick == 12) {
                // Two entries high or more: in a view of one entry and a part
                // the item views' page keys do not move, where this list's
                // move by one entry, as in a view of one entry or less.
                const int height = 2 * kHeight + static_cast<int>(random() % (9 * kHeight));
                did = "resize to " + std::to_string(height);
                list.resize(200, height + 2 * list.frameWidth());
                reference.resize(200, height + 2 * reference.frameWidth());
                QApplication::processEvents();
            } else {
                const int row = static_cast<int>(random() % kRows);
                did = "program picks " + std::to_string(row);
                list.SelectRow(row);
                reference.setCurrentRow(row);
                reference.scrollTo(reference.currentIndex());
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + did);
            QScrollBar* ours = list.verticalScrollBar();
            QScrollBar* theirs = reference.verticalScrollBar();
            ASSERT_EQ(list.currentRow(), reference.currentRow());
            ASSERT_EQ(list.SelectedRow(), reference.currentRow());
            ASSERT_EQ(ours->value(), theirs->value());
            // In a view lower than one entry the item views let the bar go
            // one entry past the last, onto an empty view; this list stops
            // with the last entry in view.
            if (list.viewport()->height() >= kHeight) {
                ASSERT_EQ(ours->maximum(), theirs->maximum());
                ASSERT_EQ(ours->pageStep(), theirs->pageStep());
            }
            const QModelIndex current = list.model()->index(list.currentRow(), 0);
            ASSERT_EQ(list.visualRect(current), reference.visualRect(reference.currentIndex()));
        }
    }
}

// An entry the program selects before the list is shown is brought into view
// when it is shown, as the item views do it: at the bottom of the list as it
// is then, not of the size it had before it was laid out.
TEST(NameListBox, EntrySelectedBeforeShowingIsPlacedAsTheItemViewsPlaceIt)
{
    QStringList texts;
    for (int i = 0; i < 200; ++i)
        texts.append(u"Przystanek %1"_s.arg(i));
    for (const int row : {0, 3, 120, 199}) {
        SCOPED_TRACE("row " + std::to_string(row));
        QWidget window;
        window.resize(420, 300);
        NameListBox list(&window);
        list.SetItemHeight(13);
        list.SetNames(Raw(texts), false);
        list.setGeometry(0, 0, 200, 20 * 13 + 5);
        QListWidget reference(&window);
        reference.setUniformItemSizes(true);
        for (const QString& text : texts)
            (new QListWidgetItem(text, &reference))->setSizeHint(QSize(0, 13));
        reference.setGeometry(210, 0, 200, 20 * 13 + 5);
        list.SelectRow(row);
        const QModelIndex index = reference.model()->index(row, 0);
        reference.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        reference.scrollTo(index);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        EXPECT_EQ(list.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
        EXPECT_EQ(list.SelectedRow(), row);
    }
}

// Entries are drawn as the item views' own list draws them, pixel for pixel
// (a QListWidget of the same texts, size and state is the reference): under
// the program's style and under Windows, in an inactive window and with the
// list focused or disabled, scrolled to a part of an entry, narrow enough to
// cut long names, and with texts that are drawn otherwise (control
// characters, blanks at either end, letters the font lacks).
TEST(NameListBox, DrawsEntriesAsTheItemViewsDo)
{
    std::vector<std::string> raw = Raw(TrickyNames());
    for (const QString& text :
         {u"Plac Wolności – Dworzec Główny, stanowisko przesiadkowe nr 12"_s, u"„Pod Żurawiem” … ™ §"_s,
          u"  dwie spacje na początku"_s, u"spacja na końcu "_s, u"Aleja  Róż"_s, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_s})
        raw.push_back(ToCp1250Strict(text.toStdString(), "name"));
    raw.push_back("Kontrolny \x81\x83 \x98 znak");
    raw.push_back("Tab\tulator");
    std::vector<std::string> many;
    for (int copy = 0; copy < 3; ++copy)
        many.insert(many.end(), raw.begin(), raw.end());
    QStringList texts;
    for (const std::string& name : many)
        texts.append(FromCp1250(name));

    struct Case {
        const char* what;
        const char* style;  // nullptr: the program's own
        int width;
        bool focused;
        bool enabled;
        int top;       // the entry at the top
        int selected;  // -1: none
    };
    const Case cases[] = {
        {"inactive", nullptr, 220, false, true, 0, 3},   {"focused, scrolled", nullptr, 220, true, true, 17, 20},
        {"narrow", nullptr, 90, true, true, 0, 1},       {"disabled", nullptr, 160, false, false, 25, 30},
        {"windows", "Windows", 160, true, true, 20, 22}, {"windows, inactive", "Windows", 90, false, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QStyle> style(c.style ? QStyleFactory::create(QString::fromLatin1(c.style)) : nullptr);
        QWidget window;
        window.resize(2 * c.width + 30, 260);
        NameListBox list(&window);
        list.SetItemHeight(13);
        list.SetNames(many, false);
        QListWidget reference(&window);
        reference.setUniformItemSizes(true);
        for (const QString& text : texts)
            (new QListWidgetItem(text, &reference))->setSizeHint(QSize(0, 13));
        QAbstractItemView* both[] = {&list, &reference};
        for (int i = 0; i < 2; ++i) {
            if (style)
                both[i]->setStyle(style.get());
            both[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            both[i]->setGeometry(i * (c.width + 10), 0, c.width, 15 * 13 + 6 + 2 * both[i]->frameWidth());
            both[i]->setEnabled(c.enabled);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWidget other;
        if (!c.focused) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        } else {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        list.SelectRow(c.selected);
        reference.setCurrentRow(c.selected);
        list.verticalScrollBar()->setValue(c.top);
        reference.verticalScrollBar()->setValue(c.top);
        QImage drawn[2];
        for (int i = 0; i < 2; ++i) {
            if (c.focused)
                both[i]->setFocus();
            QApplication::processEvents();
            drawn[i] = both[i]->viewport()->grab().toImage();
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        if (drawn[0] != drawn[1]) {
            const QString stem = QDir::temp().filePath(u"entries-%1"_s.arg(QString::fromLatin1(c.what)));
            drawn[0].save(stem + u"-list.png"_s);
            drawn[1].save(stem + u"-reference.png"_s);
            for (int y = 0; y < drawn[0].height(); ++y)
                for (int x = 0; x < drawn[0].width(); ++x)
                    ASSERT_EQ(drawn[0].pixel(x, y), drawn[1].pixel(x, y))
                        << "at " << x << "," << y << " (entry " << c.top + y / 13 << "); images in "
                        << stem.toStdString();
        }
    }
}
