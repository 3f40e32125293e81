// trbdat journey and trbdat departures as a user runs them, on a network
// built by trbdat itself.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tests/support/fixture.h"
#include "tests/support/sample_network.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// Line 12: Rynek 0, Poczta 10, at 7:00 (low-floor) and 7:20; line 7:
// Poczta 0, Dworzec Główny 8, at 7:15, 7:40 and 24:05. No runs on Saturdays.
const char* const kNetwork = R"({
  "marks": [{"letter": "n", "text": "kurs niskopodłogowy"}],
  "stops": [
    {"number": 1, "name": "Rynek"},
    {"number": 2, "name": "Poczta"},
    {"number": 3, "name": "Dworzec Główny"},
    {"number": 4, "name": "Zajezdnia", "lines": []}
  ],
  "lines": [
    {"number": 12, "name": "12", "route": [["Rynek", 0], ["Poczta", 10]],
     "departures": {"workdays": ["7:00 a n", "7:20"], "saturdays": [], "sundays": [], "holidays": []}},
    {"number": 7, "name": "7", "route": [["Poczta", 0], ["Dworzec Główny", 8]],
     "departures": {"workdays": ["7:15", "7:40", "24:05"], "saturdays": [], "sundays": [], "holidays": []}}
  ]
})";

// Drives the built tool end to end: SetUp turns kNetwork into a directory of timetable files, and
// the helpers run a query command on it. gtest constructs a new fixture object for each test, so
// no test sees files left by another.
class JourneyTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteText(dir.File("net.json"), kNetwork);
        const ToolRun build = Trbdat({u"build"_s, Q(dir.File("net.json")), u"-o"_s, Dir()});
        // An ASSERT that fails in SetUp makes gtest skip the test body, so a broken build command
        // is reported once here and not as a row of failed queries.
        ASSERT_EQ(build.exitCode, 0) << build.err;
    }

    static QString Q(const std::string& text) { return QString::fromStdString(text); }
    // The directory that build writes and both query commands read; the two sides must name the
    // same one.
    QString Dir() const { return Q(dir.File("net")); }

    // Puts the command and the directory first, so that callers list only the options that differ
    // between queries.
    ToolRun Journey(QStringList more) { return Trbdat(QStringList{u"journey"_s, Dir()} + more); }
    ToolRun Departures(QStringList more) { return Trbdat(QStringList{u"departures"_s, Dir()} + more); }

    TempDir dir;
};

}  // namespace

// Compares the whole output in both forms, so a change to spacing, wording or the order of the
// JSON fields fails here.
TEST_F(JourneyTool, AJourneyWithAChangeForPeopleAndAsJson)
{
    const QStringList query = {u"--from"_s, u"Rynek"_s,   u"--to"_s, u"Dworzec Główny"_s,
                               u"--day"_s,  u"robocze"_s, u"--at"_s, u"6:50"_s};
    const ToolRun text = Journey(query);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
              "From Rynek to Dworzec Główny on working days, leaving at 6:50 (up to 3 changes, 2 minutes to change)\n"
              "\n"
              "7:00 - 7:23  23 min, 1 change, lines 12, 7\n"
              "  7:00   Rynek                        line 12 (A) towards Poczta  n\n"
              "  7:10   Poczta\n"
              "         change, 5 minutes to wait\n"
              "  7:15   Poczta                       line 7 (A) towards Dworzec Główny\n"
              "  7:23   Dworzec Główny\n"
              "\n"
              "n - kurs niskopodłogowy\n");

    // The same query, so both forms describe one journey. JSON gives times in minutes from 0:00:
    // 420 is 7:00, 443 is 7:23. The direction is a stop number, here the last stop of the line's
    // route.
    const ToolRun json = Journey(query + QStringList{u"--json"_s});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out,
              R"({"journeys": [
  {"departure": 420, "arrival": 443, "changes": 1,
   "legs": [{"line": 12, "variant": "A", "from": 1, "departure": 420, "to": 2, "arrival": 430, "lineName": "12", "fromName": "Rynek", "toName": "Poczta", "direction": 2, "directionName": "Poczta", "marks": "n"},
            {"line": 7, "variant": "A", "from": 2, "departure": 435, "to": 3, "arrival": 443, "lineName": "7", "fromName": "Poczta", "toName": "Dworzec Główny", "direction": 3, "directionName": "Dworzec Główny", "marks": ""}]}]}
)");
}

TEST_F(JourneyTool, WindowsArrivalsAndTheNightOfTheServiceDay)
{
    // Runs a query from Rynek to Dworzec Główny and reduces its JSON to one short string, each
    // journey closed by ";", so that an expectation checks the number, the order and the times of
    // the journeys together.
    const auto keys = [&](QStringList more) {
        const ToolRun run = Journey(QStringList{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Dworzec Główny"_s, u"--day"_s,
                                                u"robocze"_s, u"--json"_s} +
                                    more);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns a string.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // departure and arrival of each journey
        std::string found;
        // The searched text is 14 characters long, hence at + 14. The brace keeps the legs out,
        // since their objects begin with "line". The ++at steps past the match just read; without
        // it the loop would find the same one for ever.
        for (std::size_t at = 0; (at = run.out.find("{\"departure\": ", at)) != std::string::npos; ++at)
            found += run.out.substr(at + 14, run.out.find(", \"changes\"", at) - at - 14) + ";";
        return found;
    };
    // The 7:20 run reaches Poczta at 7:30, waits for the 7:40 and arrives at 7:48, which is 468.
    EXPECT_EQ(keys({u"--between"_s, u"6:00-8:00"_s}), "420, \"arrival\": 443;440, \"arrival\": 468;");
    // The window is about departures and includes its end: 7:00 falls one minute before it, 7:20
    // exactly on its last minute.
    EXPECT_EQ(keys({u"--between"_s, u"7:01-7:20"_s}), "440, \"arrival\": 468;");
    // The later journey arrives at 7:48, one minute past the limit, so only the 7:00 remains.
    EXPECT_EQ(keys({u"--by"_s, u"7:47"_s}), "420, \"arrival\": 443;");
    // 24:00 is the service day's night: the 24:05 run; 0:30 is the day's start.
    const ToolRun night = Journey({u"--from"_s, u"Poczta"_s, u"--to"_s, u"Dworzec Główny"_s, u"--day"_s, u"robocze"_s,
                                   u"--at"_s, u"24:00"_s, u"--json"_s});
    // 24:05 is 24 * 60 + 5 = 1445. Were 24:00 taken as 0:00, the answer would be the 7:15 run
    // instead.
    EXPECT_NE(night.out.find("\"departure\": 1445, \"arrival\": 1453"), std::string::npos) << night.out;
    const ToolRun morning = Journey({u"--from"_s, u"Poczta"_s, u"--to"_s, u"Dworzec Główny"_s, u"--day"_s, u"robocze"_s,
                                     u"--at"_s, u"0:30"_s, u"--json"_s});
    // From minute 30 the first run is the 7:15, minute 435. Read as 24:30, the query would come
    // after the last run of the day.
    EXPECT_NE(morning.out.find("\"departure\": 435"), std::string::npos) << morning.out;
}

// Exit status 0 covers a valid question whose answer is that there is no journey, 1 a stop name
// that the network cannot satisfy, and 2 a command line that is wrong whatever the network holds.
TEST_F(JourneyTool, ClearAnswersAndRefusals)
{
    const struct {
        // Without the command and the directory, which Journey puts in front.
        QStringList arguments;
        int exitCode;
        std::string out;  // the end of the output, or of the error
    } cases[] = {
        {{u"--from"_s, u"Dworzec Główny"_s, u"--to"_s, u"Rynek"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"6:00"_s},
         0,
         "\nNo journey with up to 3 changes.\n"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"soboty"_s, u"--at"_s, u"6:00"_s},
         0,
         "\nNo line runs on Saturdays.\n"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"soboty"_s, u"--at"_s, u"6:00"_s, u"--json"_s},
         0,
         "{\"journeys\": [], \"reason\": \"no line runs on this day type\"}\n"},
        {{u"--from"_s, u"rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"6:00"_s},
         1,
         "trbdat: no stop named \"rynek\"\n"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Rynek"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"6:00"_s},
         1,
         "trbdat: \"Rynek\" and \"Rynek\" are one stop\n"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:5"_s},
         2,
         "--at: \"7:5\" is not a time of the form HH:MM"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"30:00"_s},
         2,
         "--at: \"30:00\" is not a time from 0:00 to 29:59"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--between"_s, u"8:00-7:00"_s},
         2,
         "--between: 8:00-7:00 ends before it begins"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:00"_s,
          u"--changes"_s, u"6"_s},
         2,
         "--changes: \"6\" is not a number from 0 to 5"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"poniedzialek"_s, u"--at"_s, u"7:00"_s},
         2,
         "--day: \"poniedzialek\" is none of robocze, soboty, niedziele, swieta"},
        {{u"--from"_s, u"Rynek"_s, u"--to"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:00"_s, u"--by"_s,
          u"8:00"_s},
         2,
         "trbdat: journey takes a directory, --from NAME, --to NAME, --day DAY and one of --at, --by, --between"},
    };
    // EXPECT lets the remaining cases run after a failure; the joined arguments in the message
    // tell which case it was.
    for (const auto& c : cases) {
        const ToolRun run = Journey(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        // Answers go to standard output and refusals to standard error, so the exit status
        // expected decides which of the two is searched.
        const std::string& said = c.exitCode == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.out), std::string::npos) << said;
    }
}

TEST_F(JourneyTool, DeparturesOfTheHourOrTheNextFew)
{
    const ToolRun hour = Departures({u"--stop"_s, u"Poczta"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:10"_s});
    EXPECT_EQ(hour.exitCode, 0) << hour.err;
    EXPECT_EQ(hour.out, "Departures from Poczta on working days, the hour from 7:10\n"
                        "\n"
                        "7:15   in 5 min    7    towards Dworzec Główny\n"
                        "7:40   in 30 min   7    towards Dworzec Główny\n");
    // A count of 1 keeps the 7:00 and drops the 7:20; "in" is 420 - 360 = 60 minutes from the time
    // asked.
    const ToolRun next = Departures(
        {u"--stop"_s, u"Rynek"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"6:00"_s, u"--count"_s, u"1"_s, u"--json"_s});
    EXPECT_EQ(next.out, R"({"departures": [
  {"minute": 420, "in": 60, "line": 12, "variant": "A", "direction": 2, "lineName": "12", "directionName": "Poczta", "marks": "n"}]}
)");
    // Only runs ending at the stop: nothing leaves.
    const ToolRun ending =
        Departures({u"--stop"_s, u"Dworzec Główny"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:00"_s});
    // The 7:15 run arrives here at 7:23, within the hour, yet an arrival at the last stop is not a
    // departure.
    EXPECT_NE(ending.out.find("No departures within the hour.\n"), std::string::npos) << ending.out;
    const ToolRun unknown = Departures({u"--stop"_s, u"Nigdzie"_s, u"--day"_s, u"robocze"_s, u"--at"_s, u"7:00"_s});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "trbdat: no stop named \"Nigdzie\"\n");
}
