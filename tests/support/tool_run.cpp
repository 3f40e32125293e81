/*
 * Starts a program, blocks until it ends or a minute has passed, and collects its exit code and
 * both outputs.
 */
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <QProcess>

ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

QString ToolOutput(const QString& program, const QStringList& arguments)
{
    const ToolRun run = RunTool(program, arguments);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(run.exitCode, 0) << program.toStdString() << ": " << run.err;
    return QString::fromStdString(run.out);
}
