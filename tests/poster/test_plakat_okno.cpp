// The poster's preview window, opened from the main window's menu: the lines
// to put on it, the paper, the pages, and the file saved through the save dialog.
#include <sys/stat.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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
    // No stop chosen yet: nothing to show.
    W().miPlakat->trigger();

    ClickStop(u"Beta"_s);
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
