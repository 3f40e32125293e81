#pragma once
// Controls of the program's dialogs, each made at the place and size that
// its window's form gives it and named after it.

#include <QIcon>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// A label of plain text sized to it, its top-left corner at (x, y).
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y);
// A check box at (x, y), as wide as its caption and one row of the form high.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int x, int y, bool checked);
// A push button that Enter does not press: the forms have no default button.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// A flat button with its glyph above its caption, or beside it when the
// button is too low for both.
QToolButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& text, const QIcon& glyph,
                             const QRect& place);
