// The poster's preview window, opened from the main window's menu: the lines
// to put on it, the paper, the pages, and the file saved through the save dialog.
#include <sys/stat.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "poster/plakat_okno.h"
#include "tests/support/glowna_fixture.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

class PlakatOknoTest : public GlownaTest {};

TEST_F(PlakatOknoTest, TheMenuItemOpensThePosterOfTheCurrentStop)
{
    // No stop chosen yet: nothing to show, and the entry says so by being off.
    EXPECT_FALSE(W().miPlakat->isEnabled());
    ClickStop(u"Beta"_s);
    EXPECT_TRUE(W().miPlakat->isEnabled());
    QStringList lines;
    QString pages;
    WhenModal([&](QWidget* modal) {
        auto* poster = qobject_cast<TfrmPlakat*>(modal);
        ASSERT_NE(poster, nullptr);
        lines = Texts(poster->findChild<QListWidget*>(u"lbLinie"_s));
        pages = poster->findChild<QLabel*>(u"labStrony"_s)->text();
        poster->findChild<QPushButton*>(u"btnZamknij"_s)->click();
    });
    W().miPlakat->trigger();
    EXPECT_EQ(W().miPlakat->text(), u"Plakat przystanku…"_s);
    // Line 10 once, line 20 at its two passages of Beta: the first by A only, the second by A and B.
    EXPECT_EQ(lines, (QStringList{u"10 - Delta"_s, u"20 - Epsilon"_s, u"20 - Epsilon (także do: Żółwia)"_s}));
    EXPECT_TRUE(pages.startsWith(u"Stron: "_s)) << pages.toStdString();
}

// The entry is reached as every entry of the menu is: F10, the arrows to
// the Przystanek menu, Enter.
TEST_F(PlakatOknoTest, TheMenuEntryIsReachedByKeyboard)
{
    ClickStop(u"Beta"_s);
    QString opened;
    WhenModal([&opened](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    QTest::keyClick(W().lbPrzystanki, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().miLinie->isVisible(); }));
    QTest::keyClick(W().miLinie, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().miUlubione->isVisible(); }));
    QTest::keyClick(W().miUlubione, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().miPrzystanek->isVisible(); }));
    QTest::keyClick(W().miPrzystanek, Qt::Key_Return);
    EXPECT_EQ(opened, u"frmPlakat"_s);
}

// Pomoc and F1 open the window's help page; Alt+Z and Esc close it; it
// opens within the screen, Zamknij on it.
TEST_F(PlakatOknoTest, HelpCloseAndTheScreen)
{
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Z)}) {
        TfrmPlakat plakat(*W().Plik(), 2, window.get());
        plakat.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plakat));
        const QRect screen = plakat.screen()->availableGeometry();
        EXPECT_LE(plakat.frameGeometry().height(), screen.height());
        EXPECT_LE(plakat.frameGeometry().width(), screen.width());
        auto* close = plakat.findChild<QPushButton*>(u"btnZamknij"_s);
        const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
        EXPECT_TRUE(screen.contains(closeOnScreen)) << closeOnScreen.y() << " " << screen.height();

        desktop.topics.clear();
        QTest::keyClick(&plakat, Qt::Key_F1);
        plakat.findChild<QPushButton*>(u"btnPomoc"_s)->click();
        EXPECT_EQ(desktop.topics,
                  (QStringList{u"tramrok.chm::/html/plakat.htm"_s, u"tramrok.chm::/html/plakat.htm"_s}));

        QTest::keyClick(plakat.findChild<QListWidget*>(u"lbLinie"_s), Qt::Key(key),
                        key == Qt::Key_Z ? Qt::AltModifier : Qt::NoModifier);
        // (The mnemonic presses Zamknij as a click that shows.)
        EXPECT_TRUE(QTest::qWaitFor([&plakat] { return !plakat.isVisible(); })) << key;
    }
}

TEST_F(PlakatOknoTest, LinesAndPaperAreChosenAndTheFileIsSaved)
{
    TfrmPlakat plakat(*W().Plik(), 2);
    auto* list = plakat.findChild<QListWidget*>(u"lbLinie"_s);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(plakat.ChosenTables(), (std::vector<int>{0, 1, 2}));
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(plakat.ChosenTables(), (std::vector<int>{1}));
    ASSERT_EQ(plakat.Layout().pages.size(), 1u);
    EXPECT_EQ(plakat.Layout().pages[0].blocks.size(), 1u);
    EXPECT_EQ(plakat.Layout().pages[0].blocks[0].table, 1);

    plakat.findChild<QComboBox*>(u"cbPapier"_s)->setCurrentIndex(1);
    EXPECT_EQ(plakat.Paper(), PosterPaper::A3);

    // Nothing ticked: nothing to save or print.
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(plakat.findChild<QPushButton*>(u"btnZapisz"_s)->isEnabled());
    list->item(1)->setCheckState(Qt::Checked);

    const QString file = QString::fromStdString(dir.File("beta.pdf"));
    WhenModal([&file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    plakat.findChild<QPushButton*>(u"btnZapisz"_s)->click();
    const QString info = ToolOutput(u"pdfinfo"_s, {file});
    EXPECT_TRUE(info.contains(u"(A3)"_s)) << info.toStdString();
    const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    EXPECT_TRUE(text.contains(u"Kierunek: Epsilon"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Delta"_s));
    EXPECT_FALSE(text.contains(u"kurs do: Żółwia"_s));
}

// A name chosen in the save dialog where a FIFO stands is refused with the
// reason, and the FIFO stays.
TEST_F(PlakatOknoTest, WhatIsNoFileIsRefusedWithTheReason)
{
    TfrmPlakat plakat(*W().Plik(), 2);
    const std::string fifo = dir.File("fifo.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WhenModal([&fifo](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectFile(QString::fromStdString(fifo));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString said;
    QTimer::singleShot(0, [&said] { CatchErrorReport(said); });
    plakat.findChild<QPushButton*>(u"btnZapisz"_s)->click();
    EXPECT_TRUE(said.contains(u"kolejka FIFO"_s)) << said.toStdString();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
