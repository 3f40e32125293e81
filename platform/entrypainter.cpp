#include "platform/entrypainter.h"

#include <QAbstractItemDelegate>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

namespace {

// Fusion and Windows draw an entry as the common style does: the panel, the
// text laid out in one line, elided, and the focus frame. Our own proxies
// over them change no part of an entry.
bool DrawsEntriesInTheCommonManner(const QStyle* style)
{
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    if (style == nullptr)
        return false;
    const QString name = style->name().toLower();
    return name == u"fusion" || name == u"windows";
}

}  // namespace

EntryPainter::EntryPainter(const QStyleOptionViewItem& viewOption, const QRect& entryRect, const QWidget* widget,
                           QAbstractItemDelegate* delegate)
    : m_widget(widget), m_delegate(delegate),
      m_common(DrawsEntriesInTheCommonManner(widget->style()) && delegate != nullptr &&
               delegate->metaObject() == &QStyledItemDelegate::staticMetaObject &&
               viewOption.direction == Qt::LeftToRight &&
               viewOption.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
               !viewOption.features.testFlag(QStyleOptionViewItem::WrapText)),
      m_metrics(viewOption.font)
{
    // The text's place is the same in every entry: asked of the style once.
    QStyleOptionViewItem sample = viewOption;
    sample.rect = QRect(QPoint(0, 0), entryRect.size());
    sample.text = QStringLiteral("x");
    sample.features |= QStyleOptionViewItem::HasDisplay;
    const QStyle* style = widget->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    m_text = style->subElementRect(QStyle::SE_ItemViewItemText, &sample, widget).adjusted(margin, 0, -margin, 0);
    m_option.setWrapMode(QTextOption::ManualWrap);
    m_option.setTextDirection(viewOption.direction);
    m_option.setAlignment(viewOption.displayAlignment);
}

bool EntryPainter::Plain(const QString& text)
{
    // The delegate turns line breaks into line separators, and the text
    // engine lays control characters out as it sees fit.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7f && u < 0xa0);
    });
}

void EntryPainter::Paint(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         const QString& text) const
{
    constexpr QStyle::State kOwnDrawing = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    if (!m_common || (option.state & kOwnDrawing) || !Plain(text)) {
        // The style draws within the clip it is given.
        painter.setClipping(false);
        m_delegate->paint(&painter, option, index);
        return;
    }
    QStyleOptionViewItem entry = option;
    entry.text = text;
    entry.features |= QStyleOptionViewItem::HasDisplay;
    entry.index = index;
    painter.setClipRect(option.rect);
    m_widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &entry, &painter, m_widget);
    if (text.isEmpty())
        return;
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter.setPen(option.palette.color(group, QPalette::Text));
    // The text laid out once, in one line, as the style lays it out; the
    // line is centred by its height rounded to whole pixels, and a text too
    // wide is cut and laid out again in the same place.
    QTextLayout layout(text, option.font);
    QTextLine line = LayOut(layout);
    const QSize height = QSizeF(1, line.height()).toSize();
    const QRect place = m_text.translated(option.rect.topLeft());
    const QPointF at(place.left(),
                     QStyle::alignedRect(Qt::LayoutDirectionAuto, m_option.alignment(), height, place).top());
    if (line.naturalTextWidth() > place.width()) {
        layout.setText(m_metrics.elidedText(text, option.textElideMode, place.width()));
        LayOut(layout);
    }
    layout.draw(&painter, at);
}

QTextLine EntryPainter::LayOut(QTextLayout& layout) const
{
    layout.setTextOption(m_option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(m_text.width());
    layout.endLayout();
    return line;
}
