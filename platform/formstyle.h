#pragma once
// The look of the desktop that the fixed forms were laid out for, where Qt's
// own style differs enough to push texts into the next control: check boxes
// and radio buttons with a 13-pixel indicator and a 4-pixel gap before the
// text, and group boxes with their caption set into the top of their frame,
// so that the first row of controls inside clears the frame.
//
// One style object for the whole program, over the application's style; set
// it on each control that wants it (a widget's style does not pass to its
// children).

class QStyle;

QStyle* ClassicFormStyle();
