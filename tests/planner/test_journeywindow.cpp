// The journey window ("Podróż"): opened from the main window, finding stops
// by words, a journey with one change and its legs, the journeys before and
// after, a leg shown in the main window, and what it says when it finds
// nothing.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

#include "planner/journeywindow.h"
#include "planner/stoppicker.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "tests/support/glowna_fixture.h"
#include "tests/support/sample_network.h"
#include "tests/support/tool_run.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

namespace {

QStringList Row(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c)
        texts.append(item->text(c));
    return texts;
}

QList<QStringList> Rows(const QTreeWidget* tree)
{
    QList<QStringList> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows.append(Row(tree->topLevelItem(i)));
    return rows;
}

class JourneyWindowTest : public GlownaTest {
protected:
    JourneyWindowTest() : GlownaTest(Network12And7())
    {
        Clock::SetFixed(QTime(7, 30));
        Clock::SetFixedDate(QDate(2027, 1, 5));  // a Tuesday
    }
    ~JourneyWindowTest() override
    {
        Clock::SetFixed(std::nullopt);
        Clock::SetFixedDate(std::nullopt);
    }

    JourneyWindow* Open()
    {
        W().miPodroz->trigger();
        const QList<JourneyWindow*> windows = W().findChildren<JourneyWindow*>();
        EXPECT_EQ(windows.size(), 1);
        if (windows.isEmpty())
            return nullptr;
        // As a window manager does: the new window is active.
        QApplication::setActiveWindow(windows.front());
        return windows.front();
    }

    // Types the words into a stop field, as the rider does; returns once the
    // list shows what they find (the index of the names is made on a thread
    // of its own when the window opens).
    static void Type(QLineEdit* field, StopPickList* list, const QString& words)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, words);
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->Answered(); }));
    }

    // Presses "Szukaj" and waits for the runs, built off this thread.
    static void Search(JourneyWindow* journey)
    {
        journey->search->click();
        for (int i = 0; i < 500 && !journey->RunsReady(); ++i)
            QTest::qWait(5);
        ASSERT_TRUE(journey->RunsReady());
        QTest::qWait(30);
    }

    // From Rynek to Dworzec Główny, at 7:30 on a working day.
    JourneyWindow* Asked()
    {
        JourneyWindow* journey = Open();
        if (!journey)
            return nullptr;
        Type(journey->startFilter, journey->startList, u"rynek"_s);
        Type(journey->destinationFilter, journey->destinationList, u"gl dw"_s);
        Search(journey);
        return journey;
    }
};

}  // namespace

TEST_F(JourneyWindowTest, OpensOnceWithTodayNowAndTheSelectedStop)
{
    ClickStop(u"Łąkowa"_s);
    JourneyWindow* journey = Open();
    ASSERT_NE(journey, nullptr);
    EXPECT_TRUE(journey->isVisible());
    EXPECT_FALSE(journey->isModal());
    EXPECT_EQ(journey->windowTitle(), u"Podróż"_s);
    EXPECT_EQ(journey->startList->CurrentText(), u"Łąkowa"_s);
    EXPECT_EQ(journey->destinationList->CurrentText(), QString());
    EXPECT_EQ(journey->startList->model()->rowCount(), 5);
    EXPECT_EQ(journey->dayType->currentText(), u"Dni robocze"_s);
    EXPECT_EQ(journey->time->time(), QTime(7, 30));
    EXPECT_TRUE(journey->leaveAt->isChecked());
    EXPECT_EQ(journey->changes->value(), 3);
    EXPECT_EQ(journey->changes->maximum(), 5);
    EXPECT_EQ(journey->changeMinutes->value(), 2);
    EXPECT_EQ(journey->changeMinutes->maximum(), 15);

    // Its key opens no second window.
    QTest::keyClick(&W(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(W().findChildren<JourneyWindow*>().size(), 1);

    journey->help->click();
    QTest::keyClick(journey->startFilter, Qt::Key_F1);
    EXPECT_EQ(desktop.topics, (QStringList{u"tramrok.chm::/html/podroz.htm"_s, u"tramrok.chm::/html/podroz.htm"_s}));

    // Escape closes it; the key opens a new one.
    QTest::keyClick(journey->startFilter, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W().findChildren<JourneyWindow*>().isEmpty());
    QTest::keyClick(&W(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(W().findChildren<JourneyWindow*>().size(), 1);
}

TEST_F(JourneyWindowTest, TypedWordsFindTheStopsAndTheArrowsMoveThroughThem)
{
    JourneyWindow* journey = Open();
    ASSERT_NE(journey, nullptr);
    Type(journey->destinationFilter, journey->destinationList, u"lakowa"_s);
    EXPECT_EQ(Texts(journey->destinationList), QStringList{u"Łąkowa"_s});
    EXPECT_EQ(journey->destinationList->CurrentText(), u"Łąkowa"_s);
    Type(journey->destinationFilter, journey->destinationList, u"gl dw"_s);
    EXPECT_EQ(Texts(journey->destinationList), QStringList{u"Dworzec Główny"_s});
    Type(journey->destinationFilter, journey->destinationList, u"r"_s);
    EXPECT_EQ(Texts(journey->destinationList), QStringList{u"Rynek"_s});
    Type(journey->destinationFilter, journey->destinationList, QString());
    EXPECT_EQ(journey->destinationList->model()->rowCount(), 5);
    EXPECT_EQ(journey->destinationList->CurrentText(), u"Dworzec Główny"_s);
    QTest::keyClick(journey->destinationFilter, Qt::Key_Down);
    EXPECT_EQ(journey->destinationList->CurrentText(), u"Łąkowa"_s);
    EXPECT_TRUE(journey->destinationFilter->hasFocus());
}

TEST_F(JourneyWindowTest, AJourneyWithOneChangeAndItsLegs)
{
    JourneyWindow* journey = Asked();
    ASSERT_NE(journey, nullptr);
    EXPECT_EQ(journey->status->text(), u"Znaleziono 1 połączenie: Dni robocze, odjazd od 7:30."_s);
    EXPECT_EQ(Rows(journey->results), (QList<QStringList>{{u"7:32"_s, u"8:09"_s, u"37 min"_s, u"1"_s, u"12, 7"_s}}));
    EXPECT_EQ(journey->results->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              u"Odjazd 7:32, przyjazd 8:09, 37 minut, 1 przesiadka, linie 12, 7"_s);
    ASSERT_EQ(journey->legs->topLevelItemCount(), 3);
    EXPECT_EQ(Row(journey->legs->topLevelItem(0)),
              (QStringList{u"12"_s, u"Pętla"_s, u"Rynek"_s, u"7:32"_s, u"Łąkowa"_s, u"7:45"_s, u"n"_s}));
    EXPECT_EQ(journey->legs->topLevelItem(1)->text(0), u"Przesiadka na przystanku Łąkowa: 4 min czekania"_s);
    EXPECT_EQ(Row(journey->legs->topLevelItem(2)), (QStringList{u"7"_s, u"Dworzec Główny"_s, u"Łąkowa"_s, u"7:49"_s,
                                                                u"Dworzec Główny"_s, u"8:09"_s, u"nx"_s}));
    EXPECT_EQ(journey->legend->text(),
              u"n - kurs wykonywany autobusem niskopodłogowym\nx - nie kursuje 24 i 31 grudnia"_s);
    // Every entry has a name for a screen reader.
    for (int i = 0; i < journey->legs->topLevelItemCount(); ++i)
        EXPECT_FALSE(journey->legs->topLevelItem(i)->data(0, Qt::AccessibleTextRole).toString().isEmpty());
}

TEST_F(JourneyWindowTest, LaterAndEarlierMoveThroughTheDay)
{
    JourneyWindow* journey = Asked();
    ASSERT_NE(journey, nullptr);
    journey->later->click();
    EXPECT_EQ(Rows(journey->results), (QList<QStringList>{{u"7:50"_s, u"8:25"_s, u"35 min"_s, u"1"_s, u"12, 7"_s}}));
    // Nothing later: what is shown stays, and the window says why.
    journey->later->click();
    EXPECT_EQ(journey->status->text(), u"Później tego dnia nie ma połączeń."_s);
    EXPECT_EQ(journey->results->topLevelItemCount(), 1);
    journey->earlier->click();
    EXPECT_EQ(Rows(journey->results), (QList<QStringList>{{u"7:32"_s, u"8:09"_s, u"37 min"_s, u"1"_s, u"12, 7"_s}}));
    journey->earlier->click();
    EXPECT_EQ(journey->status->text(), u"Wcześniej tego dnia nie ma połączeń."_s);
    EXPECT_EQ(journey->results->topLevelItemCount(), 1);

    // Arrive by 8:30: the latest journey that is there by then; Enter in the time field asks.
    journey->arriveBy->setChecked(true);
    journey->time->setTime(QTime(8, 30));
    journey->time->setFocus();
    QTest::keyClick(journey->time, Qt::Key_Return);
    EXPECT_EQ(Rows(journey->results), (QList<QStringList>{{u"7:50"_s, u"8:25"_s, u"35 min"_s, u"1"_s, u"12, 7"_s}}));
}

// Data files changed under the running program: what was found from them
// goes, and each question says why rather than finding no stop.
TEST_F(JourneyWindowTest, AChangedDataFileEmptiesTheJourneysAndSaysWhy)
{
    JourneyWindow* journey = Asked();
    ASSERT_NE(journey, nullptr);
    ASSERT_EQ(journey->results->topLevelItemCount(), 1);
    ChangeDataFile(dir.Path() / "p.dat", true);
    const QString said = ChangedDataFilesText(false, true);
    journey->later->click();
    EXPECT_EQ(journey->status->text(), said);
    EXPECT_EQ(journey->results->topLevelItemCount(), 0);
    EXPECT_EQ(journey->legs->topLevelItemCount(), 0);
    EXPECT_FALSE(journey->printJourney->isEnabled());
    journey->search->click();
    EXPECT_EQ(journey->status->text(), said);
    EXPECT_EQ(journey->results->topLevelItemCount(), 0);
}

TEST_F(JourneyWindowTest, EnterOnALegShowsItsLineAtTheBoardingStop)
{
    JourneyWindow* journey = Asked();
    ASSERT_NE(journey, nullptr);
    journey->legs->setFocus();
    journey->legs->setCurrentItem(journey->legs->topLevelItem(2));
    QTest::keyClick(journey->legs, Qt::Key_Return);
    EXPECT_EQ(W().labLinia->text(), u"7"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Łąkowa"_s);
    EXPECT_EQ(W().DayTab(), 0);
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"7:49", "8:05"}));
    EXPECT_EQ(W().lbGodziny->SelectedRow(), 0);
    // Enter searched nothing again: the journey is still shown.
    EXPECT_EQ(journey->results->topLevelItemCount(), 1);

    // The first ride: line 12 at Rynek, its 7:32.
    journey->legs->setCurrentItem(journey->legs->topLevelItem(0));
    QTest::keyClick(journey->legs, Qt::Key_Enter);
    EXPECT_EQ(W().labLinia->text(), u"12"_s);
    EXPECT_EQ(W().labPrzystanek->text(), u"Rynek"_s);
    EXPECT_EQ(W().lbGodziny->SelectedRow(), 0);
    // A change row shows nothing.
    journey->legs->setCurrentItem(journey->legs->topLevelItem(1));
    QTest::keyClick(journey->legs, Qt::Key_Return);
    EXPECT_EQ(W().labLinia->text(), u"12"_s);
}

TEST_F(JourneyWindowTest, EveryAnswerWithoutAJourneySaysWhy)
{
    JourneyWindow* journey = Open();
    ASSERT_NE(journey, nullptr);
    journey->search->click();
    EXPECT_EQ(journey->status->text(), u"Nie wybrano przystanku początkowego: wybierz go z listy „Skąd”."_s);
    Type(journey->startFilter, journey->startList, u"rynek"_s);
    journey->search->click();
    EXPECT_EQ(journey->status->text(), u"Nie wybrano przystanku docelowego: wybierz go z listy „Dokąd”."_s);
    Type(journey->destinationFilter, journey->destinationList, u"xyz"_s);
    journey->search->click();
    EXPECT_EQ(journey->status->text(), u"Żaden przystanek nie ma w nazwie słów „xyz”: popraw je w polu „Dokąd”."_s);

    const struct {
        QString destination;
        int day;
        QString text;
    } cases[] = {
        {u"rynek"_s, 0, u"Przystanek początkowy i docelowy to ten sam przystanek: wybierz inny przystanek docelowy."_s},
        {u"dworzec"_s, 3, u"W dniu typu „Święta” nie kursuje żadna linia: wybierz inny dzień."_s},
        {u"zajezdnia"_s, 0,
         u"Nie znaleziono połączenia z Rynek do Zajezdnia z odjazdem od 7:30 (w dniu typu „Dni robocze”, z "
         u"najwyżej 3 przesiadkami). Spróbuj innej godziny, większej liczby przesiadek lub innego dnia."_s},
    };
    for (const auto& c : cases) {
        Type(journey->destinationFilter, journey->destinationList, c.destination);
        journey->dayType->setCurrentIndex(c.day);
        Search(journey);
        EXPECT_EQ(journey->status->text(), c.text);
        EXPECT_EQ(journey->results->topLevelItemCount(), 0);
        EXPECT_EQ(journey->legs->topLevelItemCount(), 0);
        EXPECT_FALSE(journey->later->isEnabled());
    }
}

TEST_F(JourneyWindowTest, PrintsTheJourneyAndTheConnectionsAndNamesTheFiles)
{
    JourneyWindow* journey = Open();
    ASSERT_NE(journey, nullptr);
    EXPECT_FALSE(journey->printJourney->isEnabled());
    EXPECT_FALSE(journey->printConnections->isEnabled());
    TempDir output;
    const QString folder = QString::fromStdString(output.Path().string());
    journey->SetPrinterMaker([folder] { return std::make_unique<Printer>(Printer::Destination::PdfFile, folder); });
    Type(journey->startFilter, journey->startList, u"rynek"_s);
    Type(journey->destinationFilter, journey->destinationList, u"gl dw"_s);
    Search(journey);

    const auto printed = [&](QPushButton* button) {
        button->click();
        QMessageBox* notice = journey->PdfNotice();
        EXPECT_NE(notice, nullptr);
        if (!notice)
            return QString();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_FALSE(notice->isModal());
        const QString file = notice->property("file").toString();
        EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(file)));
        return ToolOutput(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    };
    const QString page = printed(journey->printJourney);
    EXPECT_TRUE(page.contains(u"Podróż: Rynek – Dworzec Główny"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Przesiadka: 4 minuty czekania"_s)) << page.toStdString();
    // The hours asked first: 7:00 to 9:00 by default, both journeys of the day.
    WhenModal([](QWidget* hours) {
        EXPECT_EQ(hours->objectName(), u"ConnectionsHours"_s);
        EXPECT_EQ(Child<QSpinBox>(hours, u"firstHour"_s)->value(), 7);
        EXPECT_EQ(Child<QSpinBox>(hours, u"lastHour"_s)->value(), 9);
        QTest::keyClick(hours->focusWidget(), Qt::Key_Return);
    });
    const QString connections = printed(journey->printConnections);
    EXPECT_TRUE(connections.contains(u"Połączenia: Rynek – Dworzec Główny"_s)) << connections.toStdString();
    EXPECT_TRUE(connections.contains(u"odjazdy 7:00–8:59,"_s)) << connections.toStdString();
    EXPECT_TRUE(connections.contains(u"7:32"_s)) << connections.toStdString();
    EXPECT_TRUE(connections.contains(u"7:50"_s)) << connections.toStdString();
}

TEST_F(JourneyWindowTest, TheHoursOfTheConnectionsAreChosenByKeyboardAndPrinted)
{
    JourneyWindow* journey = Asked();
    ASSERT_NE(journey, nullptr);
    TempDir output;
    const QString folder = QString::fromStdString(output.Path().string());
    journey->SetPrinterMaker([folder] { return std::make_unique<Printer>(Printer::Destination::PdfFile, folder); });
    // Alt+E presses "Drukuj połączenia…"; in the dialog the keys alone choose
    // the hours and print, or Escape leaves without a printout.
    struct Case {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;  // after the dialog opens, before Enter
        const char16_t* printed;                                  // the window the page names, or null: none
    };
    const Case cases[] = {
        // 8 typed over the first hour, Tab, 10 over the last.
        {{{Qt::Key_8, {}}, {Qt::Key_Tab, {}}, {Qt::Key_1, {}}, {Qt::Key_0, {}}}, u"odjazdy 8:00–9:59,"},
        // The first hour up two, which moves the last along.
        {{{Qt::Key_Up, {}}, {Qt::Key_Up, {}}}, u"odjazdy 9:00–9:59,"},
        // The last hour down to the first, which moves the first back.
        {{{Qt::Key_Tab, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, u"odjazdy 6:00–6:59,"},
        // Alt+C: the whole day, with its runs after midnight.
        {{{Qt::Key_C, Qt::AltModifier}}, u"odjazdy 0:00–5:59 następnej nocy,"},
        // F1 its help, and Escape leaves.
        {{{Qt::Key_F1, {}}, {Qt::Key_Escape, {}}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed ? QString::fromUtf16(c.printed).toStdString() : "Escape");
        bool asked = false;
        WhenModal([&](QWidget* hours) {
            asked = true;
            // As a window manager does: the new window is active.
            QApplication::setActiveWindow(hours);
            for (const auto& [key, modifiers] : c.keys) {
                QTest::keyClick(hours->focusWidget(), static_cast<Qt::Key>(key), modifiers);
                // A mnemonic presses its button as a click that shows, a moment long.
                if (modifiers & Qt::AltModifier)
                    QTest::qWait(150);
            }
            if (c.printed)
                QTest::keyClick(hours->focusWidget(), Qt::Key_Return);
            // Whatever the keys did, the dialog ends.
            if (hours->isVisible()) {
                ADD_FAILURE() << "the dialog is still up";
                hours->close();
            }
        });
        const QString before = journey->PdfNotice() ? journey->PdfNotice()->property("file").toString() : QString();
        QApplication::setActiveWindow(journey);
        QTest::keyClick(journey->focusWidget(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&asked] { return asked; }));
        QTest::qWait(10);
        const QString file = journey->PdfNotice() ? journey->PdfNotice()->property("file").toString() : QString();
        if (!c.printed) {
            EXPECT_EQ(file, before);
            EXPECT_EQ(desktop.topics.value(desktop.topics.size() - 1), u"tramrok.chm::/html/podroz.htm#druk"_s);
            continue;
        }
        ASSERT_NE(file, before);
        const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.printed))) << text.toStdString();
        // Both journeys leave at 7:32 and 7:50: in none of the hours from 8.
        EXPECT_EQ(text.contains(u"7:32"_s), c.printed[0] == u'o' && QString::fromUtf16(c.printed).contains(u"0:00"_s))
            << text.toStdString();
    }
}
