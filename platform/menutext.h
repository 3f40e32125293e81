#pragma once
// Menu captions that read back as they were set: the desktop's menus take a
// single "&" as the mark of a keyboard accelerator, so a caption made from
// data (a stop or line name) has each "&" doubled on the way in and undoubled
// on the way out.

#include <QString>

// The text to give a menu item so that it shows the caption exactly.
QString MenuCaption(const QString& caption);

// The caption that a menu item given this text shows: "&&" read as "&", a
// lone "&" dropped.
QString CaptionOfText(const QString& text);
