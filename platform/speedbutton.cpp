/*
 * Builds a flat tool button with a 32 by 32 icon above its caption and sets its geometry directly;
 * a non-null parent owns the button and deletes it.
 */
#include "platform/speedbutton.h"

#include <QToolButton>

QToolButton* CaptionedSpeedButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph,
                                  const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(glyph);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setGeometry(place);
    return button;
}
