#pragma once
// TfrmUlubione: the window in which the user picks the favourite stop to
// remove. It lists the stored favourites with those kept for the run, sorted,
// with none selected; "OK"
// hands the selected one back in the caller's text (left empty with nothing
// selected), "Anuluj" and the close box leave the text untouched.

#include <QDialog>
#include <QStringList>

class ListBox;
class QFrame;
class QLabel;
class QPushButton;
class Registry;

class TfrmUlubione : public QDialog {
    Q_OBJECT

public:
    // Empties the chosen name at once.
    TfrmUlubione(QWidget* owner, QString& chosen, Registry& registry, QStringList keptForTheRun = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateForm();
    void FormShow();
    void BitBtn1Click();

    QString& m_chosen;            // the caller's chosen name
    Registry& m_registry;         // where the favourites are kept
    QStringList m_keptForTheRun;  // favourites the store could not keep, listed too

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    ListBox* lbUlubione = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
