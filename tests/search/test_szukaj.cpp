// The search window: opened from the main window, searching, showing a found
// connection in the main window and closing. The network is that of the main
// window's tests (tests/support/glowna_fixture.h).
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include "search/szukaj.h"
#include "tests/support/glowna_fixture.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

namespace {

class SzukajTest : public GlownaTest {
protected:
    TfrmSzukaj* Open()
    {
        W().sbSzukaj->click();
        const QList<TfrmSzukaj*> windows = W().findChildren<TfrmSzukaj*>();
        EXPECT_EQ(windows.size(), 1);
        return windows.isEmpty() ? nullptr : windows.front();
    }

    static void Select(NameListBox* list, const QString& name)
    {
        const int row = list->FindPrefix(name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickRow(list, row);
    }

    // Presses "&Szukaj" and gives the text of the message box it showed, if any.
    static QString Search(TfrmSzukaj* search)
    {
        QString shown;
        bool boxUp = false;
        auto* timer = new QTimer(search);
        QObject::connect(timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxUp = true;
                EXPECT_EQ(box->windowTitle(), u"Rozkład..."_s);
                EXPECT_EQ(box->icon(), QMessageBox::Information);
                EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
                shown = box->text();
                box->accept();
            }
        });
        timer->start(10);
        search->btnSzukaj->click();
        delete timer;
        return boxUp ? shown : QString();
    }
};

}  // namespace

TEST_F(SzukajTest, OpensOnceWithTheStopListAndTheSelectedStop)
{
    ClickStop(u"Gamma"_s);
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(W().SearchWindowOpen());
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(search->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(search->isModal());
    EXPECT_EQ(search->windowTitle(), u"Szukaj połączenia bezpośredniego"_s);
    EXPECT_EQ(Texts(search->lbPrzystankiOd), Texts(W().lbPrzystanki));
    EXPECT_EQ(Texts(search->lbPrzystankiDo), Texts(W().lbPrzystanki));
    EXPECT_EQ(search->lbPrzystankiOd->Text(search->lbPrzystankiOd->currentRow()), u"Gamma"_s);
    EXPECT_EQ(search->lbPrzystankiDo->SelectedRow(), -1);
    EXPECT_TRUE(search->labOd->text().isEmpty());
    EXPECT_EQ(search->lbZnalezione->count(), 0);

    // A second press opens no second window and leaves the first as it is.
    W().sbSzukaj->click();
    EXPECT_EQ(W().findChildren<TfrmSzukaj*>().size(), 1);

    search->SpeedButton3->click();
    EXPECT_EQ(desktop.topics, QStringList{u"tramrok.chm::/html/okno_s.htm"_s});
}

TEST_F(SzukajTest, NoStopSelectedInTheMainWindowSelectsNothing)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->lbPrzystankiOd->SelectedRow(), -1);
    EXPECT_EQ(search->lbPrzystankiDo->SelectedRow(), -1);
}

TEST_F(SzukajTest, MissingStopsAreTold)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(Search(search), u"Nie wybrano przystanku początkowego"_s);
    Select(search->lbPrzystankiDo, u"Delta"_s);
    EXPECT_EQ(Search(search), u"Nie wybrano przystanku początkowego"_s);
    search->lbPrzystankiDo->SelectRow(-1);
    Select(search->lbPrzystankiOd, u"Alfa"_s);
    EXPECT_EQ(Search(search), u"Nie wybrano przystanku docelowego"_s);
    EXPECT_EQ(search->lbZnalezione->count(), 0);
}

TEST_F(SzukajTest, ResultsNamesAndNotFound)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    Select(search->lbPrzystankiOd, u"Alfa"_s);
    Select(search->lbPrzystankiDo, u"Delta"_s);
    EXPECT_EQ(Search(search), QString());
    EXPECT_EQ(Texts(search->lbZnalezione), QStringList{u"10 - Początek - Koniec"_s});
    EXPECT_EQ(search->labOd->text(), u"Alfa"_s);
    EXPECT_EQ(search->labDo->text(), u"Delta"_s);
    // "Do:" follows the start's name and the destination's name follows "Do:".
    EXPECT_EQ(search->Label5->x(), search->labOd->x() + search->labOd->width() + 10);
    EXPECT_EQ(search->labDo->x(), search->Label5->x() + search->Label5->width() + 10);

    // The opposite direction is no direct connection; its row does nothing.
    search->lbPrzystankiOd->SelectRow(search->lbPrzystankiOd->FindPrefix(u"Delta"_s));
    search->lbPrzystankiDo->SelectRow(search->lbPrzystankiDo->FindPrefix(u"Alfa"_s));
    Search(search);
    EXPECT_EQ(Texts(search->lbZnalezione), QStringList{u"Nie znaleziono !"_s});
    EXPECT_TRUE(search->Results().empty());
    ClickRow(search->lbZnalezione, 0);
    EXPECT_EQ(W().CurrentStop(), 0);
    EXPECT_TRUE(W().RouteEntries().empty());
}

// Data files changed while the window is open: the search says so, as the
// main window does, rather than that no line goes there.
TEST_F(SzukajTest, AChangedDataFileIsToldNotNotFound)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    Select(search->lbPrzystankiOd, u"Alfa"_s);
    Select(search->lbPrzystankiDo, u"Delta"_s);
    ChangeDataFile(dir.Path() / "l.dat", true);
    EXPECT_EQ(Search(search), ChangedDataFilesText(true, false));
    EXPECT_EQ(search->lbZnalezione->count(), 0);
    EXPECT_TRUE(search->Results().empty());
}

TEST_F(SzukajTest, ResultShowsTheConnectionWithItsStretchUntilTheWindowCloses)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    // Beta to Żółwia: line 20 from the second passage of Beta (route 2 5 2 5 6 5), variant A.
    Select(search->lbPrzystankiOd, u"Beta"_s);
    Select(search->lbPrzystankiDo, u"Żółwia"_s);
    Search(search);
    ASSERT_EQ(search->Results().size(), 1u);
    EXPECT_EQ(search->Results()[0], (Znalezione{20, 2, 0, "20", "Pocz\xB9tek - Koniec"}));

    ClickRow(search->lbZnalezione, 0);
    EXPECT_EQ(W().labPrzystanek->text(), u"Beta"_s);
    EXPECT_EQ(W().labLinia->text(), u"20"_s);
    EXPECT_EQ(W().CurrentOccurrence(), 2);
    EXPECT_EQ(W().CurrentVariant(), 0);
    EXPECT_EQ(SelectedStopText(), u"Beta"_s);
    EXPECT_EQ(W().lbLinie->SelectedRow(), 1);
    // Beta(1) Epsilon Beta(2) Żółwia Epsilon: marked from the start through the destination.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{2, 1, -4}, {5, 1, -2}, {2, 3, 0}, {6, 3, 4}, {5, 2, 6}}));
    // Both variants serve the second passage of Beta.
    EXPECT_EQ(DepartureTimes(W()), (std::vector<std::string>{"5:04", "5:32", "23:44"}));

    search->SpeedButton1->click();
    QApplication::processEvents();
    EXPECT_FALSE(W().SearchWindowOpen());
    EXPECT_TRUE(W().findChildren<TfrmSzukaj*>().isEmpty());
    // The next route display no longer marks the stretch.
    ClickTab(W().tcTrasa, 0);
    W().ShowRoute(0, 2);
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{2, 1, -4}, {5, 1, -2}, {2, 3, 0}, {6, 2, 4}, {5, 2, 6}}));

    // The search button opens a window again.
    EXPECT_NE(Open(), nullptr);
}

TEST_F(SzukajTest, CloseBoxClearsTheFlag)
{
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    search->close();
    QApplication::processEvents();
    EXPECT_FALSE(W().SearchWindowOpen());
}

TEST_F(SzukajTest, ByKeyboardInTheOrderARiderWorks)
{
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ClickStop(u"Alfa"_s);
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    // A tool window counts as active with its owner; typing goes to it once it is the active one.
    search->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([search] { return QApplication::activeWindow() == search; }));
    ASSERT_EQ(QApplication::focusWidget(), search->lbPrzystankiOd);

    // Tab: start, destination, Szukaj, results, then the window's buttons, and round again.
    const std::vector<QWidget*> order = {search->lbPrzystankiOd, search->lbPrzystankiDo, search->btnSzukaj,
                                         search->lbZnalezione,   search->SpeedButton1,   search->SpeedButton3};
    for (std::size_t i = 0; i <= order.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "stop " << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (std::size_t i = order.size() + 1; i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "back to " << i;
    }

    // Enter in the destination list searches; the focus goes to the first
    // result, which Down shows in the main window.
    search->lbPrzystankiDo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search->lbPrzystankiDo, u"Delta"_s);
    QTest::keyClick(search->lbPrzystankiDo, Qt::Key_Return);
    EXPECT_EQ(Texts(search->lbZnalezione), QStringList{u"10 - Początek - Koniec"_s});
    EXPECT_EQ(QApplication::focusWidget(), search->lbZnalezione);
    EXPECT_EQ(search->lbZnalezione->currentRow(), 0);
    EXPECT_EQ(W().labLinia->text(), QString());  // not shown before the rider asks
    QTest::keyClick(search->lbZnalezione, Qt::Key_Down);
    EXPECT_EQ(W().labLinia->text(), u"10"_s);
    EXPECT_EQ(W().CurrentStop(), 1);

    // A search that finds nothing leaves the focus where it was.
    search->lbPrzystankiDo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search->lbPrzystankiDo, Qt::Key_Home);  // Alfa, the start itself
    QTest::keyClick(search->lbPrzystankiDo, Qt::Key_Enter);
    EXPECT_EQ(Texts(search->lbZnalezione), QStringList{u"Nie znaleziono !"_s});
    EXPECT_EQ(QApplication::focusWidget(), search->lbPrzystankiDo);
}

TEST_F(SzukajTest, OpensWhereItHidesLeastOfTheDepartures)
{
    ClickStop(u"Beta"_s);
    ClickLine(10);
    TfrmSzukaj* search = Open();
    ASSERT_NE(search, nullptr);
    // The offscreen screen is as small as the main window: the search window
    // cannot stand beside it, and centred over it would hide the departures.
    const QRect departures(W().tcGodziny->mapToGlobal(QPoint(0, 0)), W().tcGodziny->size());
    QRect centred(QPoint(0, 0), search->frameGeometry().size());
    centred.moveCenter(W().frameGeometry().center());
    const auto covered = [&departures](const QRect& frame) {
        const QRect part = frame.intersected(departures);
        return part.isEmpty() ? 0 : part.width() * part.height();
    };
    ASSERT_GT(covered(centred), 0);
    EXPECT_LT(covered(search->frameGeometry()), covered(centred) / 2);
}
