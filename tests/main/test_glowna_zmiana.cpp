// The main window when a data file changes under it: cut short inside its
// last page (where a read meets zeros, not a fault) or written over in
// place. The first action after the change empties what the window shows
// and says once, in a box, which file changed and what to do; later actions
// show nothing and say nothing more.
#include <QDialog>
#include <QTimer>
#include <QToolButton>

#include "search/szukaj.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

struct Change {
    const char* name;
    const char* file;
    bool overwrite;  // written over in place; else cut by a few bytes within its last page
    const char* said;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class ChangedFileBase : public GlownaTest {
protected:
    // Answers every box that comes up, keeping its name and text, so that a
    // box too many is counted rather than left waiting; any other modal
    // window is counted by its name and closed.
    void AnswerEveryBox()
    {
        auto* timer = new QTimer(window.get());
        QObject::connect(timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.append(box->objectName() + u": "_s + box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                boxes.append(dialog->objectName());
                dialog->reject();
            }
        });
        timer->start(5);
    }

    void ExpectNothingShown()
    {
        EXPECT_EQ(W().lbLinie->model()->rowCount(), 0);
        EXPECT_EQ(W().lbGodziny->model()->rowCount(), 0);
        EXPECT_EQ(W().lbTrasa->model()->rowCount(), 0);
        EXPECT_TRUE(W().labLinia->text().isEmpty());
        EXPECT_TRUE(W().labPrzystanek->text().isEmpty());
        EXPECT_EQ(W().tcTrasa->Count(), 0);
    }

    QStringList boxes;
};

class ChangedFileTest : public ChangedFileBase, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedFileTest, SaysOnceAndShowsNothingItCannotTrust)
{
    const Change& change = GetParam();
    ClickStop(u"Alfa"_s);
    ClickLine(10);
    ASSERT_GT(W().lbGodziny->model()->rowCount(), 0);
    ASSERT_GT(W().lbTrasa->model()->rowCount(), 0);
    AnswerEveryBox();

    ChangeDataFile(dir.Path() / change.file, change.overwrite);
    ClickLine(30);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u"\n"_s).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(u"ChangedDataFile: "_s + QString::fromUtf8(change.said))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(u"uruchom go ponownie"_s)) << boxes[0].toStdString();
    EXPECT_TRUE(W().DataFileChanged());
    ExpectNothingShown();

    // Every way the user may try next: nothing shown, nothing more said.
    ClickStop(u"Beta"_s);
    QTest::keyClick(W().lbPrzystanki, Qt::Key_Down);
    W().LinesMenuClick(20);
    W().ShowConnection(10, 1, 0, 1, 4);
    QTest::qWait(20);
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u"\n"_s).toStdString();
    ExpectNothingShown();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFileTest,
    ::testing::Values(Change{"LineFileCut", "l.dat", false, "Plik l.dat zmienił się od uruchomienia programu"},
                      Change{"LineFileWrittenOver", "l.dat", true, "Plik l.dat zmienił się od uruchomienia programu"},
                      Change{"StopFileCut", "p.dat", false, "Plik p.dat zmienił się od uruchomienia programu"},
                      Change{"StopFileWrittenOver", "p.dat", true, "Plik p.dat zmienił się od uruchomienia programu"}),
    [](const auto& test) { return std::string(test.param.name); });

// The poster and the search of direct lines read the files afresh: when
// either is the first thing asked after a change, the box comes first and
// neither window opens on what the files no longer hold.
class FirstAskedAfterAChange : public ChangedFileBase, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstAskedAfterAChange, SaysSoAndOpensNothing)
{
    ClickStop(u"Alfa"_s);
    AnswerEveryBox();
    ChangeDataFile(dir.Path() / "l.dat", true);
    const std::string asked = GetParam();
    if (asked == "poster")
        W().miPlakat->trigger();
    else
        W().sbSzukaj->click();
    QTest::qWait(20);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u"\n"_s).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(u"ChangedDataFile: "_s)) << boxes[0].toStdString();
    EXPECT_TRUE(W().findChildren<TfrmSzukaj*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstAskedAfterAChange, ::testing::Values("poster", "search"),
                         [](const auto& test) { return std::string(test.param); });

TEST_F(GlownaTest, AnUnchangedFileSaysNothing)
{
    ClickStop(u"Alfa"_s);
    ClickLine(10);
    EXPECT_FALSE(W().DataFileChanged());
    EXPECT_GT(W().lbGodziny->model()->rowCount(), 0);
}

}  // namespace
