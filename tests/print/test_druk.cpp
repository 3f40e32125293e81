// The print window: its form and defaults, the day-type rule, the six fonts
// through the font dialog, the column count, the live preview with its
// overflow warning, and printing one page per press to real PDF files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "platform/colors.h"
#include "platform/printer.h"
#include "print/druk.h"
#include "print/rysuj.h"
#include "print/wydruk.h"
#include "tests/support/gui_support.h"
#include "tests/support/opened_line.h"
#include "tests/support/recorder.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Osiedle.
// route:     1 2 3
// variant A: 0 2 4   ends at Osiedle: letter a on the sheet
// variant B: 0 2     ends at Rynek: letter b
// At Dworzec: working days 6:00 A, 6:30 B with mark x, 7:00 A; Saturdays
// 8:15 A, 9:15 A; Sundays 10:20 B; holidays 11:45 A.
Network Line()
{
    // The times set here must agree with kTimes below, and the variant and mark of 6:30 with the
    // texts the tests look for: variant 1 gives the letter b and mark bit 0x01 gives x, so that
    // departure prints as "6:30bx". A changed departure has to be changed in those places too.
    Network network;
    // The mark's caption is held in a single-byte Central European encoding, where 0xB3 is ł. The
    // hex escape ends by itself because the o after it is not a hex digit. The tests look for the
    // caption as Unicode text, so they also cover the conversion.
    network.header.marks[0] = {'x', "kurs niskopod\xB3ogowy"};  // niskopodłogowy
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 2, 4}, {0, 2}});
    line.departures[0] = {At(6, 0, 0), At(6, 30, 1, 0x01), At(7, 0, 0)};
    line.departures[1] = {At(8, 15, 0), At(9, 15, 0)};
    line.departures[2] = {At(10, 20, 1)};
    line.departures[3] = {At(11, 45, 0)};
    network.lines = {line};
    return network;
}

// The times that each day type shows.
const std::array<QStringList, kDayTypeCount> kTimes{
    QStringList{u"6:00"_s, u"6:30"_s, u"7:00"_s},
    QStringList{u"8:15"_s, u"9:15"_s},
    QStringList{u"10:20"_s},
    QStringList{u"11:45"_s},
};

// A click of the mouse, as the user gives it, inside the button's indicator
// or caption.
void Click(QAbstractButton* button)
{
    // A check box can be wider than its caption and does not react to a click beyond it, so the
    // point lies at most 6 pixels from the left edge rather than in the middle. A button narrower
    // than 12 pixels is hit at half its width.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(6, button->width() / 2), button->height() / 2));
}

// What the preview paints now, through its own paint handler.
std::unique_ptr<RecordingDevice> Preview(TfrmDruk& window)
{
    auto* pb = Child<QWidget>(&window, u"pb"_s);
    // The recorder gets the size and the resolution of pb, so that the recorded positions can be
    // read as positions in the preview on screen.
    auto device = std::make_unique<RecordingDevice>(pb->size(), pb->logicalDpiX());
    pb->render(device.get());
    return device;
}

// The pattern is anchored at both ends, so a time with letters behind it, such as "6:30b", does
// not count. The range of the numbers is not looked at.
bool IsTime(const QString& text)
{
    static const QRegularExpression time(u"^\\d{1,2}:\\d\\d$"_s);
    return time.match(text).hasMatch();
}

// Keeps the drawing order and any repeats, so a comparison with kTimes checks order and
// completeness at once.
QStringList Times(const RecordingDevice& device)
{
    QStringList times;
    for (const QString& text : device.Strings())
        if (IsTime(text))
            times.append(text);
    return times;
}

// Compares whole strings with the four day names, so a longer text that contains a day name is not
// taken for a heading. The names come back in the order in which they were drawn.
QStringList DayNames(const RecordingDevice& device)
{
    QStringList names;
    for (const QString& text : device.Strings())
        for (DayType day = 0; day < kDayTypeCount; ++day)
            if (text == DayName(day))
                names.append(text);
    return names;
}

// Shared fixture: an opened line, a temporary directory and a printer that writes PDF files into
// it. GoogleTest builds a new fixture for each test, so no printed file or printer title is
// carried over from one test to the next.
class DrukTest : public ::testing::Test {
protected:
    // The day type is handed on as it is, without a range check, which lets the day type tests
    // pass in -1 and 4.
    Parametry_ Record(DayType day)
    {
        return BindParametry(opened.Linia(), opened.Header(), u"Dworzec"_s, u"Linia 1"_s, day);
    }

    // The window shown, as the main window opens it but without its modality.
    std::unique_ptr<TfrmDruk> Open(DayType day = 0)
    {
        auto window = std::make_unique<TfrmDruk>(Record(day), nullptr, &printer);
        window->show();
        // Waits until the window is on screen, because the tests that count repaints need a window
        // that really gets paint events. This is an EXPECT because a GoogleTest ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QString PdfDirectory() const { return QString::fromStdString(output.Path().string()); }

    OpenedLine opened{Line(), 1, 1};
    TempDir output;
    // Members are initialised in the order of their declaration, and PdfDirectory() reads output,
    // so output must stay declared above printer. Destruction runs the other way round, so the
    // printer goes before its directory is removed.
    Printer printer{Printer::Destination::PdfFile, PdfDirectory()};
};

}  // namespace

TEST_F(DrukTest, Form)
{
    // A foreign title is set first, so that the check below can pass only if opening the window
    // sets the title itself.
    printer.SetTitle(u"inny"_s);
    const std::unique_ptr<TfrmDruk> window = Open();
    EXPECT_EQ(printer.Title(), u"Rozkład Jazdy - Tarnel 2002"_s);
    EXPECT_EQ(window->windowTitle(), u"Drukowanie rozkładu jazdy"_s);
    EXPECT_EQ(window->size(), QSize(633, 425));
    // Equal minimum and maximum sizes mean that the user cannot resize the window, which is what
    // lets the test expect fixed places for its controls.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    struct Control {
        QString name;
        QRect place;  // width and height 0: sized to its text, not checked
        QString text;
        // Read for buttons only. A button without a value here is expected to be unchecked, since
        // an empty optional is compared as false.
        std::optional<bool> checked;
    };
    // Places are relative to the control's own parent. cbRobocze at (16, 16) sits inside GroupBox1
    // at (8, 80), so it appears at (24, 96) in the window, whereas the radio buttons are given in
    // the window's coordinates although they lie within the frame of RadioGroup1.
    const std::vector<Control> controls{
        {u"Bevel2"_s, {0, 0, 297, 425}, {}, {}},
        {u"Bevel1"_s, {304, 0, 329, 425}, {}, {}},
        {u"Label2"_s, {8, 8, 0, 0}, u"Nazwa fontu godzin:"_s, {}},
        {u"labFont"_s, {112, 8, 0, 0}, u"MS Sans Serif"_s, {}},
        {u"Label3"_s, {216, 8, 0, 0}, u"Ilość kolumn:"_s, {}},
        {u"bbtnFont"_s, {8, 24, 193, 25}, u"Zmień font godzin"_s, {}},
        {u"cseKolumny"_s, {216, 24, 57, 22}, {}, {}},
        {u"btnWybierzGodziny"_s, {8, 56, 281, 25}, u"Wybierz godziny do drukowania"_s, {}},
        {u"GroupBox1"_s, {8, 80, 281, 65}, u"Godziny na:"_s, {}},
        {u"cbRobocze"_s, {16, 16, 0, 0}, u"Dni robocze"_s, true},
        {u"cbSoboty"_s, {16, 40, 0, 0}, u"Soboty"_s, false},
        {u"cbNiedziele"_s, {136, 16, 0, 0}, u"Niedziele"_s, false},
        {u"cbSwieta"_s, {136, 40, 0, 0}, u"Święta"_s, false},
        {u"RadioGroup1"_s, {8, 144, 281, 65}, u"Godziny posortowane w:"_s, {}},
        {u"rbKolumny"_s, {16, 160, 0, 0}, u"Kolumnach"_s, true},
        {u"rbWiersze"_s, {16, 184, 0, 0}, u"Wierszach"_s, false},
        {u"cbPrzystanek"_s, {8, 216, 0, 0}, u"Nazwa przystanku"_s, true},
        {u"cbNazwa"_s, {8, 232, 0, 0}, u"Numer (Nazwa) linii"_s, true},
        {u"cbOznaczenia"_s, {8, 248, 0, 0}, u"Oznaczenia godzin"_s, true},
        {u"cbLegendaOznaczen"_s, {8, 264, 0, 0}, u"Legenda do oznaczeń godzin"_s, true},
        {u"cbOznaczeniaDodatkowe"_s, {8, 280, 0, 0}, u"Dodatkowe oznaczenia"_s, true},
        {u"cbLegendaOznDod"_s, {8, 296, 0, 0}, u"Legenda do dodatkowych oznaczeń"_s, true},
        {u"cbNiN"_s, {8, 312, 0, 0}, u"Nazwa przystanku i numer linii w jednym wierszu"_s, true},
        {u"cbDni"_s, {8, 328, 0, 0}, u"Pokazuj nazwy dni"_s, true},
        {u"cbKolory"_s, {8, 344, 0, 0}, u"Nie używaj kolorów w oznaczeniach godzin"_s, false},
        {u"sbPomoc"_s, {8, 368, 81, 49}, u"&Pomoc"_s, {}},
        {u"sbDrukuj"_s, {96, 368, 97, 49}, u"&Drukuj"_s, {}},
        {u"sbZanknij"_s, {200, 368, 89, 49}, u"&Zamknij"_s, {}},
        {u"Label1"_s, {312, 8, 0, 0}, u"Podgląd wydruku:"_s, {}},
        {u"sb"_s, {312, 21, 313, 396}, {}, {}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name.toStdString());
        auto* control = Child<QWidget>(window.get(), c.name);
        // Fatal, because the lines below use the pointer. The trace above adds the control's name
        // to each failure in this round.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), c.place.topLeft());
        if (c.place.width() > 0) {
            EXPECT_EQ(control->size(), c.place.size());
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            EXPECT_EQ(group->title(), c.text);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), c.text);
            EXPECT_EQ(button->isChecked(), c.checked.value_or(false));
        }
        if (auto* speed = qobject_cast<QToolButton*>(control)) {
            EXPECT_TRUE(speed->autoRaise());
            EXPECT_EQ(speed->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            EXPECT_FALSE(speed->icon().isNull());
        }
    }
    // The places of these four boxes were checked relative to their parent, so they mean something
    // only if that parent is GroupBox1.
    for (const char* day : {"cbRobocze", "cbSoboty", "cbNiedziele", "cbSwieta"}) {
        EXPECT_EQ(Child<QWidget>(window.get(), QString::fromLatin1(day))->parentWidget()->objectName(), u"GroupBox1"_s);
    }

    // Each "<-- Zmień font" at its row with its right edge at its place; it
    // starts at its place or, where the font's captions are wider, after the
    // caption of the check box beside it.
    struct FontButton {
        QString name;
        QRect place;
        QString beside;
    };
    for (const FontButton& b : std::vector<FontButton>{{u"btnZF1"_s, {120, 216, 169, 17}, u"cbPrzystanek"_s},
                                                       {u"btnZF2"_s, {120, 232, 169, 17}, u"cbNazwa"_s},
                                                       {u"btnZF3"_s, {168, 264, 121, 17}, u"cbLegendaOznaczen"_s},
                                                       {u"btnZF4"_s, {200, 296, 89, 16}, u"cbLegendaOznDod"_s},
                                                       {u"btnZF5"_s, {120, 328, 169, 17}, u"cbDni"_s}}) {
        SCOPED_TRACE(b.name.toStdString());
        auto* button = Child<QPushButton>(window.get(), b.name);
        EXPECT_EQ(button->text(), u"<-- Zmień font"_s);
        EXPECT_EQ(button->y(), b.place.y());
        EXPECT_EQ(button->height(), b.place.height());
        // QRect::right() is x + width - 1, so btnZF1 must end at 120 + 169 - 1 = 288. With this
        // edge fixed, a button that has to make room for a wide caption can only get narrower from
        // the left.
        EXPECT_EQ(button->geometry().right(), b.place.right());
        EXPECT_GE(button->x(), b.place.x());
        auto* box = Child<QCheckBox>(window.get(), b.beside);
        QStyleOptionButton option;
        option.initFrom(box);
        // The style tells where the caption begins behind the indicator. The box's x plus this
        // offset plus the width of the text is the right end of the caption, which must lie left
        // of the button.
        const int captionLeft = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
        EXPECT_LT(box->x() + captionLeft + box->fontMetrics().horizontalAdvance(box->text()), button->x());
        // A push button in a QDialog is an auto-default button unless told otherwise, and Enter
        // could then open a font dialog.
        EXPECT_FALSE(button->autoDefault());
    }

    auto* labUwaga = Child<QLabel>(window.get(), u"labUwaga"_s);
    EXPECT_EQ(labUwaga->text(), u"UWAGA !!! Wydruk wychodzi poza kartkę !"_s);
    EXPECT_EQ(labUwaga->pos(), QPoint(408, 8));
    EXPECT_EQ(labUwaga->height(), 13);
    // 205 is the least width. The next check lets the label grow with the font, so that the
    // warning is not cut off where the installed font is wider.
    EXPECT_GE(labUwaga->width(), 205);
    EXPECT_GE(labUwaga->width(), labUwaga->fontMetrics().horizontalAdvance(labUwaga->text()));
    // Red, darkened until it reads on the green.
    const QColor red = labUwaga->palette().color(QPalette::WindowText);
    // Hue 0 keeps the colour a red, whatever its lightness. By the WCAG formula pure red on this
    // green reaches a contrast of only about 2.9, below the 4.5 asked for normal text, hence the
    // darker shade.
    EXPECT_EQ(red.hslHue(), 0);
    EXPECT_GE(ContrastRatio(red, QColor(0, 255, 0)), 4.5);
    EXPECT_EQ(labUwaga->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(labUwaga->autoFillBackground());
    EXPECT_FALSE(labUwaga->isVisible());

    // The preview, in its scroll box with a margin, sized to the page.
    auto* sb = Child<QScrollArea>(window.get(), u"sb"_s);
    auto* pb = Child<QWidget>(window.get(), u"pb"_s);
    EXPECT_EQ(pb->parentWidget(), sb->widget());
    EXPECT_EQ(pb->pos(), QPoint(8, 8));
    EXPECT_EQ(pb->size(), FitPreviewToPage(printer, window->logicalDpiX()));
    // The margin of 8 pixels is on all sides: pb starts at (8, 8) and its container is 2 * 8 = 16
    // pixels larger in both directions.
    EXPECT_EQ(sb->widget()->size(), pb->size() + QSize(16, 16));

    auto* fd = Child<QFontDialog>(window.get(), u"fd"_s);
    // The font tests find the dialog as a QFontDialog and set its font from code, which relies on
    // Qt's own dialog instead of the platform's.
    EXPECT_TRUE(fd->testOption(QFontDialog::DontUseNativeDialog));
    for (const QCheckBox* effect : fd->findChildren<QCheckBox*>()) {
        // The dialog is not open here, so isVisible() would be false for all its children.
        // isVisibleTo() tells whether the box would show once the dialog does, which is what has
        // to be ruled out.
        EXPECT_FALSE(effect->isVisibleTo(fd)) << effect->text().toStdString();
    }
}

TEST_F(DrukTest, ColumnCountChangesByItsArrowsOnly)
{
    const std::unique_ptr<TfrmDruk> window = Open();
    auto* spin = Child<QSpinBox>(window.get(), u"cseKolumny"_s);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->value(), 1);
    PaintCounter paints(Child<QWidget>(window.get(), u"pb"_s));
    const int before = paints.Count();

    // Typing a digit and deleting it again could end at 1 even if the field took the input. The
    // unchanged paint count below shows that no value in between reached the preview. Key_Down at
    // the minimum of 1 has to be without effect as well.
    QTest::keyClicks(spin, u"5"_s);
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(spin->text(), u"1"_s);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(paints.Count(), before);

    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 2);
    EXPECT_GT(paints.Count(), before);
    EXPECT_EQ(window->Options().columns, 2);
    // The arrow buttons, by the mouse.
    QStyleOptionSpinBox option;
    // The option is filled in by hand because the spin box's own initStyleOption() is protected.
    // The style needs it to tell where the up arrow lies, so the click hits the arrow under
    // whatever style is in use.
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(spin->value(), 3);
}

struct DayCase {
    DayType given;  // the day type of the hand-over record
    DayType shown;  // the one whose box is checked
};

// GoogleTest finds this overload by the type of its argument and uses it to name the parameter in
// its messages, instead of printing the bytes of the struct.
void PrintTo(const DayCase& c, std::ostream* out)
{
    *out << "day type " << c.given;
}

// Joins the fixture to a parameter, so Open() and Record() are at hand and GetParam() gives the
// case.
class DrukDayTypes : public DrukTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DrukDayTypes, OnlyTheMainWindowsDayTypeIsCheckedAndPreviewed)
{
    const DayCase c = GetParam();
    const std::unique_ptr<TfrmDruk> window = Open(c.given);
    // The order must follow the day types 0 to 3, because the loop uses the day type as the index.
    const std::array<QString, kDayTypeCount> boxes{u"cbRobocze"_s, u"cbSoboty"_s, u"cbNiedziele"_s, u"cbSwieta"_s};
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        EXPECT_EQ(Child<QCheckBox>(window.get(), boxes[day])->isChecked(), day == c.shown) << day;
    }

    const auto preview = Preview(*window);
    // The checked box and the drawn sheet are tested apart, so a window that checks the right box
    // but previews another day fails here. For the given day -1 the sheet must show the working
    // days' heading and their three times.
    EXPECT_EQ(DayNames(*preview), QStringList{DayName(c.shown)});
    EXPECT_EQ(Times(*preview), kTimes[c.shown]);
}

INSTANTIATE_TEST_SUITE_P(DayTypes, DrukDayTypes,
                         ::testing::Values(DayCase{0, 0}, DayCase{1, 1}, DayCase{2, 2}, DayCase{3, 3},
                                           // Out of range: the working days, so that one box is checked.
                                           DayCase{-1, 0}, DayCase{4, 0}));

TEST_F(DrukTest, TheLastCheckedDayTypeStaysChecked)
{
    // Starts from Saturdays rather than the default, so that the box that refuses to be cleared is
    // not simply the first one.
    const std::unique_ptr<TfrmDruk> window = Open(1);
    auto* cbRobocze = Child<QCheckBox>(window.get(), u"cbRobocze"_s);
    auto* cbSoboty = Child<QCheckBox>(window.get(), u"cbSoboty"_s);
    PaintCounter paints(Child<QWidget>(window.get(), u"pb"_s));

    int before = paints.Count();
    Click(cbSoboty);
    EXPECT_TRUE(cbSoboty->isChecked());
    EXPECT_EQ(paints.Count(), before) << "the preview is not repainted";

    Click(cbRobocze);
    EXPECT_TRUE(cbRobocze->isChecked());
    EXPECT_GT(paints.Count(), before);
    // Saturdays were checked first, yet working days come first on the sheet: the order is that of
    // the day types, not of the clicks.
    EXPECT_EQ(DayNames(*Preview(*window)), (QStringList{u"Dni Robocze"_s, u"Soboty"_s}));

    // The count is read anew before each click, since the earlier clicks and the rendering for the
    // check may have added to it.
    before = paints.Count();
    Click(cbSoboty);
    EXPECT_FALSE(cbSoboty->isChecked());
    EXPECT_GT(paints.Count(), before);

    before = paints.Count();
    Click(cbRobocze);
    EXPECT_TRUE(cbRobocze->isChecked());
    EXPECT_EQ(paints.Count(), before);
    // The keyboard gives the same click.
    cbRobocze->setFocus();
    // Working days are the last box checked here, so the space bar would clear it if the rule held
    // for the mouse alone.
    QTest::keyClick(cbRobocze, Qt::Key_Space);
    EXPECT_TRUE(cbRobocze->isChecked());
    EXPECT_EQ(DayNames(*Preview(*window)), QStringList{u"Dni Robocze"_s});
}

struct FontCase {
    const char* button;
    // A pointer to the member lets one test body look at all six fonts and tell the one that
    // should change from the five that should not.
    QFont SheetOptions::*font;
    QString sample;  // a text of the fixture's sheet drawn in that font
    bool hours;      // the hours font: named in labFont, and the preview is fitted afresh
};

void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.button;
}

class DrukFonts : public DrukTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(DrukFonts, EachButtonChangesItsOwnFont)
{
    const FontCase c = GetParam();
    const std::unique_ptr<TfrmDruk> window = Open();
    auto* button = Child<QAbstractButton>(window.get(), QString::fromLatin1(c.button));
    auto* labFont = Child<QLabel>(window.get(), u"labFont"_s);
    auto* pb = Child<QWidget>(window.get(), u"pb"_s);
    // The size before the change is kept as the expected one: a change of the hours font must
    // bring pb back to it from 100 x 100, while the other fonts must leave the 100 x 100 alone.
    const QSize fitted = pb->size();
    // A box of some other size shows whether the change fits it to the page anew.
    pb->resize(100, 100);

    const QFont chosen(u"DejaVu Serif"_s, 14);
    QFont offered;
    // Must be set up before the click, because the click opens a modal dialog and does not return
    // until that is closed. A failed ASSERT in here leaves the lambda, not the test.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentFont();
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    Click(button);

    // The dialog came up with the font's stand-in, as it lists it.
    EXPECT_EQ(offered.family(), QFontInfo(DefaultSheetFont()).family());
    EXPECT_EQ(offered.pointSize(), 8);
    const SheetOptions options = window->Options();
    const SheetOptions defaults;
    // Each button is tested against all six fonts, which catches a button wired to a neighbour's
    // font. The chosen font is compared by family and size, the others as whole QFont objects with
    // their defaults.
    for (QFont SheetOptions::*font :
         {&SheetOptions::stopNameFont, &SheetOptions::lineFont, &SheetOptions::hourMarksLegendFont,
          &SheetOptions::additionalMarksLegendFont, &SheetOptions::dayNamesFont, &SheetOptions::hoursFont}) {
        if (font == c.font) {
            EXPECT_EQ((options.*font).family(), u"DejaVu Serif"_s);
            EXPECT_EQ((options.*font).pointSize(), 14);
        } else {
            EXPECT_EQ(options.*font, defaults.*font);
        }
    }
    EXPECT_EQ(labFont->text(), c.hours ? u"DejaVu Serif"_s : u"MS Sans Serif"_s);
    EXPECT_EQ(pb->size(), c.hours ? fitted : QSize(100, 100));

    const auto preview = Preview(*window);
    // The options alone do not prove that the font is used, so the text drawn with it is looked up
    // in the recorded preview. A missing text ends the test before the pointer is used.
    const RecordingDevice::Text* sample = preview->Find(c.sample);
    ASSERT_NE(sample, nullptr) << c.sample.toStdString();
    EXPECT_EQ(sample->font.family(), u"DejaVu Serif"_s);

    // The next run of the dialog starts from the font as it is now.
    WhenModal([&](QWidget* modal) {
        offered = qobject_cast<QFontDialog*>(modal)->currentFont();
        // Closing the dialog counts as cancelling, so this second run only reads what is offered
        // and chooses nothing.
        modal->close();
    });
    Click(button);
    EXPECT_EQ(offered.family(), u"DejaVu Serif"_s);
    EXPECT_EQ(offered.pointSize(), 14);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, DrukFonts,
    ::testing::Values(FontCase{"btnZF1", &SheetOptions::stopNameFont, u"Dworzec - "_s, false},
                      FontCase{"btnZF2", &SheetOptions::lineFont, u"Linia 1"_s, false},
                      FontCase{"btnZF3", &SheetOptions::hourMarksLegendFont, u" - do: Osiedle"_s, false},
                      FontCase{"btnZF4", &SheetOptions::additionalMarksLegendFont, u"x - kurs niskopodłogowy"_s, false},
                      FontCase{"btnZF5", &SheetOptions::dayNamesFont, u"Dni Robocze"_s, false},
                      FontCase{"bbtnFont", &SheetOptions::hoursFont, u"6:30"_s, true}));

TEST_F(DrukTest, CancellingTheFontDialogChangesNothing)
{
    const std::unique_ptr<TfrmDruk> window = Open();
    auto* labFont = Child<QLabel>(window.get(), u"labFont"_s);
    PaintCounter paints(Child<QWidget>(window.get(), u"pb"_s));
    // The preview is rendered before the paint count is read, and at the end the count is compared
    // before rendering again, so the test's own rendering cannot spoil the comparison.
    const QStringList before = Preview(*window)->Strings();
    const int paintsBefore = paints.Count();

    for (const char* name : {"bbtnFont", "btnZF1", "btnZF2", "btnZF3", "btnZF4", "btnZF5"}) {
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The font is changed inside the dialog before it is cancelled. A window that followed
            // the selection rather than the confirmation would therefore be caught.
            dialog->setCurrentFont(QFont(u"DejaVu Serif"_s, 20));
            dialog->reject();
        });
        Click(Child<QAbstractButton>(window.get(), QString::fromLatin1(name)));
    }
    const SheetOptions options = window->Options();
    const SheetOptions defaults;
    EXPECT_EQ(options.hoursFont, defaults.hoursFont);
    EXPECT_EQ(options.stopNameFont, defaults.stopNameFont);
    EXPECT_EQ(options.lineFont, defaults.lineFont);
    EXPECT_EQ(options.hourMarksLegendFont, defaults.hourMarksLegendFont);
    EXPECT_EQ(options.additionalMarksLegendFont, defaults.additionalMarksLegendFont);
    EXPECT_EQ(options.dayNamesFont, defaults.dayNamesFont);
    EXPECT_EQ(labFont->text(), u"MS Sans Serif"_s);
    EXPECT_EQ(paints.Count(), paintsBefore);
    EXPECT_EQ(Preview(*window)->Strings(), before);
}

TEST_F(DrukTest, ConfirmingTheOfferedStandInKeepsTheFont)
{
    const std::unique_ptr<TfrmDruk> window = Open();
    WhenModal([](QWidget* modal) { qobject_cast<QFontDialog*>(modal)->accept(); });
    Click(Child<QAbstractButton>(window.get(), u"bbtnFont"_s));
    EXPECT_EQ(window->Options().hoursFont, DefaultSheetFont());
    EXPECT_EQ(Child<QLabel>(window.get(), u"labFont"_s)->text(), u"MS Sans Serif"_s);
}

struct OptionCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(TfrmDruk&)> act;
    std::function<void(const RecordingDevice&)> check;
};

void PrintTo(const OptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrukOptions : public DrukTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DrukOptions, ReachThePreviewAtOnce)
{
    const std::unique_ptr<TfrmDruk> window = Open();
    PaintCounter paints(Child<QWidget>(window.get(), u"pb"_s));
    const int before = paints.Count();
    GetParam().act(*window);
    // An action that causes no repaint fails the test, even if the sheet drawn afterwards is
    // right. Every case therefore needs an action that the window answers with a repaint.
    EXPECT_GT(paints.Count(), before);
    GetParam().check(*Preview(*window));
}

namespace {

std::function<void(TfrmDruk&)> ClickOn(const char* name)
{
    // Keeps the pointer, not a copy of the text, so the name must live as long as the table of
    // cases. The string literals used there do.
    return [name](TfrmDruk& window) { Click(Child<QAbstractButton>(&window, QString::fromLatin1(name))); };
}

std::function<void(TfrmDruk&)> Columns(int columns, const char* order = nullptr)
{
    // Clicks the sorting order first, if one is given, then steps up to the count. It cannot lower
    // the count, and a number above the spin box's maximum of 100 would make the loop endless.
    return [columns, order](TfrmDruk& window) {
        if (order)
            Click(Child<QAbstractButton>(&window, QString::fromLatin1(order)));
        auto* spin = Child<QSpinBox>(&window, u"cseKolumny"_s);
        while (spin->value() < columns)
            QTest::keyClick(spin, Qt::Key_Up);
    };
}

// Overloads the At() that builds departures; the arguments tell them apart. A missing text is
// reported and gives (-1, -1), so the calling check goes on without a null pointer.
QPoint At(const RecordingDevice& device, const QString& text)
{
    const RecordingDevice::Text* found = device.Find(text);
    EXPECT_NE(found, nullptr) << text.toStdString();
    return found ? found->topLeft : QPoint(-1, -1);
}

// Reports no failure itself, so it also serves to show that a text is absent, where At() would
// fail the test.
bool Has(const RecordingDevice& device, const QString& text)
{
    return device.Find(text) != nullptr;
}

// The colours of the destination letters, in drawing order.
std::vector<QColor> LetterColours(const RecordingDevice& device)
{
    // Takes only texts that are exactly a or b, which are the letters behind the hours and those
    // in front of the legend's rows.
    std::vector<QColor> colours;
    for (const RecordingDevice::Text& text : device.texts)
        if (text.text == u"a"_s || text.text == u"b"_s)
            colours.push_back(text.color);
    return colours;
}

// A case changes a setting or two from the defaults and compares where texts lie relative to each
// other, rather than in fixed pixels, so the checks do not depend on the installed fonts.
const std::vector<OptionCase> kOptionCases{
    {"OneColumnDownTheDefaults", Columns(1, "rbKolumny"),
     [](const RecordingDevice& d) {
         // By default the stop name and the line share a row, and the stop name is then drawn with
         // its joiner as "Dworzec - ". The count is already 1 in this case, so the repaint has to
         // come from clicking rbKolumny, which is checked already.
         EXPECT_EQ(At(d, u"Dworzec - "_s).y(), At(d, u"Linia 1"_s).y());
         EXPECT_GT(At(d, u"Linia 1"_s).x(), At(d, u"Dworzec - "_s).x());
         EXPECT_EQ(At(d, u"6:00"_s).x(), At(d, u"7:00"_s).x());
         EXPECT_LT(At(d, u"6:00"_s).y(), At(d, u"6:30"_s).y());
         EXPECT_LT(At(d, u"6:30"_s).y(), At(d, u"7:00"_s).y());
         // Five letters: a, b, a behind 6:00, 6:30 and 7:00, then a and b in the legend.
         EXPECT_EQ(LetterColours(d), (std::vector<QColor>{VariantColor(0), VariantColor(1), VariantColor(0),
                                                          VariantColor(0), VariantColor(1)}));
         EXPECT_TRUE(Has(d, u"x"_s));
         EXPECT_TRUE(Has(d, u" - do: Osiedle"_s));
         EXPECT_TRUE(Has(d, u"x - kurs niskopodłogowy"_s));
     }},
    {"HeaderOnTwoRows", ClickOn("cbNiN"),
     [](const RecordingDevice& d) {
         // On a row of its own the stop name is drawn without the joiner, hence the shorter text
         // to look for.
         EXPECT_EQ(At(d, u"Dworzec"_s).x(), At(d, u"Linia 1"_s).x());
         EXPECT_LT(At(d, u"Dworzec"_s).y(), At(d, u"Linia 1"_s).y());
     }},
    {"NoStopNameLineOnARowOfItsOwn", ClickOn("cbPrzystanek"),
     [](const RecordingDevice& d) {
         // Both forms are ruled out, with and without the joiner. The line must then move up to
         // the origin and leave no gap.
         EXPECT_FALSE(Has(d, u"Dworzec - "_s));
         EXPECT_FALSE(Has(d, u"Dworzec"_s));
         EXPECT_EQ(At(d, u"Linia 1"_s), kPreviewOrigin);
     }},
    {"NoLine", ClickOn("cbNazwa"),
     [](const RecordingDevice& d) {
         EXPECT_EQ(At(d, u"Dworzec"_s), kPreviewOrigin);
         EXPECT_FALSE(Has(d, u"Linia 1"_s));
     }},
    {"TwoColumnsDown", Columns(2),
     [](const RecordingDevice& d) {
         // Three times in two columns, filled downwards: 6:00 and 6:30 in the first, 7:00 at the
         // top of the second.
         EXPECT_EQ(At(d, u"6:00"_s).x(), At(d, u"6:30"_s).x());
         EXPECT_GT(At(d, u"7:00"_s).x(), At(d, u"6:00"_s).x());
         EXPECT_EQ(At(d, u"7:00"_s).y(), At(d, u"6:00"_s).y());
     }},
    {"TwoColumnsAcross", Columns(2, "rbWiersze"),
     [](const RecordingDevice& d) {
         // Filled across, the same three times give 6:00 and 6:30 in the first row and 7:00 below
         // 6:00.
         EXPECT_EQ(At(d, u"6:00"_s).x(), At(d, u"7:00"_s).x());
         EXPECT_GT(At(d, u"6:30"_s).x(), At(d, u"6:00"_s).x());
         EXPECT_EQ(At(d, u"6:30"_s).y(), At(d, u"6:00"_s).y());
     }},
    {"NoHourMarks", ClickOn("cbOznaczenia"),
     [](const RecordingDevice& d) {
         // Of the five letters the three behind the hours go and the two of the legend stay. The
         // additional mark x is governed by another box and must remain.
         EXPECT_EQ(LetterColours(d).size(), 2u) << "only the letters of the legend";
         EXPECT_TRUE(Has(d, u"x"_s));
         EXPECT_TRUE(Has(d, u" - do: Osiedle"_s));
     }},
    {"NoAdditionalMarks", ClickOn("cbOznaczeniaDodatkowe"),
     [](const RecordingDevice& d) {
         // The search is for the whole text, so the legend's "x - kurs niskopodłogowy" does not
         // count as the mark itself.
         EXPECT_FALSE(Has(d, u"x"_s));
         EXPECT_TRUE(Has(d, u"x - kurs niskopodłogowy"_s));
     }},
    {"NoLegendOfHourMarks", ClickOn("cbLegendaOznaczen"),
     [](const RecordingDevice& d) {
         EXPECT_FALSE(Has(d, u" - do: Osiedle"_s));
         // The reverse of NoHourMarks: five letters less the two of the legend leave three.
         EXPECT_EQ(LetterColours(d).size(), 3u) << "only the letters of the hours";
     }},
    {"NoLegendOfAdditionalMarks", ClickOn("cbLegendaOznDod"),
     [](const RecordingDevice& d) { EXPECT_FALSE(Has(d, u"x - kurs niskopodłogowy"_s)); }},
    {"NoDayNames", ClickOn("cbDni"), [](const RecordingDevice& d) { EXPECT_TRUE(DayNames(d).isEmpty()); }},
    {"NoColours", ClickOn("cbKolory"),
     [](const RecordingDevice& d) { EXPECT_EQ(LetterColours(d), std::vector<QColor>(5, QColor(0, 0, 0))); }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Options, DrukOptions, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& param) { return param.param.name; });

TEST_F(DrukTest, WarningShowsWhileTheSheetRunsOffThePage)
{
    const std::unique_ptr<TfrmDruk> window = Open();
    auto* labUwaga = Child<QLabel>(window.get(), u"labUwaga"_s);
    auto* spin = Child<QSpinBox>(window.get(), u"cseKolumny"_s);
    PaintCounter paints(Child<QWidget>(window.get(), u"pb"_s));
    paints.Count();
    EXPECT_FALSE(labUwaga->isVisible());

    // A hundred columns: the empty ones still move on by their gap, past the page's edge.
    while (spin->value() < 100)
        QTest::keyClick(spin, Qt::Key_PageUp);
    // The count is dropped here; the call is made so that the label is read after it.
    paints.Count();
    EXPECT_TRUE(labUwaga->isVisible());

    // A page key moves ten steps and stops at the limits: 1, 11 and so on to 91, then 100 on the
    // tenth press, and back from 100 to 10, then 1.
    while (spin->value() > 1)
        QTest::keyClick(spin, Qt::Key_PageDown);
    paints.Count();
    EXPECT_FALSE(labUwaga->isVisible());
}

TEST_F(DrukTest, EachPressPrintsOnePageAsAJobOfItsOwnAndTheWindowStaysOpen)
{
    TfrmDruk window(Record(0), nullptr, &printer);
    DesktopRecorder desktop;
    QStringList files;
    // exec() below does not return until the window closes, so the whole course of the test is set
    // up here beforehand. The lambda must end by closing the window, or the test would hang.
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &window);
        auto* sbDrukuj = Child<QToolButton>(&window, u"sbDrukuj"_s);
        for (int press = 0; press < 2; ++press) {
            Click(sbDrukuj);
            // Read after each press, since the printer names the file it wrote last.
            files.append(printer.OutputFile());
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), &window);
            // The file is named in a box that holds nothing up.
            auto* notice = window.findChild<QMessageBox*>(u"PdfNotice"_s);
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible());
            EXPECT_EQ(notice->windowModality(), Qt::NonModal);
            EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(files.back())))
                << notice->text().toStdString();
        }
        // By now the notice must stand for the second page, so opening it may give the desktop
        // files[1] alone.
        window.findChild<QMessageBox*>(u"PdfNotice"_s)->findChild<QPushButton*>(u"OpenPdf"_s)->click();
        Click(Child<QToolButton>(&window, u"sbZanknij"_s));
    });
    EXPECT_EQ(window.exec(), QDialog::Rejected);

    ASSERT_EQ(files.size(), 2);
    // A second press must not write over the file of the first.
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(desktop.urls, std::vector<QUrl>{QUrl::fromLocalFile(files[1])});
    QStringList texts;
    for (const QString& file : files) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        const QString info = ToolOutput(u"pdfinfo"_s, {file});
        EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Rozkład Jazdy - Tarnel 2002\\n"_s)));
        texts.append(ToolOutput(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s}));
    }
    // Printing leaves no trace in the window's options, so two presses without a change in between
    // give the same text.
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_TRUE(texts[0].contains(u"Dworzec - Linia 1"_s)) << texts[0].toStdString();
    // The hour, its letter and its mark are drawn as separate texts; in the extracted page they
    // must join without a gap. Saturdays, which are not checked, must be missing.
    EXPECT_TRUE(texts[0].contains(u"6:30bx"_s));
    EXPECT_FALSE(texts[0].contains(u"Soboty"_s));
}

TEST_F(DrukTest, AFileTheDesktopCannotOpenIsSaidSoWithItsFolder)
{
    TfrmDruk window(Record(0), nullptr, &printer);
    DesktopRecorder desktop;
    desktop.opens = false;  // no program for PDF files, nor for folders
    QString file;
    QStringList texts;
    bool folderOffered = false;
    // The lambda collects the texts while the window is open; the ones that depend on the file's
    // path are compared after exec() has returned.
    WhenModal([&](QWidget*) {
        Click(Child<QToolButton>(&window, u"sbDrukuj"_s));
        file = printer.OutputFile();
        auto* notice = window.findChild<QMessageBox*>(u"PdfNotice"_s);
        ASSERT_NE(notice, nullptr);
        auto* openFolder = notice->findChild<QPushButton*>(u"OpenFolder"_s);
        ASSERT_NE(openFolder, nullptr);
        EXPECT_FALSE(openFolder->isVisible());
        notice->findChild<QPushButton*>(u"OpenPdf"_s)->click();
        // Lets the box take in its new text and buttons before its state is read. The same is done
        // after the other steps that change it.
        QApplication::processEvents();
        // The box stays up, says that nothing opened and where the file is,
        // and offers its folder; not the file again: Enter closes it.
        EXPECT_TRUE(notice->isVisible());
        texts.append(notice->text());
        folderOffered = openFolder->isVisible();
        EXPECT_FALSE(notice->findChild<QPushButton*>(u"OpenPdf"_s)->isVisible());
        EXPECT_EQ(notice->defaultButton(), notice->button(QMessageBox::Ok));
        openFolder->click();
        QApplication::processEvents();
        EXPECT_TRUE(notice->isVisible());
        texts.append(notice->text());
        EXPECT_FALSE(openFolder->isVisible());
        EXPECT_EQ(notice->defaultButton(), notice->button(QMessageBox::Ok));
        // The key is sent to the widget that holds the focus, as a real Enter would be, so the
        // default button and the focus both have to be on OK.
        EXPECT_EQ(notice->focusWidget(), notice->button(QMessageBox::Ok));
        QTest::keyClick(notice->focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(notice->isVisible());
        EXPECT_EQ(desktop.urls.size(), 2u);  // Enter tried nothing again
        // The next page's file may be opened again.
        Click(Child<QToolButton>(&window, u"sbDrukuj"_s));
        // The failure belongs to one file. After a new print the notice must be back in its first
        // state, with the file offered and the folder hidden.
        EXPECT_TRUE(notice->findChild<QPushButton*>(u"OpenPdf"_s)->isVisible());
        EXPECT_FALSE(openFolder->isVisible());
        notice->hide();
        Click(Child<QToolButton>(&window, u"sbZanknij"_s));
    });
    window.exec();

    const QString folder = QFileInfo(file).absolutePath();
    // file still names the first page, because it is not read again after the second print. The
    // order shows that the file was tried before its folder.
    EXPECT_EQ(desktop.urls, (std::vector<QUrl>{QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder)}));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], u"Nie udało się otworzyć pliku PDF: brak programu, który go pokaże. Plik zapisano jako:\n"_s +
                            QDir::toNativeSeparators(file) + u"\nw folderze:\n"_s + QDir::toNativeSeparators(folder));
    EXPECT_TRUE(folderOffered);
    EXPECT_EQ(texts[1], texts[0] + u"\n\nNie udało się też otworzyć folderu."_s);
}

TEST_F(DrukTest, APageThatCannotBePrintedIsReported)
{
    // A directory below a regular file cannot be made.
    const std::string blocker = output.File("plik");
    WriteBytes(blocker, {1});
    Printer blocked(Printer::Destination::PdfFile, QString::fromStdString(blocker + "/wydruki"));
    TfrmDruk window(Record(0), nullptr, &blocked);
    // Opened with show() instead of exec(), so the print window is not modal itself and the modal
    // widget met below is the error message.
    window.show();
    QString reported;
    WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            reported = box->text();
        // Closed whatever it is, so an unexpected dialog cannot block the test; reported then
        // stays empty and the comparison fails.
        modal->close();
    });
    Click(Child<QToolButton>(&window, u"sbDrukuj"_s));
    EXPECT_EQ(reported, u"Nie udało się wydrukować rozkładu jazdy.\nNie można utworzyć folderu „%1”."_s.arg(
                            QString::fromStdString(blocker + "/wydruki")));
    // The notice about a saved file must not be made when nothing was saved, and the window stays
    // open so that the user can try again.
    EXPECT_EQ(window.findChild<QMessageBox*>(u"PdfNotice"_s), nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DrukTest, HelpAndClose)
{
    TfrmDruk window(Record(0), nullptr, &printer);
    DesktopRecorder desktop;
    WhenModal([&](QWidget*) {
        Click(Child<QToolButton>(&window, u"sbPomoc"_s));
        // Asking for help must not close the print window. The result Rejected then comes from the
        // close button.
        EXPECT_TRUE(window.isVisible());
        Click(Child<QToolButton>(&window, u"sbZanknij"_s));
    });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/okno_d.htm"_s});
}

TEST_F(DrukTest, AMissingHelpFileIsToldInABoxThatTakesClicks)
{
    // No help file lies beside the test program.
    TfrmDruk window(Record(0), nullptr, &printer);
    bool shown = false;
    bool closedByClick = false;
    WhenModal([&](QWidget*) {
        Click(Child<QToolButton>(&window, u"sbPomoc"_s));
        // Becomes null by itself if the box is deleted on closing, so the check after the click
        // can tell a deleted box from an open one without touching freed memory.
        QPointer<QMessageBox> box;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMessageBox*>(top); candidate && candidate->isVisible())
                box = candidate;
        ASSERT_NE(box, nullptr);
        shown = box->text().contains(u"tramrok.chm"_s);
        // A click through the window system, which a window blocked by the print window does not take.
        QAbstractButton* ok = box->buttons().value(0);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        closedByClick = !box || !box->isVisible();
        // A box that did not take the click is closed from code, so that a failure here does not
        // get in the way of closing the window below.
        if (box)
            box->close();
        Click(Child<QToolButton>(&window, u"sbZanknij"_s));
    });
    window.exec();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByClick);
}
