// The drawing of the owner-drawn lists and tabs of the main window, and the
// hints that follow the mouse over its lists.
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "main/glowna.h"
#include "main/glowna_reguly.h"
#include "platform/colors.h"
#include "platform/hints.h"
#include "platform/listbox.h"
#include "platform/tabcontrol.h"
#include "text/cp1250.h"
#include "timetable/marks.h"

using namespace Qt::StringLiterals;

namespace {

// Writes a text with its top-left corner at (x, y).
void TextOut(QPainter& canvas, int x, int y, const QString& text)
{
    canvas.drawText(QPoint(x, y + canvas.fontMetrics().ascent()), text);
}

// The canvas font with only the given style: bold, or normal.
void SetFontStyle(QPainter& canvas, bool bold)
{
    QFont font = canvas.font();
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    canvas.setFont(font);
}

// The colours of a route entry: text and background.
struct Barwy {
    ColorRef text;
    ColorRef background;
};

// Where the variant letter and the marks of a departure begin: at 33 and 45
// pixels, or further right where the list's font is wider than the one those
// places were made for, so that a gap stays after the widest time ("00:00")
// and after the widest variant letter in bold.
constexpr int kLetterPlace = 33;
constexpr int kMarksPlace = 45;
constexpr int kGap = 3;

struct Places {
    int letter = kLetterPlace;
    int marks = kMarksPlace;
};

Places DeparturePlaces(const QFont& font)
{
    Places places;
    const QFontMetrics normal(font);
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    int widestLetter = 0;
    for (char letter = 'a'; letter <= 'j'; ++letter)
        widestLetter = std::max(widestLetter, bold.horizontalAdvance(QChar::fromLatin1(letter)));
    places.letter = std::max(kLetterPlace, 2 + normal.horizontalAdvance(u"00:00"_s) + kGap);
    places.marks = std::max(places.letter + kMarksPlace - kLetterPlace, places.letter + widestLetter + kGap);
    return places;
}

Barwy RouteColours(const SchematKolorow& scheme, std::uint8_t positionState, bool selected)
{
    if (selected || positionState == kAtStop)
        return {scheme.TekstZaznaczony, scheme.Zaznaczony};
    if (positionState == kBeforeStop)
        return {scheme.TekstPrzed, scheme.Przed};
    return {scheme.TekstPo, scheme.Po};
}

}  // namespace

void TfrmGlowna::lbGodzinyDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected)
{
    if (index < 0 || index >= static_cast<int>(m_departures.size())) {
        ReportDrawingFault(u"Straszny błąd nr 2"_s);
        return;
    }
    const HourEntry departure = m_departures[static_cast<std::size_t>(index)];

    // The canvas comes prepared with the list's colours, or the highlight of a selected entry.
    QColor text = canvas.pen().color();
    QColor background = canvas.brush().color();
    if (sbGodzina->isChecked() && m_nearestDeparture != -1 && m_nearestDeparture == index)
        text = FromColorRef(m_scheme.Godzina);
    if (selected) {
        background = QColor(255, 255, 0);
        text = QColor(0, 0, 255);
    }

    canvas.fillRect(rect, background);
    canvas.setPen(text);
    const Places places = DeparturePlaces(canvas.font());
    TextOut(canvas, rect.left() + 2, rect.top() + 2,
            QString::fromStdString(TimeText(departure.hour, departure.minute)));

    // The variant's colour reads on white; on the yellow of a selected entry it is darkened to read there too.
    canvas.setPen(ReadableOn(VariantColor(departure.variant), background));
    SetFontStyle(canvas, true);
    TextOut(canvas, rect.left() + places.letter, rect.top() + 2,
            QString::fromStdString(VariantLetter(departure.variant)));

    std::string marks;
    if (MarksText(departure.marks, marks)) {
        canvas.setPen(lbGodziny->palette().color(QPalette::Text));
        SetFontStyle(canvas, false);
        const QString shown = FromCp1250(marks);
        TextOut(canvas, rect.left() + places.marks, rect.top() + 2, shown);
        // The columns widen to the widest marks drawn since the list was rebuilt
        // (and by as much as the marks stand right of their place).
        const int w = canvas.fontMetrics().horizontalAdvance(shown) + places.marks - kMarksPlace;
        if (m_columnBaseWidth < w + 30) {
            m_columnBaseWidth = w + 30;
            lbGodziny->SetColumns(DeparturesColumns(lbGodziny->width(), m_columnBaseWidth));
        }
    }
}

void TfrmGlowna::lbTrasaDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected)
{
    if (index < 0 || index >= static_cast<int>(m_routeEntries.size())) {
        ReportDrawingFault(u"Straszny błąd nr 1"_s);
        return;
    }
    const ListaPrzys& row = m_routeEntries[static_cast<std::size_t>(index)];
    const Barwy colours = RouteColours(m_scheme, row.positionState, selected);

    canvas.fillRect(rect, FromColorRef(colours.background));
    canvas.setPen(FromColorRef(colours.text));
    const QString minutes = QString::number(row.minutes);
    TextOut(canvas, rect.left() + (minutes.size() >= 2 ? 4 : 6), rect.top() + 2, minutes);
    const bool last = index == lbTrasa->count() - 1;
    canvas.drawPixmap(rect.left() + 20, rect.top(), ImageList[last ? 1 : 0]);
    TextOut(canvas, rect.left() + 36, rect.top() + 2, FromCp1250(row.stopName));
}

void TfrmGlowna::tcTrasaDrawTab(QPainter& canvas, int index, const QRect& rect, bool /*active*/)
{
    // The colour tells the variant; the tab control's frame tells the active tab by its shape.
    canvas.fillRect(rect, VariantColor(index));
    canvas.setPen(Qt::white);
    SetFontStyle(canvas, true);
    const QString caption = tcTrasa->TabText(index);
    // Narrow tabs (a line of many variants) centre their caption.
    const int room = rect.width() - canvas.fontMetrics().horizontalAdvance(caption);
    TextOut(canvas, rect.left() + (room >= 28 ? 20 : std::max(0, room / 2)), rect.top() + 5, caption);
}

void TfrmGlowna::ReportDrawingFault(const QString& text)
{
    // A modal box opened inside a paint would paint again under itself; it waits for the paint to end.
    if (m_drawingFaultPending)
        return;
    m_drawingFaultPending = true;
    QTimer::singleShot(0, this, [this, text] {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
        box.setObjectName(u"DrawingFault"_s);
        box.exec();
        m_drawingFaultPending = false;
    });
}

void TfrmGlowna::lbLinieMouseMove(const QPoint& pos)
{
    const int row = lbLinie->RowAt(pos);
    if (row < 0 || row >= static_cast<int>(m_linesAtStop.size())) {
        lbLinie->SetHint(QString());
        Hints::Cancel();
        return;
    }
    const ElementListyLinii& element = m_linesAtStop[static_cast<std::size_t>(row)];
    QString hint = FromCp1250(element.lineName) + u" - "_s + FromCp1250(element.routeDescription);
    // An entry cut with "…" shows whole above the route.
    if (!lbLinie->TextFits(row))
        hint = lbLinie->item(row)->text() + u"\n"_s + hint;
    if (hint != lbLinie->Hint()) {
        Hints::Cancel();
        lbLinie->SetHint(hint);
        Hints::SetPause(50);
    }
}

void TfrmGlowna::lbGodzinyMouseMove(const QPoint& pos)
{
    if (!lbGodziny->OwnerDrawn())
        return;
    const int row = lbGodziny->RowAt(pos);
    if (row < 0 || row >= static_cast<int>(m_departures.size())) {
        lbGodziny->SetHint(QString());
        Hints::Cancel();
        return;
    }
    std::string marks = kLongMarksForm;
    if (!MarksText(m_departures[static_cast<std::size_t>(row)].marks, marks)) {
        lbGodziny->SetShowHint(false);
        lbGodziny->SetHint(QString());
        return;
    }
    const QString hint = FromCp1250(marks);
    if (hint != lbGodziny->Hint()) {
        lbGodziny->SetShowHint(true);
        lbGodziny->SetHint(hint);
        Hints::SetPause(50);
    }
}

void TfrmGlowna::ShowSelectedMarks()
{
    const int row = lbGodziny->SelectedRow();
    std::string marks = kLongMarksForm;
    if (!lbGodziny->OwnerDrawn() || row < 0 || row >= static_cast<int>(m_departures.size()) ||
        !MarksText(m_departures[static_cast<std::size_t>(row)].marks, marks)) {
        QToolTip::hideText();
        return;
    }
    const QRect entry = lbGodziny->visualItemRect(lbGodziny->item(row));
    QToolTip::showText(lbGodziny->viewport()->mapToGlobal(entry.bottomLeft()), FromCp1250(marks).trimmed(),
                       lbGodziny->viewport(), entry);
}

void TfrmGlowna::lbTrasaMouseMove(const QPoint& pos)
{
    if (!lbGodziny->OwnerDrawn())
        return;
    const int selected = lbGodziny->SelectedRow();
    if (selected < 0 || selected >= static_cast<int>(m_departures.size())) {
        lbTrasa->SetShowHint(false);
        return;
    }
    lbTrasa->SetShowHint(true);
    const int row = lbTrasa->RowAt(pos);
    if (row < 0 || row >= static_cast<int>(m_routeEntries.size())) {
        lbTrasa->SetHint(QString());
        Hints::Cancel();
        return;
    }
    // When the selected departure passes the stop under the mouse.
    HourEntry passing = m_departures[static_cast<std::size_t>(selected)];
    ShiftTime(passing, m_routeEntries[static_cast<std::size_t>(row)].minutes);
    const QString hint = QString::fromStdString(TimeText(passing.hour, passing.minute));
    if (hint != lbTrasa->Hint()) {
        Hints::Cancel();
        lbTrasa->SetHint(hint);
        Hints::SetPause(50);
    }
}
