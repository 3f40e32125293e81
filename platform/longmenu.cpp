#include "platform/longmenu.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOption>

void LongMenu::SetFill(std::function<void()> fill)
{
    if (!m_fill)
        connect(this, &QMenu::aboutToShow, this, &LongMenu::Fill, Qt::UniqueConnection);
    m_fill = std::move(fill);
}

void LongMenu::Fill()
{
    if (!m_fill)
        return;
    // Taken first: what it does may ask for the items again.
    const std::function<void()> fill = std::move(m_fill);
    m_fill = nullptr;
    fill();
}

void LongMenu::PlaceItems()
{
    // The window first: the items are placed for the screen it is on.
    winId();
    ensurePolished();
    (void)sizeHint();
}

bool LongMenu::event(QEvent* event)
{
    if (event->type() != QEvent::Resize || !style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, this))
        return QMenu::event(event);
    // What a menu does when resized, but for placing every item again.
    QStyleHintReturnMask mask;
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_Menu_Mask, &option, this, &mask))
        setMask(mask.region);
    return QWidget::event(event);
}
