// The colour window: its form, the preview of a route in the working copy's
// colours, its outcomes in the caller's record, and the colour button's whole
// round through the store.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "platform/colors.h"
#include "platform/listbox.h"
#include "platform/registry.h"
#include "settings/kolory.h"
#include "settings/konfigur.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"

using namespace Qt::StringLiterals;

// Readable schemes in test failures.
void PrintTo(const SchematKolorow& s, std::ostream* out)
{
    *out << std::hex << "{" << s.TekstZaznaczony << ", " << s.TekstPrzed << ", " << s.TekstPo << ", " << s.Przed << ", "
         << s.Po << ", " << s.Zaznaczony << ", " << s.Godzina << "}";
}

namespace {

// Distinct colours in every slot, none of them standard.
constexpr SchematKolorow kCustom{0x101010, 0x202020, 0x303030, 0x404040, 0x505050, 0x606060, 0x707070};

// Answers the next colour dialog: confirms the colour, or cancels when it is
// not valid. Remembers the colour that the dialog came up with.
void AnswerColourDialog(const QColor& answer, QColor* preselected = nullptr)
{
    // Has to be called before the click that opens the dialog, because that click does not return
    // until the dialog is closed. The variable behind preselected must live until then.
    WhenModal([answer, preselected](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "no colour dialog";
        // Read before the answer is set, since setCurrentColor would replace the colour the dialog
        // opened with.
        if (preselected)
            *preselected = dialog->currentColor();
        // A default QColor() is not valid, which is how the tests ask for a cancel.
        if (answer.isValid()) {
            dialog->setCurrentColor(answer);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// Clicks a preview item as the user does.
void ClickItem(QWidget* window, int row)
{
    auto* lb = Child<ListBox>(window, u"lb"_s);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list box around it.
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(row)).center());
}

// How a preview item is drawn: its background at its right end, and the
// pixels of the beginning of its text.
struct DrawnItem {
    // Taken from a single pixel near the right edge, so it holds the pure background only while
    // the item's text ends before that point.
    QColor background;
    QList<QRgb> textPixels;
};

std::vector<DrawnItem> DrawnPreview(QWidget* window)
{
    auto* lb = Child<ListBox>(window, u"lb"_s);
    // Grabs the viewport alone, so the image shares its coordinates with the item rectangles used
    // below.
    const QImage image = lb->viewport()->grab().toImage();
    std::vector<DrawnItem> items;
    for (int row = 0; row < lb->count(); ++row) {
        const QRect rect = lb->visualItemRect(lb->item(row));
        // The background is read inside the focus frame that the current entry may carry.
        DrawnItem item{image.pixelColor(rect.right() - 4, rect.center().y()), {}};
        // The first 40 columns over the item's full height: with items 16 pixels high that makes
        // 640 pixels, enough to hold the first letters.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x < rect.left() + 40; ++x)
                item.textPixels.append(image.pixel(x, y));
        items.push_back(item);
    }
    return items;
}

// Whether the item shows the text colour: some pixel lies closer to it than to
// the background, as the glyphs' cores do even when smoothed.
bool ShowsText(const DrawnItem& item, const QColor& text)
{
    // Sums the differences of the three channels. From yellow (255, 255, 0) to green (0, 128, 0)
    // that is 255 + 127 + 0 = 382.
    auto distance = [](QRgb a, const QColor& b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    };
    // Both conditions are needed. The limit of 60 drops half-blended edge pixels: midway between
    // that yellow and green, (128, 192, 0) is 190 away from the text. The second condition keeps a
    // background that resembles the text colour from passing as text.
    for (const QRgb pixel : item.textPixels)
        if (distance(pixel, text) < 60 && distance(pixel, text) < distance(pixel, item.background))
            return true;
    return false;
}

QColor Colour(ColorRef value)
{
    return FromColorRef(value);
}

// Shows a new window on a record with the standard scheme for each test. The window works on the
// fixture's own record, so tests read the outcome there after a button has closed the window.
class KonfigurTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmKonfig>(nullptr, record);
        window->show();
        // Clicks and grabs need a window that is really on the screen, so SetUp stops the test
        // here if it does not appear in time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QPushButton* Button(const char* name) { return Child<QPushButton>(window.get(), QString::fromLatin1(name)); }
    QLabel* Label(const char* name) { return Child<QLabel>(window.get(), QString::fromLatin1(name)); }

    // Declared before the window that refers to it, so the record is destroyed after the window.
    SchematKolorow record = kStandardScheme;
    std::unique_ptr<TfrmKonfig> window;
};

}  // namespace

TEST_F(KonfigurTest, Form)
{
    EXPECT_EQ(window->windowTitle(), u"T.R.B.O.S. - TARNEL"_s);
    EXPECT_EQ(window->size(), QSize(429, 251));
    // Equal limits mean that the user cannot resize the window, which the fixed positions below
    // rely on.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    struct Control {
        QString name;
        QRect place;  // a label's size follows its text: width and height 0 are not checked
        QString text;
    };
    const std::vector<Control> controls{
        {u"Label1"_s, {8, 8, 0, 0}, u"Zaznacz element z listy !"_s},
        {u"lab1"_s, {200, 32, 225, 25}, u"Nazwa przystanku zaznaczonego"_s},
        {u"Button2"_s, {192, 72, 113, 25}, u"Zmień kolor tła"_s},
        {u"Button1"_s, {312, 72, 113, 25}, u"Zmień kolor tekstu"_s},
        {u"Button3"_s, {200, 112, 217, 25}, u"Przywróć standardowe kolory"_s},
        {u"labGodz"_s, {192, 152, 0, 0}, u"15:15"_s},
        {u"Button4"_s, {232, 144, 193, 25}, u"Zmień kolor godziny najbliższego kursu"_s},
        {u"SpeedButton1"_s, {192, 184, 65, 65}, u"&Pomoc"_s},
        {u"SpeedButton3"_s, {264, 184, 73, 65}, u"&Anuluj"_s},
        {u"SpeedButton2"_s, {344, 184, 81, 65}, u"&OK"_s},
    };
    // Every control gets the position check; the casts then add the checks that suit its kind. A
    // QToolButton is also a QAbstractButton, so the three speed buttons pass through both of the
    // last two blocks.
    for (const Control& c : controls) {
        auto* control = Child<QWidget>(window.get(), c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), c.place.topLeft()) << c.name.toStdString();
        // Only "lab1" among the labels has a size of its own here; "Label1" and "labGodz" are
        // listed with width 0 and skip this check.
        if (c.place.width() > 0) {
            EXPECT_EQ(control->size(), c.place.size()) << c.name.toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), c.text);
        }
        if (auto* speed = qobject_cast<QToolButton*>(control)) {
            EXPECT_TRUE(speed->autoRaise()) << c.name.toStdString();
            EXPECT_EQ(speed->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            EXPECT_FALSE(speed->icon().isNull());
        }
    }
    EXPECT_EQ(Label("lab1")->font().pixelSize(), 13);

    auto* lb = Child<ListBox>(window.get(), u"lb"_s);
    EXPECT_EQ(lb->geometry(), QRect(8, 32, 177, 217));
    EXPECT_TRUE(lb->OwnerDrawn());
    QStringList items;
    for (int row = 0; row < lb->count(); ++row) {
        items.append(lb->item(row)->text());
        EXPECT_EQ(lb->visualItemRect(lb->item(row)).height(), 16);
    }
    EXPECT_EQ(items,
              (QStringList{u"Nazwa przystanku przed"_s, u"Nazwa przystanku przed"_s, u"Nazwa przystanku zaznaczonego"_s,
                           u"Nazwa przystanku po"_s, u"Nazwa przystanku po"_s}));

    auto* cd = Child<QColorDialog>(window.get(), u"cd"_s);
    // The tests find and drive the dialog as a QColorDialog widget, which calls for Qt's own
    // dialog and not the platform's.
    EXPECT_TRUE(cd->testOption(QColorDialog::DontUseNativeDialog));
    // A stored colour has the form 0x00BBGGRR with no room for transparency, so the dialog must
    // not offer it.
    EXPECT_FALSE(cd->testOption(QColorDialog::ShowAlphaChannel));
}

TEST_F(KonfigurTest, EveryCaptionLeavesAMarginInItsButton)
{
    // The form's own buttons, not those of the colour dialog it holds.
    for (QPushButton* button : window->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The style's margins fit beside the caption in the font in use.
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
        // sizeHint depends on how the style rounds and pads, so the caption is also measured
        // directly, with the style's margin counted once on each side.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin, button->width())
            << button->objectName().toStdString();
    }
}

TEST_F(KonfigurTest, OpensOnTheChosenStopAndTheSampleHour)
{
    // Row 2 is the only item of the Chosen group, so the sample label must start with that group's
    // two colours.
    EXPECT_EQ(Child<ListBox>(window.get(), u"lb"_s)->SelectedRow(), 2);
    QLabel* lab1 = Label("lab1");
    EXPECT_EQ(lab1->palette().color(QPalette::WindowText), Colour(kStandardScheme.TekstZaznaczony));
    EXPECT_EQ(lab1->palette().color(QPalette::Window), Colour(kStandardScheme.Zaznaczony));
    QLabel* labGodz = Label("labGodz");
    EXPECT_EQ(labGodz->palette().color(QPalette::WindowText), Colour(kStandardScheme.Godzina));
    // The hour has a text colour in the scheme but no background of its own, so its label takes
    // the palette's Base colour.
    EXPECT_EQ(labGodz->palette().color(QPalette::Window), window->palette().color(QPalette::Base));
}

TEST_F(KonfigurTest, PreviewDrawsEachGroupInItsColoursEvenWhenSelected)
{
    // Nothing is clicked beforehand: row 2 is selected from the start, so a highlight painted by
    // the style would show up there as a wrong background.
    const std::vector<DrawnItem> drawn = DrawnPreview(window.get());
    ASSERT_EQ(drawn.size(), 5u);
    const std::vector<std::pair<ColorRef, ColorRef>> expected{
        {kStandardScheme.TekstPrzed, kStandardScheme.Przed},
        {kStandardScheme.TekstPrzed, kStandardScheme.Przed},
        {kStandardScheme.TekstZaznaczony, kStandardScheme.Zaznaczony},  // selected
        {kStandardScheme.TekstPo, kStandardScheme.Po},
        {kStandardScheme.TekstPo, kStandardScheme.Po}};
    // The background must match exactly, being a flat fill, while the text is only searched for,
    // because smoothing blends the edges of its glyphs.
    for (std::size_t row = 0; row < drawn.size(); ++row) {
        EXPECT_EQ(drawn[row].background, Colour(expected[row].second)) << row;
        EXPECT_TRUE(ShowsText(drawn[row], Colour(expected[row].first))) << row;
    }
}

TEST_F(KonfigurTest, ClickOnAnItemShowsItInLab1)
{
    // Neither row 4 nor row 0 is the row selected at the start, so both clicks must cause a real
    // change of the sample label.
    ClickItem(window.get(), 4);
    QLabel* lab1 = Label("lab1");
    EXPECT_EQ(lab1->text(), u"Nazwa przystanku po"_s);
    EXPECT_EQ(lab1->palette().color(QPalette::WindowText), Colour(kStandardScheme.TekstPo));
    EXPECT_EQ(lab1->palette().color(QPalette::Window), Colour(kStandardScheme.Po));
    ClickItem(window.get(), 0);
    EXPECT_EQ(lab1->text(), u"Nazwa przystanku przed"_s);
    EXPECT_EQ(lab1->palette().color(QPalette::Window), Colour(kStandardScheme.Przed));
}

// One way to recolour a group: the item to select, the button to press, the rows that must change
// with it and the record slot behind them.
struct ChangeCase {
    const char* name;
    int item;            // the preview item clicked first
    const char* button;  // Button1: text colour, Button2: background
    std::vector<int> changed;
    // A pointer to member lets the same test read the slot's standard colour and set the expected
    // one, whichever slot the case names.
    ColorRef SchematKolorow::*slot;
};
void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreviewChangeTest : public KonfigurTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PreviewChangeTest, ConfirmedColourChangesTheWholeGroup)
{
    const ChangeCase& c = GetParam();
    const bool text = std::string(c.button) == "Button1";
    const QColor chosen(200, 30, 120);
    ClickItem(window.get(), c.item);
    QColor preselected;
    // Set up before the click, which runs the dialog to its end before it returns.
    AnswerColourDialog(chosen, &preselected);
    Button(c.button)->click();

    // The dialog must open on the colour that the selected item's group has now, so that
    // confirming it at once changes nothing.
    EXPECT_EQ(preselected, Colour(kStandardScheme.*c.slot));
    const std::vector<DrawnItem> drawn = DrawnPreview(window.get());
    for (int row = 0; row < 5; ++row) {
        const bool changed = std::find(c.changed.begin(), c.changed.end(), row) != c.changed.end();
        const DrawnItem& item = drawn[static_cast<std::size_t>(row)];
        // Compares with changed in both directions: rows of the group must show the new colour,
        // and the other rows must not.
        EXPECT_EQ(text ? ShowsText(item, chosen) : item.background == chosen, changed) << row;
    }
    QLabel* lab1 = Label("lab1");
    EXPECT_EQ(lab1->palette().color(text ? QPalette::WindowText : QPalette::Window), chosen);

    // The record learns of it only through "&OK".
    EXPECT_EQ(record, kStandardScheme);
    ClickButton(window.get(), u"OK"_s);
    SchematKolorow expected = kStandardScheme;
    // Exactly one slot may differ. The chosen colour (200, 30, 120) becomes 0x781EC8, with red in
    // the low byte.
    expected.*c.slot = ToColorRef(chosen);
    EXPECT_EQ(record, expected);
    EXPECT_FALSE(window->isVisible());
}

// The six cases cover each text and background slot once, and each group of two is entered through
// both of its items. Godzina has a button of its own and is tested separately.
INSTANTIATE_TEST_SUITE_P(
    Konfigur, PreviewChangeTest,
    ::testing::Values(ChangeCase{"TextOfItem0", 0, "Button1", {0, 1}, &SchematKolorow::TekstPrzed},
                      ChangeCase{"BackgroundOfItem1", 1, "Button2", {0, 1}, &SchematKolorow::Przed},
                      ChangeCase{"TextOfItem2", 2, "Button1", {2}, &SchematKolorow::TekstZaznaczony},
                      ChangeCase{"BackgroundOfItem2", 2, "Button2", {2}, &SchematKolorow::Zaznaczony},
                      ChangeCase{"BackgroundOfItem3", 3, "Button2", {3, 4}, &SchematKolorow::Po},
                      ChangeCase{"TextOfItem4", 4, "Button1", {3, 4}, &SchematKolorow::TekstPo}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return std::string(p.param.name); });

TEST_F(KonfigurTest, CancelledColourDialogChangesNothing)
{
    ClickItem(window.get(), 0);
    // One answer serves one dialog, so a new cancel is set up before each of the three clicks.
    AnswerColourDialog(QColor());
    Button("Button2")->click();
    AnswerColourDialog(QColor());
    Button("Button1")->click();
    AnswerColourDialog(QColor());
    Button("Button4")->click();
    const std::vector<DrawnItem> drawn = DrawnPreview(window.get());
    EXPECT_EQ(drawn[0].background, Colour(kStandardScheme.Przed));
    EXPECT_EQ(Label("lab1")->palette().color(QPalette::Window), Colour(kStandardScheme.Przed));
    EXPECT_EQ(Label("labGodz")->palette().color(QPalette::WindowText), Colour(kStandardScheme.Godzina));
    // Confirming shows that the cancelled dialogs left no change in the working copy either, not
    // just none on the screen.
    ClickButton(window.get(), u"OK"_s);
    EXPECT_EQ(record, kStandardScheme);
}

TEST_F(KonfigurTest, HourColour)
{
    QColor preselected;
    // No preview item is clicked first: the hour's button does not depend on the selection.
    AnswerColourDialog(QColor(0, 90, 200), &preselected);
    Button("Button4")->click();
    EXPECT_EQ(preselected, Colour(kStandardScheme.Godzina));
    EXPECT_EQ(Label("labGodz")->palette().color(QPalette::WindowText), QColor(0, 90, 200));
    ClickButton(window.get(), u"OK"_s);
    EXPECT_EQ(record.Godzina, ToColorRef(QColor(0, 90, 200)));
    // Po also carries the kCancelled and kStandardRequested outcomes, so after "OK" it must still
    // hold the plain colour.
    EXPECT_EQ(record.Po, kStandardScheme.Po);
}

TEST_F(KonfigurTest, HelpOpensItsTopicAndTheWindowStaysOpen)
{
    // Created before the click, so that it is in place to record the help topic when the button
    // asks for it.
    DesktopRecorder desktop;
    ClickButton(window.get(), u"Pomoc"_s);
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/okno_k.htm"_s});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(record, kStandardScheme);
}

TEST_F(KonfigurTest, OutcomesInTheRecord)
{
    struct Case {
        QString button;
        ColorRef po;
    };
    // Both buttons report through the Po slot alone, and the caller tells the outcomes apart by
    // the marker found there.
    for (const Case& c : {Case{u"Anuluj"_s, kCancelled}, Case{u"Przywróć standardowe kolory"_s, kStandardRequested}}) {
        // Reset on each pass, because the previous window has left its marker in the record.
        record = kCustom;
        // A second window on the same record, opened after the reset so that it starts from
        // kCustom and not from the standard scheme SetUp used.
        TfrmKonfig other(nullptr, record);
        other.show();
        ClickButton(&other, c.button);
        EXPECT_FALSE(other.isVisible());
        // The other six slots must stay as they were, so a caller may not take the record for a
        // complete scheme once a marker is in it.
        SchematKolorow expected = kCustom;
        expected.Po = c.po;
        EXPECT_EQ(record, expected) << c.button.toStdString();
    }
}

// The colour button's round: the window on a copy of the scheme in use, then
// the store and the scheme read back.
class ColourButtonTest : public ::testing::Test {
protected:
    // Runs the round with the window driven by the action; true when it stored.
    bool Round(std::function<void(QWidget*)> act)
    {
        // Set up first, because EditColourScheme returns only after its modal window has closed.
        WhenModal([act](QWidget* modal) {
            // EXPECT and not ASSERT, so that act still runs after a failure and gets the chance to
            // close the modal window.
            EXPECT_NE(qobject_cast<TfrmKonfig*>(modal), nullptr);
            act(modal);
        });
        return EditColourScheme(nullptr, *registry, scheme);
    }

    // Makes the text of the stops before the chosen one red in the window.
    static void ChangeColour(QWidget* modal)
    {
        // Selecting the item comes first, since the colour buttons act on the group of the
        // selected item. The dialog then opens on top of the window, which is itself still modal.
        ClickItem(modal, 0);
        AnswerColourDialog(QColor(255, 0, 0));
        Child<QPushButton>(modal, u"Button1"_s)->click();
    }

    std::optional<std::uint32_t> Stored(const char* name) const
    {
        // An empty optional equals no number, so comparing a missing value with an expected colour
        // fails the check instead of passing as 0.
        return registry->ReadInteger(u"Kolory"_s, QString::fromLatin1(name));
    }

    // Checks the colours by name and leaves "Standardowe" to the caller, since the old colours can
    // stay in the store while that flag is 1.
    void ExpectStoredSeven(const SchematKolorow& colours) const
    {
        EXPECT_EQ(Stored("TekstZaznaczony"), colours.TekstZaznaczony);
        EXPECT_EQ(Stored("TekstPrzed"), colours.TekstPrzed);
        EXPECT_EQ(Stored("TekstPo"), colours.TekstPo);
        EXPECT_EQ(Stored("Przed"), colours.Przed);
        EXPECT_EQ(Stored("Po"), colours.Po);
        EXPECT_EQ(Stored("Zaznaczony"), colours.Zaznaczony);
        EXPECT_EQ(Stored("Godzina"), colours.Godzina);
    }

    // The order of these three matters: registry takes its path from dir, and scheme is read from
    // registry.
    TempDir dir;
    std::unique_ptr<Registry> registry = Registry::InFile(QString::fromStdString(dir.File("tramrok.ini")));
    SchematKolorow scheme = ReadScheme(*registry);  // the start-up read
};

TEST_F(ColourButtonTest, OkWithoutChangeStoresTheStandardColoursAsChosen)
{
    // Confirms the first-run state, so that the values found afterwards must come from this round.
    ASSERT_TRUE(registry->ValueNames(u"Kolory"_s).isEmpty());
    EXPECT_TRUE(Round([](QWidget* modal) { ClickButton(modal, u"OK"_s); }));
    EXPECT_EQ(Stored("Standardowe"), 0u);
    ExpectStoredSeven(kStandardScheme);
    EXPECT_EQ(scheme, kStandardScheme);
}

TEST_F(ColourButtonTest, OkStoresTheChangedColours)
{
    EXPECT_TRUE(Round([](QWidget* modal) {
        ChangeColour(modal);
        ClickButton(modal, u"OK"_s);
    }));
    SchematKolorow expected = kStandardScheme;
    // QColor(255, 0, 0) is pure red, and red sits in the low byte, which gives 0x0000FF.
    expected.TekstPrzed = 0x0000FF;
    EXPECT_EQ(Stored("Standardowe"), 0u);
    ExpectStoredSeven(expected);
    EXPECT_EQ(scheme, expected);
}

TEST_F(ColourButtonTest, CloseBoxStoresTheColoursInUseWhenItOpened)
{
    StoreScheme(*registry, kCustom);
    // The store now holds kCustom's colours with the flag at 1, so the scheme in use and the
    // stored colours differ. Only then can the test tell which of the two the close box stores.
    registry->WriteInteger(u"Kolory"_s, u"Standardowe"_s, 1);
    scheme = ReadScheme(*registry);
    ASSERT_EQ(scheme, kStandardScheme);

    // Closing by the window's own box is not a cancel: the round returns true and stores, but the
    // red picked just before is dropped.
    EXPECT_TRUE(Round([](QWidget* modal) {
        ChangeColour(modal);
        modal->close();
    }));
    EXPECT_EQ(Stored("Standardowe"), 0u);
    // The standard colours have replaced kCustom's, and the flag has gone from 1 to 0.
    ExpectStoredSeven(kStandardScheme);
    EXPECT_EQ(scheme, kStandardScheme);
}

TEST_F(ColourButtonTest, AnulujLeavesTheStoreAndTheSchemeInUse)
{
    StoreScheme(*registry, kCustom);
    scheme = ReadScheme(*registry);
    // The change is made before cancelling, to show that an edit in the window reaches neither the
    // scheme nor the store.
    EXPECT_FALSE(Round([](QWidget* modal) {
        ChangeColour(modal);
        ClickButton(modal, u"Anuluj"_s);
    }));
    EXPECT_EQ(scheme, kCustom);
    EXPECT_EQ(Stored("Standardowe"), 0u);
    ExpectStoredSeven(kCustom);
}

TEST_F(ColourButtonTest, AnulujOnFirstRunWritesNothing)
{
    EXPECT_FALSE(Round([](QWidget* modal) { ClickButton(modal, u"Anuluj"_s); }));
    // On a first run even the "Standardowe" flag must stay absent, so the next start still counts
    // as one without a choice.
    EXPECT_TRUE(registry->ValueNames(u"Kolory"_s).isEmpty());
}

TEST_F(ColourButtonTest, StandardColoursAfterACustomChoiceWriteOnlyStandardowe)
{
    StoreScheme(*registry, kCustom);
    scheme = ReadScheme(*registry);
    EXPECT_TRUE(Round([](QWidget* modal) {
        ChangeColour(modal);
        ClickButton(modal, u"Przywróć standardowe kolory"_s);
    }));
    EXPECT_EQ(scheme, kStandardScheme);
    EXPECT_EQ(Stored("Standardowe"), 1u);
    // Neither the standard colours nor the red just picked are written: kCustom's seven values
    // remain, and the flag at 1 makes ReadScheme pass them over.
    ExpectStoredSeven(kCustom);
    // The next run uses the standard scheme too.
    EXPECT_EQ(ReadScheme(*Registry::InFile(QString::fromStdString(dir.File("tramrok.ini")))), kStandardScheme);
}

TEST_F(ColourButtonTest, ColoursThatCannotBeStoredAreReportedOnceAndStayInUse)
{
    // A directory where the settings file should be.
    std::filesystem::create_directory(dir.File("tramrok.ini"));
    QStringList reports;
    // The round returns true although nothing could be written: the result tells that the user did
    // not cancel, not that the file holds the scheme.
    EXPECT_TRUE(Round([&reports](QWidget* modal) {
        ChangeColour(modal);
        // Set up before the "OK" click, so that an answer is waiting when the report comes up;
        // otherwise the message box would block the test.
        WhenModal([&reports](QWidget* box) {
            reports.append(qobject_cast<QMessageBox*>(box)->text());
            qobject_cast<QMessageBox*>(box)->accept();
        });
        ClickButton(modal, u"OK"_s);
    }));
    // Comparing with a list of one entry checks the wording and also that no second report was
    // collected for the other values of the scheme.
    EXPECT_EQ(reports,
              QStringList{u"Nie można zapisać ustawień w pliku „%1”: w tym miejscu jest folder, nie plik."_s.arg(
                  QString::fromStdString(dir.File("tramrok.ini")))});
    SchematKolorow expected = kStandardScheme;
    expected.TekstPrzed = 0x0000FF;
    // Reading back from the store would have given the standard scheme here, so the colours in use
    // must come from the record when storing fails.
    EXPECT_EQ(scheme, expected);
}
