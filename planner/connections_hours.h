#pragma once
// ConnectionsHoursDialog ("Drukuj połączenia"): asks which hours of the day
// the timetable of connections covers before the journey window prints it:
// from an hour to an hour of the service day (0 to 30, the hours 24 to 29
// being its runs after midnight), or the whole day at a press. Accepted with
// "Drukuj" (or Enter), rejected with "Anuluj" (or Escape); F1 and "Pomoc"
// open its help.

#include <QDialog>

#include "planner/plan.h"

class QPushButton;
class QSpinBox;

class ConnectionsHoursDialog : public QDialog {
    Q_OBJECT

public:
    ConnectionsHoursDialog(ConnectionsHours hours, QWidget* owner);

    // The hours chosen (always first < last).
    ConnectionsHours Hours() const;

    // --- Controls ---
    QSpinBox* firstHour = nullptr;
    QSpinBox* lastHour = nullptr;
    QPushButton* wholeDay = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* help = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateForm();
};
