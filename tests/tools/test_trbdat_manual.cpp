// The manual page of trbdat knows every command and option that
// `trbdat --help` names, in its synopsis and in its list of commands or
// options, so that a command added to the tool is not missing from `man trbdat`.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// A word as roff source writes it: every "-" escaped.
QString Roff(QString word)
{
    return word.replace(u"-"_s, u"\\-"_s);
}

TEST(TrbdatManual, EveryCommandOfTheHelpIsInTheManualPage)
{
    const ToolRun help = Trbdat({u"--help"_s});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    QFile file(QStringLiteral(TRB_SOURCE_DIR "/dist/man/trbdat.1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const QString synopsis = page.section(u".SH SYNOPSIS"_s, 1).section(u".SH "_s, 0, 0);
    const QString commands = page.section(u".SH COMMANDS"_s, 1).section(u".SH "_s, 0, 0);
    const QString options = page.section(u".SH OPTIONS"_s, 1).section(u".SH "_s, 0, 0);
    ASSERT_FALSE(synopsis.isEmpty() || commands.isEmpty() || options.isEmpty()) << page.toStdString();

    // "  trbdat gtfs FEED -o DIR [--week DATE] ...": the command, and every option of the text.
    QSet<QString> seenCommands;
    static const QRegularExpression usage(u"^  trbdat (\\S+)"_s, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : usage.globalMatch(QString::fromStdString(help.out))) {
        const QString command = m.captured(1);
        seenCommands.insert(command);
        EXPECT_TRUE(synopsis.contains(u".B trbdat "_s + Roff(command)))
            << command.toStdString() << " is not in the manual page's synopsis";
        if (!command.startsWith(u'-')) {
            EXPECT_TRUE(commands.contains(u".TP\n.B "_s + command + u'\n'))
                << command.toStdString() << " is not among the manual page's commands";
        }
    }
    EXPECT_GE(seenCommands.size(), 6) << help.out;
    static const QRegularExpression option(u"(?<![\\w-])(--[a-z][a-z-]*|-o)\\b"_s);
    QSet<QString> seenOptions;
    for (const QRegularExpressionMatch& m : option.globalMatch(QString::fromStdString(help.out)))
        seenOptions.insert(m.captured(1));
    for (const QString& name : seenOptions) {
        EXPECT_TRUE(QRegularExpression(u"\\n\\.BI? "_s + QRegularExpression::escape(Roff(name)) + u"[ \\n]"_s)
                        .match(options)
                        .hasMatch())
            << name.toStdString() << " is not among the manual page's options";
    }
}

}  // namespace
