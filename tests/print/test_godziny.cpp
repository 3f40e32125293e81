// The hour chooser: its form, its four lists filled from the print window's
// sheet data, the changed flag, the final hours of the selected stop, and
// what OK, Cancel and the close box hand back to the print window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/printer.h"
#include "print/druk.h"
#include "print/godziny.h"
#include "tests/support/gui_support.h"
#include "tests/support/opened_line.h"
#include "tests/support/recorder.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Osiedle, 4 Szpital.
// route:      1  2  3  2  4     (Rynek is passed twice)
// variant A:  0  2  4  6  8     ends at Szpital
// variant B:  0  2              ends at Rynek, first passage
// variant C:  0  2  4  6        ends at Rynek, second passage
// From Dworzec: working days A 6:00, B 6:10, C 6:20, A 7:00, B 7:10;
// Saturdays B 8:00, A 8:30; Sundays C 9:00; holidays B 10:00, C 10:30.
Network Line()
{
    Network network;
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1}),
                     MakeStop(4, "Szpital", {1})};
    // Each inner list gives the minutes after departure at the route's positions, so its length
    // fixes where the variant ends: B's two entries reach position 2, Rynek's first passage, and
    // C's four reach position 4, its second.
    LineData line = MakeLine(1, {1, 2, 3, 2, 4}, {{0, 2, 4, 6, 8}, {0, 2}, {0, 2, 4, 6}});
    // The last argument of At picks the variant, 0 to 2 for A to C, and the index of departures is
    // the day type.
    line.departures[0] = {At(6, 0, 0), At(6, 10, 1), At(6, 20, 2), At(7, 0, 0), At(7, 10, 1)};
    line.departures[1] = {At(8, 0, 1), At(8, 30, 0)};
    line.departures[2] = {At(9, 0, 2)};
    line.departures[3] = {At(10, 0, 1), At(10, 30, 2)};
    network.lines = {line};
    return network;
}

const std::array<QString, kDayTypeCount> kLists{u"clbRobocze"_s, u"clbSoboty"_s, u"clbNiedziele"_s, u"clbSwieta"_s};

// The four lists as the chooser shows them: "+" checked, "-" unchecked, and the item's text.
using Marks = std::array<QStringList, kDayTypeCount>;

Marks Shown(QWidget* chooser)
{
    Marks marks;
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const auto* list = Child<QListWidget>(chooser, kLists[day]);
        for (int row = 0; row < list->count(); ++row)
            marks[day].append((list->item(row)->checkState() == Qt::Checked ? u"+"_s : u"-"_s) +
                              list->item(row)->text());
    }
    return marks;
}

// Toggles an item's mark as the user does, with the space bar.
void Toggle(QWidget* chooser, DayType day, int row)
{
    // The key goes to the list's current item, so focus and row must be set first. Space flips the
    // check state, so two calls on the same row restore the mark.
    auto* list = Child<QListWidget>(chooser, kLists[day]);
    list->setFocus();
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

// Looks for QAbstractButton, the common base of Qt's buttons, so one helper serves both windows.
// When the button opens a modal window, the click returns only after that window has closed.
void Press(QWidget* window, const QString& name)
{
    auto* button = Child<QAbstractButton>(window, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Copies the flags into vectors of its own. HourSelection lets a caller write to the sheet's
// flags, as GodzinyFinal does, so comparing before with after needs values that do not move with
// the sheet.
std::array<std::vector<std::uint8_t>, kDayTypeCount> Selection(const TArkusz& sheet)
{
    std::array<std::vector<std::uint8_t>, kDayTypeCount> selection;
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const auto flags = sheet.HourSelection(day);
        selection[day].assign(flags.begin(), flags.end());
    }
    return selection;
}

// The sheet tables as texts: time and destination letter.
std::array<QStringList, kDayTypeCount> Tables(const TArkusz& sheet)
{
    std::array<QStringList, kDayTypeCount> tables;
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (const ListaGodzin& entry : sheet.SheetTable(day))
            tables[day].append(FromCp1250(TimeText(entry.hour, entry.minute)) + QLatin1Char(entry.letter));
    return tables;
}

class GodzinyTest : public ::testing::Test {
protected:
    // The print window of the line at a passage of a stop, shown.
    void Open(std::int32_t stop, int occurrence = 1)
    {
        opened = std::make_unique<OpenedLine>(Line(), 1, stop, occurrence);
        druk = std::make_unique<TfrmDruk>(BindParametry(opened->Linia(), opened->Header(), u"Rynek"_s, u"Linia 1"_s, 0),
                                          nullptr, &printer);
        druk->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(druk.get()));
    }

    // Runs the chooser from the print window's button; `act` works on it while it is up.
    void Choose(const std::function<void(TfrmWybierzGodziny&)>& act)
    {
        bool acted = false;
        // Set up before the click, because Press stays inside the chooser's modal loop until it
        // closes. The ASSERT leaves only this lambda, so with another window acted stays false and
        // the check after the click fails the test.
        WhenModal([&](QWidget* modal) {
            auto* chooser = qobject_cast<TfrmWybierzGodziny*>(modal);
            ASSERT_NE(chooser, nullptr);
            acted = true;
            act(*chooser);
            // An act that left the chooser open would keep the click below waiting in the modal
            // loop.
            if (chooser->isVisible())
                chooser->reject();
        });
        Press(druk.get(), u"btnWybierzGodziny"_s);
        EXPECT_TRUE(acted);
    }

    // Runs a chooser of the print window directly; its answer.
    int Run(const std::function<void(TfrmWybierzGodziny&)>& act)
    {
        // Goes round the print window's button to see exec's own result, so what the window does
        // with the answer is not part of the run. Unlike Choose there is no fallback that closes
        // the chooser: act has to press OK or Cancel, or exec does not return.
        TfrmWybierzGodziny chooser(*druk, druk.get());
        WhenModal([&](QWidget* modal) {
            EXPECT_EQ(modal, &chooser);
            act(chooser);
        });
        return chooser.exec();
    }

    QWidget* Preview() { return Child<QWidget>(druk.get(), u"pb"_s); }

    TempDir output;
    // Reads output's path while it is constructed, so output must stay declared above it. druk
    // gets a pointer to this printer and is declared below, which makes it go first on
    // destruction.
    Printer printer{Printer::Destination::PdfFile, QString::fromStdString(output.Path().string())};
    std::unique_ptr<OpenedLine> opened;
    std::unique_ptr<TfrmDruk> druk;
};

// At Rynek's first passage every variant calls 2 minutes after Dworzec.
const Marks kAllAtRynek{
    QStringList{u"+6:02a"_s, u"+6:12b"_s, u"+6:22c"_s, u"+7:02a"_s, u"+7:12b"_s},
    QStringList{u"+8:02b"_s, u"+8:32a"_s},
    QStringList{u"+9:02c"_s},
    QStringList{u"+10:02b"_s, u"+10:32c"_s},
};

}  // namespace

TEST_F(GodzinyTest, Form)
{
    Open(2);
    TfrmWybierzGodziny chooser(*druk, druk.get());
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.windowTitle(), u"Wybór godzin do drukowania - TRBOS Tarnel 2002"_s);
    EXPECT_EQ(chooser.size(), QSize(347, 443));
    EXPECT_EQ(chooser.minimumSize(), chooser.maximumSize());
    // Filling the lists sets check states too; that must not count as a change, or OK on an
    // untouched chooser would be accepted.
    EXPECT_FALSE(chooser.Changed());

    struct Control {
        QString name;
        QRect place;  // width and height 0: sized to its text, not checked
        QString text;
    };
    const std::vector<Control> controls{
        {u"Bevel1"_s, {0, 6, 345, 435}, {}},
        {u"Label1"_s, {8, 0, 0, 0}, u"Wybierz godziny, które mają być drukowane"_s},
        {u"Label2"_s, {8, 16, 0, 0}, u"Dni robocze"_s},
        {u"clbRobocze"_s, {8, 32, 161, 153}, {}},
        {u"Label3"_s, {176, 16, 0, 0}, u"Soboty"_s},
        {u"clbSoboty"_s, {176, 32, 161, 153}, {}},
        {u"Label5"_s, {8, 192, 0, 0}, u"Niedziele"_s},
        {u"clbNiedziele"_s, {8, 208, 161, 129}, {}},
        {u"Label4"_s, {176, 192, 0, 0}, u"Święta"_s},
        {u"clbSwieta"_s, {176, 208, 161, 129}, {}},
        {u"sbtnKoncowe"_s, {8, 344, 329, 25}, u"Odznacz godziny końcowe"_s},
        {u"sbtnPomoc"_s, {8, 376, 105, 57}, u"&Pomoc"_s},
        {u"sbtnAnuluj"_s, {120, 376, 105, 57}, u"&Anuluj"_s},
        {u"sbtnOK"_s, {232, 376, 105, 57}, u"&OK"_s},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name.toStdString());
        auto* control = Child<QWidget>(&chooser, c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), c.place.topLeft());
        if (c.place.width() > 0) {
            EXPECT_EQ(control->size(), c.place.size());
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* speed = qobject_cast<QToolButton*>(control)) {
            EXPECT_EQ(speed->text(), c.text);
            EXPECT_TRUE(speed->autoRaise());
            EXPECT_FALSE(speed->icon().isNull());
        }
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            // Guards item(0), which is null in an empty list. The line has a departure at Rynek on
            // each day type, with 9:02c the only one on Sundays.
            ASSERT_GT(list->count(), 0);
            EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 13);
            EXPECT_TRUE(list->item(0)->flags().testFlag(Qt::ItemIsUserCheckable));
        }
    }
    EXPECT_EQ(Child<QToolButton>(&chooser, u"sbtnOK"_s)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Child<QWidget>(&chooser, u"sbtnKoncowe"_s)->toolTip(),
              u"tzn. godziny, o których autobus z wybranego przystanku już dalej nie jedzie (kończy kurs)"_s);
    EXPECT_EQ(Child<QFrame>(&chooser, u"Bevel1"_s)->frameShape(), QFrame::Box);
}

TEST_F(GodzinyTest, ListsEveryDepartureWithItsVariantLetter)
{
    Open(2);
    EXPECT_EQ(Run([](TfrmWybierzGodziny& chooser) {
                  // The letters here follow the variant, so B and C stay b and c although both end
                  // at Rynek; the sheet's own tables use one letter for both.
                  EXPECT_EQ(Shown(&chooser), kAllAtRynek);
                  Press(&chooser, u"sbtnAnuluj"_s);
              }),
              QDialog::Rejected);
}

TEST_F(GodzinyTest, OkWithoutAChangeIsCancelAndThePrintWindowKeepsItsSheet)
{
    Open(2);
    EXPECT_EQ(Run([](TfrmWybierzGodziny& chooser) {
                  // Moving about the lists changes no mark.
                  auto* list = Child<QListWidget>(&chooser, u"clbRobocze"_s);
                  list->setFocus();
                  QTest::keyClick(list, Qt::Key_Down);
                  EXPECT_FALSE(chooser.Changed());
                  Press(&chooser, u"sbtnOK"_s);
              }),
              QDialog::Rejected);

    // This half goes through the print window's button, where the window acts on the answer. The
    // count is read after the first chooser is gone.
    PaintCounter paints(Preview());
    const int before = paints.Count();
    Choose([](TfrmWybierzGodziny& chooser) { Press(&chooser, u"sbtnOK"_s); });
    EXPECT_EQ(paints.Count(), before) << "no rebuild, no repaint";
}

TEST_F(GodzinyTest, UncheckingAndCheckingAgainIsAChange)
{
    Open(2);
    EXPECT_EQ(Run([](TfrmWybierzGodziny& chooser) {
                  // Row 1 is 6:12b. Changed records that a mark was touched and is no comparison
                  // with the opening state: after the second toggle the lists equal kAllAtRynek
                  // again, yet OK still answers Accepted.
                  Toggle(&chooser, 0, 1);
                  EXPECT_TRUE(chooser.Changed());
                  Toggle(&chooser, 0, 1);
                  EXPECT_EQ(Shown(&chooser), kAllAtRynek);
                  Press(&chooser, u"sbtnOK"_s);
              }),
              QDialog::Accepted);

    // The print window rebuilds its sheet and repaints the preview, with the same departures.
    const auto tables = Tables(druk->Sheet());
    PaintCounter paints(Preview());
    const int before = paints.Count();
    Choose([](TfrmWybierzGodziny& chooser) {
        Toggle(&chooser, 3, 0);
        Toggle(&chooser, 3, 0);
        Press(&chooser, u"sbtnOK"_s);
    });
    EXPECT_GT(paints.Count(), before);
    EXPECT_EQ(Tables(druk->Sheet()), tables);
    for (const auto& flags : Selection(druk->Sheet())) {
        EXPECT_EQ(flags, std::vector<std::uint8_t>(flags.size(), 1));
    }
}

TEST_F(GodzinyTest, OkHandsTheChoiceBackAndReopeningShowsIt)
{
    Open(2);
    Choose([](TfrmWybierzGodziny& chooser) {
        Toggle(&chooser, 0, 1);  // 6:12b
        Toggle(&chooser, 2, 0);  // 9:02c
        Press(&chooser, u"sbtnOK"_s);
    });

    const auto selection = Selection(druk->Sheet());
    // Flag i belongs to departure i of the day type, left-out ones included: row 1 of the working
    // days clears flag 1 and the others keep their places.
    EXPECT_EQ(selection[0], (std::vector<std::uint8_t>{1, 0, 1, 1, 1}));
    EXPECT_EQ(selection[1], (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(selection[2], (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(selection[3], (std::vector<std::uint8_t>{1, 1}));
    const auto tables = Tables(druk->Sheet());
    // 6:12 is gone, and 6:22 of C carries b, not the c of the chooser: B and C both end at Rynek
    // and share the destination letter, as 7:12 of B shows.
    EXPECT_EQ(tables[0], (QStringList{u"6:02a"_s, u"6:22b"_s, u"7:02a"_s, u"7:12b"_s}));
    EXPECT_TRUE(tables[2].isEmpty());
    // HourCount still counts the left-out 9:02, so it is the length of the selection and of the
    // chooser's list, not of the sheet table.
    EXPECT_EQ(druk->Sheet().HourCount(2), 1);

    // The preview draws from the rebuilt sheet.
    auto* pb = Preview();
    RecordingDevice device(pb->size(), pb->logicalDpiX());
    pb->render(&device);
    EXPECT_EQ(device.Find(u"6:12"_s), nullptr);
    EXPECT_NE(device.Find(u"6:22"_s), nullptr);

    // The second chooser fills its marks from the sheet's flags. Unchecked items set up this way
    // are no change either, so Changed starts false.
    Choose([](TfrmWybierzGodziny& chooser) {
        Marks expected = kAllAtRynek;
        expected[0][1] = u"-6:12b"_s;
        expected[2][0] = u"-9:02c"_s;
        EXPECT_EQ(Shown(&chooser), expected);
        EXPECT_FALSE(chooser.Changed());
        Press(&chooser, u"sbtnAnuluj"_s);
    });
}

class GodzinyCancel : public GodzinyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GodzinyCancel, LeavesTheSheetAndTheSelectionAsTheyWere)
{
    Open(2);
    // An accepted choice comes first, so the state to be kept has 6:02a left out. A Cancel that
    // reset everything to checked would otherwise go unnoticed.
    Choose([](TfrmWybierzGodziny& chooser) {
        Toggle(&chooser, 0, 0);
        Press(&chooser, u"sbtnOK"_s);
    });
    const auto selection = Selection(druk->Sheet());
    const auto tables = Tables(druk->Sheet());
    PaintCounter paints(Preview());
    const int before = paints.Count();

    const std::string how = GetParam();
    Choose([&](TfrmWybierzGodziny& chooser) {
        // Three kinds of edit to be dropped: 6:02a is checked again, 8:32a is unchecked, and the
        // button unchecks the hours of variant B.
        Toggle(&chooser, 0, 0);
        Toggle(&chooser, 1, 1);
        Press(&chooser, u"sbtnKoncowe"_s);
        if (how == "sbtnAnuluj")
            Press(&chooser, u"sbtnAnuluj"_s);
        else if (how == "close box")
            chooser.close();
        else
            QTest::keyClick(&chooser, Qt::Key_Escape);
        // Checked inside act, because Choose rejects a chooser that is still open, which would
        // hide a way out that did not work.
        EXPECT_FALSE(chooser.isVisible());
    });
    EXPECT_EQ(Selection(druk->Sheet()), selection);
    EXPECT_EQ(Tables(druk->Sheet()), tables);
    EXPECT_EQ(paints.Count(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, GodzinyCancel, ::testing::Values("sbtnAnuluj", "close box", "Escape"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so close box becomes closebox.
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

struct FinalCase {
    const char* name;
    std::int32_t stop;
    int occurrence;
    Marks expected;  // after "Odznacz godziny końcowe"; the first working-day departure was left out before
    // What Changed reports after the button, and so whether OK answers Accepted or Rejected. The
    // departure left out beforehand does not count: at Dworzec the value is false although 6:00a
    // is unchecked.
    bool changed;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of the struct's raw bytes. It has to be in the namespace of FinalCase.
void PrintTo(const FinalCase& c, std::ostream* out)
{
    *out << c.name;
}

class GodzinyFinal : public GodzinyTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(GodzinyFinal, UncheckingTheFinalHours)
{
    const FinalCase c = GetParam();
    Open(c.stop, c.occurrence);
    // A choice made at an earlier OK.
    druk->Sheet().HourSelection(0)[0] = 0;
    druk->Sheet().RebuildSheet();

    EXPECT_EQ(Run([&](TfrmWybierzGodziny& chooser) {
                  Press(&chooser, u"sbtnKoncowe"_s);
                  // The first working-day item must stay unchecked although it is no final hour:
                  // the button takes marks away and does not check the rest.
                  EXPECT_EQ(Shown(&chooser), c.expected);
                  EXPECT_EQ(chooser.Changed(), c.changed);
                  Press(&chooser, u"sbtnOK"_s);
              }),
              c.changed ? QDialog::Accepted : QDialog::Rejected);
    // The flags are compared after Run, without the print window's button, so they must be stored
    // by the time exec returns. At Dworzec OK answers Rejected and the flags still match, because
    // the only 0 was there before.
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (int i = 0; i < c.expected[day].size(); ++i)
            EXPECT_EQ(druk->Sheet().HourSelection(day)[i], c.expected[day][i].startsWith(u'+') ? 1 : 0)
                << day << " " << i;
}

// The expected times are the departure plus the minutes at the selected position. At Rynek's
// second passage that is 6, so 6:00 of A gives 6:06 and 6:20 of C gives 6:26, while B has no time
// there and its departures are not listed.
INSTANTIATE_TEST_SUITE_P(Stops, GodzinyFinal,
                         ::testing::Values(
                             // B ends at Rynek's first passage; C, which ends at the second, is not final there.
                             FinalCase{"FirstPassageOfRynek",
                                       2,
                                       1,
                                       {QStringList{u"-6:02a"_s, u"-6:12b"_s, u"+6:22c"_s, u"+7:02a"_s, u"-7:12b"_s},
                                        QStringList{u"-8:02b"_s, u"+8:32a"_s}, QStringList{u"+9:02c"_s},
                                        QStringList{u"-10:02b"_s, u"+10:32c"_s}},
                                       true},
                             // At the second passage only A and C call, and C ends there.
                             FinalCase{"SecondPassageOfRynek",
                                       2,
                                       2,
                                       {QStringList{u"-6:06a"_s, u"-6:26c"_s, u"+7:06a"_s}, QStringList{u"+8:36a"_s},
                                        QStringList{u"-9:06c"_s}, QStringList{u"-10:36c"_s}},
                                       true},
                             // No variant ends at Dworzec: nothing changes.
                             FinalCase{"NothingEndsAtDworzec",
                                       1,
                                       1,
                                       {QStringList{u"-6:00a"_s, u"+6:10b"_s, u"+6:20c"_s, u"+7:00a"_s, u"+7:10b"_s},
                                        QStringList{u"+8:00b"_s, u"+8:30a"_s}, QStringList{u"+9:00c"_s},
                                        QStringList{u"+10:00b"_s, u"+10:30c"_s}},
                                       false}),
                         [](const ::testing::TestParamInfo<FinalCase>& param) { return param.param.name; });

TEST_F(GodzinyTest, FinalHoursAlreadyLeftOutStillCount)
{
    Open(2);
    // Four lists as long as the day types' departures, every item unchecked.
    std::array<std::unique_ptr<QListWidget>, kDayTypeCount> owned;
    std::array<QListWidget*, kDayTypeCount> lists{};
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        owned[day] = std::make_unique<QListWidget>();
        lists[day] = owned[day].get();
        // Item i stands for departure i, which makes 5, 2, 1 and 2 items here. The list given to
        // the constructor owns the new item.
        for (int i = 0; i < druk->Sheet().HourCount(day); ++i)
            (new QListWidgetItem(u"x"_s, lists[day]))->setCheckState(Qt::Unchecked);
    }
    // The answer depends on the departures and not on the marks: 6:12, 7:12, 8:02 and 10:02 of B
    // end here, so it is true although no item changes.
    EXPECT_TRUE(druk->UncheckFinalHours(lists));
    for (const QListWidget* list : lists)
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked) << "never checks";
        }
}

TEST(GodzinyScan, StopsAtTheFirstMissingVariant)
{
    // A record whose line has variants a and c but no b: c is never looked at,
    // although it ends at the selected stop.
    Parametry_ parametry;
    parametry.stopNumber = 7;
    parametry.occurrence = 1;
    const std::vector<HourEntry> departures{At(6, 0, 0), At(7, 0, 2)};
    // Returns a view into the local vector, which outlives the print window because it is declared
    // before it. Day types 1 to 3 have no departures.
    parametry.Departures = [&](DayType day) {
        return day == 0 ? std::span<const HourEntry>(departures) : std::span<const HourEntry>();
    };
    parametry.MarksText = [](std::uint8_t, std::string& text) {
        text.clear();
        return false;
    };
    // An occurrence of -1 means there is no such variant; name and stop are then left untouched.
    // Variants 0 and 2 both end at stop 7, first passage, the selected one.
    parametry.LastStopOfVariant = [](int variant, std::string& name, std::int32_t& stop, int& occurrence) {
        if (variant == 1 || variant > 2) {
            occurrence = -1;
            return;
        }
        name = "Koniec";
        stop = 7;
        occurrence = 1;
    };
    TempDir output;
    Printer printer(Printer::Destination::PdfFile, QString::fromStdString(output.Path().string()));
    TfrmDruk druk(parametry, nullptr, &printer);
    QListWidget working;
    for (int i = 0; i < 2; ++i)
        (new QListWidgetItem(u"x"_s, &working))->setCheckState(Qt::Checked);
    // The three day types without departures get no list. Variant 0 matches and clears item 0;
    // variant 1 answers -1 and ends the scan, so the 7:00 of variant 2 keeps its mark.
    EXPECT_TRUE(druk.UncheckFinalHours({&working, nullptr, nullptr, nullptr}));
    EXPECT_EQ(working.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(working.item(1)->checkState(), Qt::Checked);
}

TEST_F(GodzinyTest, Help)
{
    Open(2);
    DesktopRecorder desktop;
    Run([](TfrmWybierzGodziny& chooser) {
        Press(&chooser, u"sbtnPomoc"_s);
        EXPECT_TRUE(chooser.isVisible());
        Press(&chooser, u"sbtnAnuluj"_s);
    });
    // A list of exactly one topic: the press asks for help once, and Cancel adds nothing.
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/okno_wg.htm"_s});
}
