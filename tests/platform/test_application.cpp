// The application object's own life: made and ended at once, before any
// window or text, it ends cleanly. It reads the font configuration ahead on
// a thread, and that reading must be over before Qt ends the font database
// it shares; an application ended in the middle of it left fontconfig's
// half-made configuration behind, which the sanitizer run reports as a
// leak and ends the process for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

TEST(Application, EndsCleanlyWhenEndedAtOnce)
{
    // This test's own program, run with no test to run, makes the
    // application object and ends it at once. The reading lasts a few
    // milliseconds, so not every run ends in the middle of it: enough runs
    // are made for one of them to.
    for (int run = 0; run < 12; ++run) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
        ASSERT_TRUE(process.waitForFinished(60000)) << "run " << run;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << "run " << run << ": " << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << "run " << run;
        if (HasFailure())
            return;
    }
}
