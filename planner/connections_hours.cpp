/*
 * Asks for a span of whole hours in the service day and keeps it valid while it is edited. The two
 * spin boxes are the only store of the choice: the constructor fills them, their handlers push
 * each other so that the first hour stays below the last, and Hours reads them back. Accepting or
 * rejecting changes neither value, so the caller has to look at the dialog's result before using
 * the hours.
 */
#include "planner/connections_hours.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/desktop.h"

using namespace Qt::StringLiterals;

namespace {

const QString kHelpTopic = u"tramrok.chm::/html/podroz.htm#druk"_s;

QSpinBox* MakeHour(QWidget* parent, const QString& name, int minimum, int maximum, const QString& spoken)
{
    auto* hour = new QSpinBox(parent);
    hour->setObjectName(name);
    // A new spin box holds 0 and setRange moves it into the range, so the last hour starts at 1
    // and the pair is valid, 0 to 1, before any value is set.
    hour->setRange(minimum, maximum);
    // The hour as the printout writes it: "7:00".
    hour->setSuffix(u":00"_s);
    hour->setAccessibleName(spoken);
    // The other hour follows a typed one when it is ended, not at each key:
    // typing "10" passes through "1".
    hour->setKeyboardTracking(false);
    return hour;
}

}  // namespace

ConnectionsHoursDialog::ConnectionsHoursDialog(ConnectionsHours hours, QWidget* owner) : QDialog(owner)
{
    setObjectName(u"ConnectionsHours"_s);
    setWindowTitle(u"Drukuj połączenia"_s);
    setAccessibleName(u"Drukuj połączenia"_s);
    setAccessibleDescription(u"Z których godzin odjazdy ma pokazać rozkład połączeń"_s);
    setModal(true);
    CreateForm();
    // CreateForm has connected the handlers already, so these calls pass through them. For 7 to
    // 20, setting 7 pushes the last hour from 1 to 8, then 20 replaces it. An unordered pair is
    // corrected in favour of the last hour: 9 to 9 becomes 8 to 9.
    firstHour->setValue(hours.first);
    lastHour->setValue(hours.last);
    firstHour->setFocus();
}

void ConnectionsHoursDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first hour's number is selected, so that typing replaces it.
    firstHour->selectAll();
}

void ConnectionsHoursDialog::CreateForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(u"Rozkład połączeń obejmie odjazdy z tych godzin (godziny 24 do 29 to kursy po "
                             u"północy):"_s,
                             this);
    intro->setObjectName(u"intro"_s);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    // The ranges are shifted by one hour, so that first + 1 and last - 1 in the handlers always
    // fit: 29 pushes the last hour to 30, and 1 pushes the first to 0.
    firstHour = MakeHour(this, u"firstHour"_s, 0, kServiceDayHours - 1, u"Od godziny"_s);
    lastHour = MakeHour(this, u"lastHour"_s, 1, kServiceDayHours, u"Do godziny"_s);
    auto* firstLabel = new QLabel(u"&Od godziny:"_s, this);
    firstLabel->setObjectName(u"firstHourLabel"_s);
    firstLabel->setBuddy(firstHour);
    auto* lastLabel = new QLabel(u"&Do godziny:"_s, this);
    lastLabel->setObjectName(u"lastHourLabel"_s);
    lastLabel->setBuddy(lastHour);
    wholeDay = new QPushButton(u"&Cały dzień"_s, this);
    wholeDay->setObjectName(u"wholeDay"_s);
    wholeDay->setAccessibleName(u"Cały dzień, od 0:00 do 30:00"_s);
    // Push buttons in a dialog are auto-default in Qt: the focused one takes over the default
    // role. Switched off here and for the two buttons below, it leaves that role to "Drukuj".
    wholeDay->setAutoDefault(false);
    grid->addWidget(firstLabel, 0, 0);
    grid->addWidget(firstHour, 0, 1);
    grid->addWidget(lastLabel, 1, 0);
    grid->addWidget(lastHour, 1, 1);
    grid->addWidget(wholeDay, 0, 2, 2, 1, Qt::AlignVCenter);
    // The empty fourth column takes the spare width and keeps the controls together at the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(u"buttons"_s);
    printButton = buttons->addButton(u"Dr&ukuj"_s, QDialogButtonBox::AcceptRole);
    printButton->setObjectName(u"printButton"_s);
    printButton->setAccessibleName(u"Drukuj rozkład połączeń z tych godzin"_s);
    printButton->setDefault(true);
    cancelButton = buttons->addButton(u"&Anuluj"_s, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(u"cancelButton"_s);
    help = buttons->addButton(u"&Pomoc"_s, QDialogButtonBox::HelpRole);
    help->setObjectName(u"help"_s);
    cancelButton->setAutoDefault(false);
    help->setAutoDefault(false);
    layout->addWidget(buttons);

    // The last hour stays after the first: moving one past the other moves it along.
    ConnectGuarded(firstHour, &QSpinBox::valueChanged, this, [this](int first) {
        // From 7 to 8, raising the first hour to 9 finds 8 <= 9 and sets the last to 10. That runs
        // the other handler, which finds 9 below 10 and changes nothing, so the two do not chase
        // each other.
        if (lastHour->value() <= first)
            lastHour->setValue(first + 1);
    });
    ConnectGuarded(lastHour, &QSpinBox::valueChanged, this, [this](int last) {
        if (firstHour->value() >= last)
            firstHour->setValue(last - 1);
    });
    ConnectGuarded(wholeDay, &QPushButton::clicked, this, [this] {
        // In this order neither handler steps in: the last hour is at least 1, so it is above 0
        // already.
        firstHour->setValue(0);
        lastHour->setValue(kServiceDayHours);
    });
    ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ConnectGuarded(help, &QPushButton::clicked, this, [] { Desktop::DisplayHelpTopic(kHelpTopic); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::WindowShortcut);
    ConnectGuarded(helpKey, &QShortcut::activated, this, [] { Desktop::DisplayHelpTopic(kHelpTopic); });

    setTabOrder(firstHour, lastHour);
    setTabOrder(lastHour, wholeDay);
    setTabOrder(wholeDay, printButton);
    setTabOrder(printButton, cancelButton);
    setTabOrder(cancelButton, help);
}

ConnectionsHours ConnectionsHoursDialog::Hours() const
{
    // Read from the controls at the moment of the call, so the dialog must still exist when the
    // caller asks.
    return {firstHour->value(), lastHour->value()};
}
