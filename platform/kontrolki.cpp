/*
 * Builds dialog controls at fixed pixel positions; apart from NameAfterLabel, which ties an
 * existing control to its label, each function creates one control and returns it. The parent
 * passed in owns the new control, so the returned pointer is for setting up and connecting, not
 * for deleting. Nothing is kept between calls. A control added to a parent that is already on
 * screen stays hidden until the caller shows it.
 */
#include "platform/kontrolki.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/formstyle.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"

namespace {
// The height of one row of check boxes on the forms.
constexpr int kCheckBoxHeight = 17;
// Below this height a speed button shows its glyph beside its caption.
constexpr int kGlyphAboveHeight = 40;
}  // namespace

// The label must have its final text by now: the name is a copy, and a later change of the label
// does not reach it.
void NameAfterLabel(QWidget* control, QLabel* label)
{
    QString name = label->text();
    name.remove(u'&');
    // Strips colons and spaces in any mix, so "Stop : " ends as "Stop"; an empty text ends the
    // loop at once.
    while (name.endsWith(u':') || name.endsWith(u' '))
        name.chop(1);
    control->setAccessibleName(name);
    label->setBuddy(control);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Left to itself, QLabel would guess from the text whether it is rich text, and a name holding
    // tags would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int x, int y, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // Set before the width is measured, since sizeHint() asks the style for the indicator and gap.
    box->setStyle(ClassicFormStyle());
    box->setChecked(checked);
    box->move(x, y);
    box->resize(box->sizeHint().width(), kCheckBoxHeight);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& text, int x, int y, bool checked)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setStyle(ClassicFormStyle());
    // Radio buttons under one parent exclude each other, so the last one made with `checked` true
    // wins.
    button->setChecked(checked);
    button->move(x, y);
    button->resize(button->sizeHint().width(), kCheckBoxHeight);
    return button;
}

QFrame* MakeBevel(QWidget* parent, const QString& name, const QRect& place)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(place);
    return bevel;
}

ListBox* MakeListBox(QWidget* parent, const QString& name, const QRect& place, int itemHeight)
{
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->SetItemHeight(itemHeight);
    // An empty QRect leaves the geometry to the caller or a layout.
    if (place.isValid())
        list->setGeometry(place);
    return list;
}

NameListBox* MakeNameListBox(QWidget* parent, const QString& name, const QRect& place, int itemHeight)
{
    auto* list = new NameListBox(parent);
    list->setObjectName(name);
    list->SetItemHeight(itemHeight);
    if (place.isValid())
        list->setGeometry(place);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(place);
    // The form's size was made for a narrower font than the desktop may give: a
    // caption that would fill its button edge to edge takes a smaller font, a
    // pixel at a time, until the style's margins fit beside it.
    QFont font = button->font();
    // pixelSize() is -1 for a font set in points, which must then be shrunk in points.
    const bool pixels = font.pixelSize() > 0;
    // Six steps at most: a 13-pixel font stops at 7, a 9-point one at 4.5, even if the caption is
    // still too wide.
    for (int step = 0; step < 6 && button->sizeHint().width() > place.width(); ++step) {
        if (pixels)
            font.setPixelSize(font.pixelSize() - 1);
        else
            font.setPointSizeF(font.pointSizeF() - 0.75);
        button->setFont(font);
    }
    return button;
}

QToolButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& text, const QIcon& glyph,
                             const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(glyph);
    button->setAutoRaise(true);
    // A height of 60 gives a 32-pixel glyph above the caption, 48 a 24-pixel one, and 39 a
    // 16-pixel one beside it.
    if (place.height() >= kGlyphAboveHeight) {
        button->setIconSize(QSize(place.height() >= 56 ? 32 : 24, place.height() >= 56 ? 32 : 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    } else {
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setGeometry(place);
    return button;
}
