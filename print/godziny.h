#pragma once
// TfrmWybierzGodziny: the hour chooser. It lists every departure of the four
// day types as a check mark, checked when the departure is printed, lets the
// user leave single departures off the sheet (at a press, all final hours:
// the runs that end at the selected stop), and on OK writes the marks back
// into the print window's hour selection.
//
// It answers Accepted only when OK was pressed after some change of a mark;
// otherwise Rejected, and the print window keeps its sheet as it was.

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QToolButton;
class ListBox;
class TfrmDruk;

class TfrmWybierzGodziny : public QDialog {
    Q_OBJECT

public:
    // The print window is the source of the texts and of the selection, and
    // the target of the result; it must outlive the chooser.
    explicit TfrmWybierzGodziny(TfrmDruk& druk, QWidget* owner = nullptr);

    // Set once the user has changed a mark or the final hours were unchecked; never cleared.
    bool Changed() const { return m_changed; }

private:
    void CreateForm();
    ListBox* MakeList(const QString& name, const QRect& place);
    // Fills the four lists from the chooser texts and the hour selection.
    void FormShow();

    void clbRoboczeClickCheck();
    void sbtnKoncoweClick();
    void sbtnPomocClick();
    void sbtnAnulujClick();
    void sbtnOKClick();

    TfrmDruk& m_druk;  // the print window that opened the chooser; not owned
    bool m_changed = false;

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ListBox* clbRobocze = nullptr;
    QLabel* Label3 = nullptr;
    ListBox* clbSoboty = nullptr;
    QLabel* Label5 = nullptr;
    ListBox* clbNiedziele = nullptr;
    QLabel* Label4 = nullptr;
    ListBox* clbSwieta = nullptr;
    QToolButton* sbtnKoncowe = nullptr;
    QToolButton* sbtnPomoc = nullptr;
    QToolButton* sbtnAnuluj = nullptr;
    QToolButton* sbtnOK = nullptr;
};
