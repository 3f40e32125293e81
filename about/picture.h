#pragma once
// The about box's picture: a Tarnel city bus waiting at its stop, drawn in
// code so that the program carries no image files of its own.

#include <QPixmap>

inline constexpr int kAboutPictureWidth = 226;
inline constexpr int kAboutPictureHeight = 222;

QPixmap DrawAboutPicture();
