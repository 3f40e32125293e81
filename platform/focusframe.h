#pragma once
// The frame that marks the focused entry of an owner-drawn control: a line of
// alternating black and white dots just inside the entry, which shows on
// every colour the window may fill an entry with.

class QPainter;
class QRect;

void DrawFocusFrame(QPainter& painter, const QRect& rect);
