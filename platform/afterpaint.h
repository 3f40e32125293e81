#pragma once
// Work that can wait until a window is on the screen: run once, right after
// the first paint of a widget, from the event loop, so that it neither
// delays that paint nor runs in the middle of it.

#include <functional>

class QObject;
class QWidget;

// Runs `work` once, from the event loop, after the widget's first paint.
// Nothing runs once `context` is destroyed.
void AfterFirstPaint(QWidget* widget, QObject* context, std::function<void()> work);
