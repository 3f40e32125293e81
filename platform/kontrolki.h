#pragma once
// Controls of the program's dialogs, each made at the place and size that
// its window's form gives it and named after it.

#include <QIcon>
#include <QRect>
#include <QString>

class ListBox;
class NameListBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Names a control for a screen reader after the label that stands over it
// ("Przystanek początkowy:" names its list "Przystanek początkowy"), and
// makes the label its buddy.
void NameAfterLabel(QWidget* control, QLabel* label);
// A label of plain text sized to it, its top-left corner at (x, y).
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y);
// A check box at (x, y), as wide as its caption and one row of the form high.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int x, int y, bool checked);
// A radio button at (x, y), as wide as its caption and one row of the form high.
QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& text, int x, int y, bool checked);
// A sunken box drawn around a part of a form.
QFrame* MakeBevel(QWidget* parent, const QString& name, const QRect& place);
// A list box with items of a fixed height in pixels.
ListBox* MakeListBox(QWidget* parent, const QString& name, const QRect& place, int itemHeight);
NameListBox* MakeNameListBox(QWidget* parent, const QString& name, const QRect& place, int itemHeight);
// A push button that Enter does not press: the forms have no default button.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// A flat button with its glyph above its caption, or beside it when the
// button is too low for both.
QToolButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& text, const QIcon& glyph,
                             const QRect& place);
