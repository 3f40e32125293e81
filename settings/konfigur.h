#pragma once
// TfrmKonfig: the colour window. It edits a working copy of the colour scheme
// in a preview of a route (two stops before the chosen one, the chosen stop,
// two stops after it) and a sample hour, and hands its outcome back in the
// caller's record when it closes:
// - "&OK": the seven colours of the working copy;
// - "Przywróć standardowe kolory": Po = kStandardRequested;
// - "&Anuluj": Po = kCancelled;
// - the close box (or Esc): the record as it was given, the scheme in use
//   when the window opened.

#include <QDialog>
#include <optional>

#include "settings/schemat.h"

class ListBox;
class Registry;
class QColorDialog;
class QLabel;
class QPainter;
class QPushButton;
class QToolButton;

class TfrmKonfig : public QDialog {
    Q_OBJECT

public:
    TfrmKonfig(QWidget* owner, SchematKolorow& record);

private:
    void CreateForm();
    void lbDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void lbClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Shows the chosen preview item in lab1, in its group's colours.
    void ShowChosenItem();
    // Opens the colour dialog on the colour; the colour chosen, when confirmed.
    std::optional<ColorRef> ChooseColour(ColorRef current);

    SchematKolorow& m_record;  // the caller's exchange record
    SchematKolorow m_kolory;   // the working copy, from the record at creation

    QLabel* Label1 = nullptr;
    ListBox* lb = nullptr;
    QLabel* lab1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* labGodz = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QColorDialog* cd = nullptr;
};

// The colour button of the main window: opens the colour window on a copy of
// the scheme in use and waits until it closes; unless the user cancelled,
// stores the outcome and makes the scheme read back the one in use. When the
// store cannot keep it, the error report says so and the chosen scheme is in
// use for this run. True unless the user cancelled: the route display is to
// be repainted.
bool EditColourScheme(QWidget* owner, Registry& registry, SchematKolorow& scheme);
