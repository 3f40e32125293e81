#include "platform/longmenu.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOption>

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
