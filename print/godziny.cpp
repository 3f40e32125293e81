/*
 * Builds the hour chooser dialog and moves hour marks between its four check lists and the sheet
 * owned by the print window. The constructor creates the controls, then fills the lists from the
 * sheet's texts and selection. While the dialog is open, marks live only in the list items, and a
 * single flag remembers whether they may differ from the sheet. OK copies the marks back when that
 * flag is set; otherwise the sheet is left untouched and the dialog answers Rejected.
 */
#include "print/godziny.h"

#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "print/druk.h"
#include "print/glify.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

TfrmWybierzGodziny::TfrmWybierzGodziny(TfrmDruk& druk, QWidget* owner) : QDialog(owner), m_druk(druk)
{
    setObjectName(u"frmWybierzGodziny"_s);
    CreateForm();
    m_changed = false;
    setWindowTitle(u"Wybór godzin do drukowania - TRBOS Tarnel 2002"_s);
    FormShow();
}

void TfrmWybierzGodziny::CreateForm()
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(347, 443);

    Bevel1 = MakeBevel(this, u"Bevel1"_s, QRect(0, 6, 345, 435));

    Label1 = MakeLabel(this, u"Label1"_s, u"Wybierz godziny, które mają być drukowane"_s, 8, 0);
    Label2 = MakeLabel(this, u"Label2"_s, u"Dni robocze"_s, 8, 16);
    clbRobocze = MakeList(u"clbRobocze"_s, QRect(8, 32, 161, 153));
    Label3 = MakeLabel(this, u"Label3"_s, u"Soboty"_s, 176, 16);
    clbSoboty = MakeList(u"clbSoboty"_s, QRect(176, 32, 161, 153));
    Label5 = MakeLabel(this, u"Label5"_s, u"Niedziele"_s, 8, 192);
    clbNiedziele = MakeList(u"clbNiedziele"_s, QRect(8, 208, 161, 129));
    Label4 = MakeLabel(this, u"Label4"_s, u"Święta"_s, 176, 192);
    clbSwieta = MakeList(u"clbSwieta"_s, QRect(176, 208, 161, 129));
    // The bevel's top edge runs through the first label: the label is drawn on
    // a background of its own, so that the text stays readable.
    Label1->setAutoFillBackground(true);
    NameAfterLabel(clbRobocze, Label2);
    NameAfterLabel(clbSoboty, Label3);
    NameAfterLabel(clbNiedziele, Label5);
    NameAfterLabel(clbSwieta, Label4);

    sbtnKoncowe =
        MakeSpeedButton(this, u"sbtnKoncowe"_s, u"Odznacz godziny końcowe"_s, UncheckGlyph(), QRect(8, 344, 329, 25));
    sbtnKoncowe->setToolTip(
        u"tzn. godziny, o których autobus z wybranego przystanku już dalej nie jedzie (kończy kurs)"_s);
    sbtnPomoc = MakeSpeedButton(this, u"sbtnPomoc"_s, u"&Pomoc"_s, style()->standardIcon(QStyle::SP_DialogHelpButton),
                                QRect(8, 376, 105, 57));
    sbtnAnuluj = MakeSpeedButton(this, u"sbtnAnuluj"_s, u"&Anuluj"_s,
                                 style()->standardIcon(QStyle::SP_DialogCancelButton), QRect(120, 376, 105, 57));
    sbtnOK = MakeSpeedButton(this, u"sbtnOK"_s, u"&OK"_s, style()->standardIcon(QStyle::SP_DialogOkButton),
                             QRect(232, 376, 105, 57));

    ConnectGuarded(sbtnKoncowe, &QToolButton::clicked, this, &TfrmWybierzGodziny::sbtnKoncoweClick);
    ConnectGuarded(sbtnPomoc, &QToolButton::clicked, this, &TfrmWybierzGodziny::sbtnPomocClick);
    ConnectGuarded(sbtnAnuluj, &QToolButton::clicked, this, &TfrmWybierzGodziny::sbtnAnulujClick);
    ConnectGuarded(sbtnOK, &QToolButton::clicked, this, &TfrmWybierzGodziny::sbtnOKClick);
}

// The change handler is connected as soon as the list exists, so any later filling by the program
// has to block the list's signals.
ListBox* TfrmWybierzGodziny::MakeList(const QString& name, const QRect& place)
{
    ListBox* list = MakeListBox(this, name, place, 13);
    // A mark changed by the user; the program's own changes block the signal.
    ConnectGuarded(list, &QListWidget::itemChanged, this, &TfrmWybierzGodziny::clbRoboczeClickCheck);
    return list;
}

void TfrmWybierzGodziny::FormShow()
{
    // The position in this array is the day type, 0 to 3: working days, Saturdays, Sundays,
    // holidays. The same order is used for the final hours and on OK; a swap in one place would
    // put marks on the wrong day.
    const std::array<ListBox*, kDayTypeCount> lists{clbRobocze, clbSoboty, clbNiedziele, clbSwieta};
    const TArkusz& sheet = m_druk.Sheet();
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        ListBox* list = lists[static_cast<std::size_t>(day)];
        // Setting a check state emits itemChanged, which would set the changed flag during filling
        // and make an untouched dialog answer Accepted. The block ends with each pass of the loop.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& text : sheet.ChooserTexts(day)) {
            auto* item = new QListWidgetItem(FromCp1250(text), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        const std::span<const std::uint8_t> selection = sheet.HourSelection(day);
        // The smallest of the three lengths bounds both the items and the selection. With 10
        // hours, 12 texts and 50 selection entries, items 0 to 9 get their marks and the last two
        // stay unchecked.
        const int count = std::min({sheet.HourCount(day), list->count(), static_cast<int>(selection.size())});
        for (int i = 0; i < count; ++i)
            list->item(i)->setCheckState(selection[static_cast<std::size_t>(i)] != 0 ? Qt::Checked : Qt::Unchecked);
    }
}

// Checking an item and unchecking it again still counts as a change, since the marks are not
// compared with the sheet.
void TfrmWybierzGodziny::clbRoboczeClickCheck()
{
    m_changed = true;
}

void TfrmWybierzGodziny::sbtnKoncoweClick()
{
    // The answer is true as soon as a final hour exists, even if it was already unchecked, so OK
    // may then accept with the same marks.
    if (m_druk.UncheckFinalHours({clbRobocze, clbSoboty, clbNiedziele, clbSwieta}))
        m_changed = true;
}

void TfrmWybierzGodziny::sbtnPomocClick()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_wg.htm"_s);
}

void TfrmWybierzGodziny::sbtnAnulujClick()
{
    reject();
}

void TfrmWybierzGodziny::sbtnOKClick()
{
    if (!m_changed) {
        reject();
        return;
    }
    const std::array<ListBox*, kDayTypeCount> lists{clbRobocze, clbSoboty, clbNiedziele, clbSwieta};
    TArkusz& sheet = m_druk.Sheet();
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const ListBox* list = lists[static_cast<std::size_t>(day)];
        const std::span<std::uint8_t> selection = sheet.HourSelection(day);
        // With 12 items and 50 selection entries, entries 0 to 11 are overwritten and 12 to 49
        // keep their values.
        const int count = std::min(list->count(), static_cast<int>(selection.size()));
        for (int i = 0; i < count; ++i)
            selection[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    }
    // Accepting comes last, so the selection is complete for all four day types before the caller
    // sees the result.
    accept();
}
