#pragma once
// Test support: runs a command-line tool of the project and keeps what it said.

#include <QString>
#include <QStringList>
#include <string>

struct ToolRun {
    int exitCode;  // -1 when the tool did not end normally
    std::string out;
    std::string err;
};

ToolRun RunTool(const QString& program, const QStringList& arguments);

// What a tool that must succeed writes to its output; a test failure when it
// does not succeed.
QString ToolOutput(const QString& program, const QStringList& arguments);

#ifdef TRBDAT_EXECUTABLE
// The trbdat of this build, for the tests that are given its path.
inline ToolRun Trbdat(const QStringList& arguments)
{
    return RunTool(QString::fromUtf8(TRBDAT_EXECUTABLE), arguments);
}
#endif
