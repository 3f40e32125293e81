// The message box with a Help button: Help never takes the default button's
// place, and the window the help brings up comes up once, in front, usable
// while the box waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/messagebox.h"
#include "tests/support/gui_support.h"

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* name;
    MessageBoxHelp::Buttons buttons;
    MessageBoxHelp::Answer enterAnswers;
};

class MessageBoxTest : public ::testing::TestWithParam<Case> {
protected:
    ~MessageBoxTest() override
    {
        for (const QPointer<QWidget>& window : helpWindows)
            delete window.data();
    }

    // A help that brings up a window of its own each time it is called, as a help viewer does.
    void Help(int context)
    {
        contexts.push_back(context);
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(u"Pomoc"_s);
        window->resize(200, 100);
        window->show();
        helpWindows.emplace_back(window);
    }

    QMainWindow owner;  // never shown, as the main window while its start-up boxes are up
    std::vector<int> contexts;
    std::vector<QPointer<QWidget>> helpWindows;
};

}  // namespace

TEST_P(MessageBoxTest, EnterAnswersTheDefaultButtonHoweverOftenHelpWasPressed)
{
    const Case& c = GetParam();
    MessageBoxHelp box(&owner, u"Tekst"_s, u"Błąd !!!"_s, QMessageBox::Critical, c.buttons, 2,
                       [this](int context) { Help(context); });
    std::vector<int> openHelpWindows;
    WhenModal([&](QWidget* modal) {
        QPushButton* help = box.ButtonBox()->button(QDialogButtonBox::Help);
        EXPECT_FALSE(help->isDefault());
        EXPECT_FALSE(help->autoDefault());
        for (int press = 0; press < 3; ++press) {
            QTest::mouseClick(help, Qt::LeftButton);
            ASSERT_EQ(helpWindows.size(), 1u) << "press " << press;
            ASSERT_TRUE(helpWindows[0]);
            EXPECT_TRUE(helpWindows[0]->isVisible());
            // The help window takes the user's input while the box waits.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == helpWindows[0]; }))
                << "press " << press;
            EXPECT_TRUE(modal->isVisible());
        }
        // Closed, the next press brings up the help again.
        helpWindows[0]->close();
        QTest::mouseClick(help, Qt::LeftButton);
        openHelpWindows.push_back(static_cast<int>(helpWindows.size()));
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }));
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(box.Run(), c.enterAnswers);
    EXPECT_EQ(contexts, (std::vector<int>{2, 2}));
    EXPECT_EQ(openHelpWindows, std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(MessageBox, MessageBoxTest,
                         ::testing::Values(Case{"Ok", MessageBoxHelp::Buttons::Ok, MessageBoxHelp::Answer::Ok},
                                           Case{"YesNo", MessageBoxHelp::Buttons::YesNo, MessageBoxHelp::Answer::Yes}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
