#pragma once
// Draws the entries of a list of plain texts as the item views' own
// delegate draws them under the styles that draw entries in the common
// manner (Fusion and Windows), pixel for pixel, at a fraction of the cost:
// the delegate lays each text out three times (to measure it, to elide it
// and to draw it), this lays it out once. An entry it cannot draw alike (the
// current, selected or hovered entry, a text with a control character,
// another style) goes to the delegate.

#include <QFontMetrics>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTextOption>

class QAbstractItemDelegate;
class QModelIndex;
class QPainter;
class QWidget;

class EntryPainter {
public:
    // The view's item option, as initViewItemOption gives it; entryRect is
    // the place of any entry (they all have one size).
    EntryPainter(const QStyleOptionViewItem& viewOption, const QRect& entryRect, const QWidget* widget,
                 QAbstractItemDelegate* delegate);

    // Draws the entry of the index whose text is given, at option.rect with
    // option.state (the view's option with the entry's place and state).
    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
               const QString& text) const;

    // Whether the text is shown whole in its entry, not cut with "…".
    bool Fits(const QString& text) const { return m_metrics.horizontalAdvance(text) <= m_text.width(); }

private:
    static bool Plain(const QString& text);
    // Lays the text out in one line of the text's width.
    QTextLine LayOut(QTextLayout& layout) const;

    const QWidget* m_widget;
    QAbstractItemDelegate* m_delegate;
    bool m_common;  // the style draws entries in the common manner
    QFontMetrics m_metrics;
    QRect m_text;          // where the text goes, from the entry's top left
    QTextOption m_option;  // one line, aligned as the view aligns entries
};
