#pragma once
// Speed buttons as the program's dialogs use them: flat, with the glyph
// above the caption.

#include <QIcon>
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

QToolButton* CaptionedSpeedButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph,
                                  const QRect& place);
