// The main window's start-up on data files that are not what they seem:
// whatever file-system object is named l.dat or p.dat, start-up ends in one
// of its message boxes or in the file-open error naming the file, and never
// waits for data or reads without end. Every box that comes up is answered
// by the test, so nothing here can wait for a user either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "main/glowna.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/namelistbox.h"
#include "tests/support/fixture.h"
#include "tests/support/gui_support.h"
#include "tests/support/hostile_files.h"
#include "timetable/errors.h"

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

const QString kNoStopFile = u"Brak pliku p.dat \nPrzeczytaj pomoc"_s;
const QString kNoLineFile = u"Brak pliku l.dat \nPrzeczytaj pomoc"_s;
const QString kBadStopFile =
    u"Plik z danymi przystanków (p.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. \nUruchomić program ?"_s;
const QString kBadLineFile =
    u"Plik z danymi linii (l.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. \nUruchomić program ?"_s;

// Answers every start-up message box that comes up while it lives, with the
// given button where the box has it and OK otherwise, and keeps their texts.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QDialogButtonBox::StandardButton answer) : m_answer(answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }

    QStringList texts;

private:
    void Poll()
    {
        auto* box = qobject_cast<MessageBoxHelp*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered.data())
            return;
        m_answered = box;
        texts.append(box->Text());
        QPushButton* button = box->ButtonBox()->button(m_answer);
        (button ? button : box->ButtonBox()->button(QDialogButtonBox::Ok))->click();
    }

    QDialogButtonBox::StandardButton m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_answered;  // the box already answered, while it closes
};

// The smallest timetable: one stop and one line there.
Network OneLineNetwork()
{
    Network network;
    network.stops = {MakeStop(1, "Rynek", {1})};
    network.lines = {MakeLine(1, {1}, {{0}})};
    return network;
}

struct HostileCase {
    const char* name;
    // Puts the object at the path; false when this system cannot make it.
    std::function<bool(const fs::path& path, bool lineFile, std::vector<int>& descriptors)> make;
    // The box start-up shows for a hostile stop file and for a hostile line
    // file; none when it ends in the file-open error.
    std::optional<QString> stopFileBox;
    std::optional<QString> lineFileBox;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.name;
}

std::vector<HostileCase> Cases()
{
    using Descriptors = std::vector<int>;
    return {
        {"Directory", [](const fs::path& p, bool, Descriptors&) { return fs::create_directory(p); }, {}, {}},
        {"NamedPipe",
         [](const fs::path& p, bool, Descriptors& fds) {
             // A writer of the test's own, so that even an open for reading would not wait.
             if (::mkfifo(p.c_str(), 0644) != 0)
                 return false;
             fds.push_back(::open(p.c_str(), O_RDWR | O_NONBLOCK));
             return fds.back() >= 0;
         },
         {},
         {}},
        {"LinkToDevZero",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink("/dev/zero", p);
             return true;
         },
         {},
         {}},
        {"LinkToDevUrandom",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink("/dev/urandom", p);
             return true;
         },
         {},
         {}},
        // A link to nothing is a missing file.
        {"DanglingLink",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink("nowhere", p);
             return true;
         },
         kNoStopFile, kNoLineFile},
        {"Socket",
         [](const fs::path& p, bool, Descriptors& fds) {
             fds.push_back(MakeSocket(p));
             return fds.back() >= 0;
         },
         {},
         {}},
        {"Unreadable",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             // Permissions do not stop the superuser, who reads anything.
             if (::geteuid() == 0)
                 return false;
             WriteSparse(p, kHeaderSize, lineFile);
             fs::permissions(p, fs::perms::none);
             return true;
         },
         {},
         {}},
        {"HugeSparseWithAValidHeader",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, std::uintmax_t{6} << 30, lineFile);
             return true;
         },
         {},
         {}},
        {"Empty",
         [](const fs::path& p, bool, Descriptors&) {
             WriteBytes(p, {});
             return true;
         },
         kBadStopFile, kBadLineFile},
        {"ShorterThanItsMagicText",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, kHeaderSize, lineFile);
             fs::resize_file(p, 20);
             return true;
         },
         kBadStopFile, kBadLineFile},
        // The magic text and its NUL, and nothing of the format version
        // after them: the header read before it must not lend it one.
        {"OnlyItsMagicText",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, kHeaderSize, lineFile);
             fs::resize_file(p, 36);
             return true;
         },
         kBadStopFile, kBadLineFile},
    };
}

class StartupHostileTest : public ::testing::TestWithParam<std::tuple<HostileCase, bool>> {
protected:
    ~StartupHostileTest() override
    {
        for (const int fd : descriptors)
            if (fd >= 0)
                ::close(fd);
    }

    TempDir dir;
    ScopedCwd cwd{dir.Path()};
    DesktopRecorder desktop;
    std::vector<int> descriptors;
};

}  // namespace

TEST_P(StartupHostileTest, EndsInABoxOrTheOpenErrorNamingTheFile)
{
    const auto& [c, hostileLineFile] = GetParam();
    // The other file is a good one.
    const Network network = OneLineNetwork();
    if (hostileLineFile)
        WriteBytes("p.dat", StopFileBytes(network));
    else
        WriteBytes("l.dat", LineFileBytes(network));
    const char* hostile = hostileLineFile ? "l.dat" : "p.dat";
    if (!c.make(dir.Path() / hostile, hostileLineFile, descriptors))
        GTEST_SKIP() << "this system cannot make that object here";
    const std::optional<QString> box = hostileLineFile ? c.lineFileBox : c.stopFileBox;

    BoxAnswerer answerer(QDialogButtonBox::No);
    try {
        TfrmGlowna window;
        ASSERT_TRUE(box.has_value()) << "started without the file-open error";
        EXPECT_TRUE(window.StartupFailed());
    } catch (const EFOpenError& error) {
        EXPECT_FALSE(box.has_value()) << error.what();
        EXPECT_EQ(error.FileName(), hostile);
    }
    EXPECT_EQ(answerer.texts, box ? QStringList{*box} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupHostileTest,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Bool()), [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "_LineFile" : "_StopFile");
                         });

TEST(StartupHostile, AnsweringYesRunsOnAnEmptyStopFile)
{
    TempDir dir;
    ScopedCwd cwd{dir.Path()};
    DesktopRecorder desktop;
    WriteBytes("l.dat", LineFileBytes(OneLineNetwork()));
    WriteBytes("p.dat", {});
    BoxAnswerer answerer(QDialogButtonBox::Yes);
    TfrmGlowna window;
    EXPECT_FALSE(window.StartupFailed());
    EXPECT_EQ(answerer.texts, QStringList{kBadStopFile});
    EXPECT_EQ(window.lbPrzystanki->count(), 0);
}
