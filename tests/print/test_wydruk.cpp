// Printing the sheet: one job of one page to a real PDF file, read back with
// poppler's pdftotext and pdfinfo.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/printer.h"
#include "print/arkusz.h"
#include "print/rysuj.h"
#include "print/wydruk.h"
#include "tests/support/gui_support.h"
#include "tests/support/opened_line.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Plac Wolności, 2 Rynek, 3 Osiedle.
// route:     1 2 3
// variant A: 0 1 2   ends at Osiedle
// variant B: 0 1     ends at Rynek
// Working days 6:00 A, 6:20 A, 6:40 B with mark x, 7:00 A; Sundays 9:15 B.
Network Line()
{
    Network network;
    // A departure's mark bits index this array: bit 0x01 of the 6:40 run picks marks[0], so the
    // printed time ends in x. The text is in Windows-1250, where \xB3 is ł.
    network.header.marks[0] = {'x', "kurs niskopod\xB3ogowy"};  // niskopodłogowy
    // The name is split after \x9C because a hex escape takes in each hex digit that follows, and
    // the c of "ci" is one. Joined into one literal, the escape would run on into the name.
    network.stops = {MakeStop(1,
                              "Plac Wolno\x9C"
                              "ci",
                              {5}),
                     MakeStop(2, "Rynek", {5}), MakeStop(3, "Osiedle", {5})};
    LineData line = MakeLine(5, {1, 2, 3}, {{0, 1, 2}, {0, 1}});
    // The third argument of At is the variant, 1 for B, and the fourth holds the mark bits. Index
    // 0 is working days and index 2 Sundays; index 1 stays empty, which the first test relies on
    // when it expects no Saturday heading.
    line.departures[0] = {At(6, 0), At(6, 20), At(6, 40, 1, 0x01), At(7, 0)};
    line.departures[2] = {At(9, 15, 1)};
    network.lines = {line};
    return network;
}

// Binds one sheet to the small network above and gives it a PDF printer writing into a temporary
// folder of its own. The order of the members matters: sheet is built from opened, and printer
// asks PdfDirectory() for the path of output, so each must stand after what it uses.
class Printing : public ::testing::Test {
protected:
    Printing()
    {
        sheet.PrepareSheet();
        // With the four day types switched on, a day without a heading on the page is left out for
        // want of departures, not because of the options.
        options.dayTypes = {true, true, true, true};
        options.columns = 3;
        printer.SetTitle(PrintJobTitle());
    }

    QString PdfDirectory() const { return QString::fromStdString(output.Path().string()); }

    OpenedLine opened{Line(), 5, 1};
    TArkusz sheet{BindParametry(opened.Linia(), opened.Header(), u"Plac Wolności"_s, u"Linia 5/N"_s, 0)};
    SheetOptions options;
    TempDir output;
    Printer printer{Printer::Destination::PdfFile, PdfDirectory()};
};

}  // namespace

TEST_F(Printing, OnePageWithTheSheetInReadingOrder)
{
    const PrintResult result = PrintSheet(printer, sheet, options);
    ASSERT_TRUE(result.printed);
    // The name tells the line and stop; a "/" cannot be in a file name.
    EXPECT_EQ(result.pdfFile, QDir(PdfDirectory()).filePath(u"Rozkład jazdy - Linia 5_N - Plac Wolności.pdf"_s));
    ASSERT_TRUE(QFileInfo::exists(result.pdfFile));

    const QString info = ToolOutput(u"pdfinfo"_s, {result.pdfFile});
    // pdfinfo pads its values with spaces, hence \s+. The newline after the 1 keeps a count such
    // as 10 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Rozkład Jazdy - Tarnel 2002\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"(A4)"_s)) << info.toStdString();

    // Down three columns: 6:00 and 6:20 in the first, 6:40 and 7:00 in the next two;
    // the text reads row by row.
    const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, result.pdfFile, u"-"_s});
    const QStringList inOrder{u"Plac Wolności - Linia 5/N"_s,
                              u"Dni Robocze"_s,
                              u"6:00a"_s,
                              u"6:40bx"_s,
                              u"7:00a"_s,
                              u"6:20a"_s,
                              u"Niedziele"_s,
                              u"9:15b"_s,
                              u"a - do: Osiedle"_s,
                              u"b - do: Rynek"_s,
                              u"x - kurs niskopodłogowy"_s};
    // Each search starts where the previous match ended, so a text that is on the page but too
    // early still fails. For example, 6:20a has to come after 7:00a, since it stands in the second
    // row.
    qsizetype from = 0;
    for (const QString& piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        EXPECT_GE(at, 0) << piece.toStdString() << " not after the texts before it in:\n" << text.toStdString();
        // When a piece is not found, from stays where it was, so one failure does not drag the
        // later pieces down with it.
        if (at >= 0)
            from = at + piece.size();
    }
    EXPECT_FALSE(text.contains(u"Soboty"_s));
    EXPECT_FALSE(text.contains(u"Święta"_s));
}

TEST_F(Printing, EveryJobAFileOfItsOwn)
{
    const PrintResult first = PrintSheet(printer, sheet, options);
    // Taken before the second job starts, so that the comparison below shows whether that job
    // wrote over the first file.
    const QDateTime firstWritten = QFileInfo(first.pdfFile).lastModified();
    const PrintResult second = PrintSheet(printer, sheet, options);
    ASSERT_TRUE(first.printed);
    ASSERT_TRUE(second.printed);
    EXPECT_EQ(QFileInfo(second.pdfFile).fileName(), u"Rozkład jazdy - Linia 5_N - Plac Wolności (2).pdf"_s);
    EXPECT_EQ(QFileInfo(first.pdfFile).lastModified(), firstWritten);
    // Compares the extracted text and not the bytes, as a PDF may carry its own creation time.
    EXPECT_EQ(ToolOutput(u"pdftotext"_s, {first.pdfFile, u"-"_s}),
              ToolOutput(u"pdftotext"_s, {second.pdfFile, u"-"_s}));
    EXPECT_EQ(printer.OutputFile(), second.pdfFile);
}

TEST_F(Printing, PdfPageIsA4At600DotsPerInch)
{
    EXPECT_TRUE(printer.PrintsToFile());
    EXPECT_EQ(printer.Title(), u"Rozkład Jazdy - Tarnel 2002"_s);
    EXPECT_EQ(printer.ResolutionX(), 600);
    EXPECT_EQ(printer.ResolutionY(), 600);
    // 210 x 297 mm (595 x 842 points) at 600 dpi, all of it printable.
    const QSize page = printer.PageSize();
    // 210 / 25.4 * 600 is about 4960.6, while the rounded 595 points give 595 / 72 * 600, about
    // 4958.3. The tolerance of 4 takes in both ways of reaching the size; for the height they give
    // about 7015.7 and 7016.7.
    EXPECT_NEAR(page.width(), 4961, 4);
    EXPECT_NEAR(page.height(), 7016, 4);
    EXPECT_EQ(FitPreviewToPage(printer, 96), FitPreviewToPage(page, 600, 600, 96));
    // 600 / 96 in whole numbers is 6, so a page 4961 dots wide gives 826 - 50 = 776 pixels.
    EXPECT_EQ(FitPreviewToPage(printer, 96).width(), page.width() / 6 - 50);
}

TEST_F(Printing, AJobThatCannotStartPrintsNothing)
{
    // A directory below a regular file cannot be made.
    const std::string blocker = output.File("plik");
    // With plik a regular file, making plik/wydruki fails for the superuser too, so this test
    // needs no skip by user.
    WriteBytes(blocker, {1});
    Printer blocked(Printer::Destination::PdfFile, QString::fromStdString(blocker + "/wydruki"));
    const PrintResult result = PrintSheet(blocked, sheet, options);
    EXPECT_FALSE(result.printed);
}

TEST(Printer, WithoutAnyPrinterThePagesGoToTheDocumentsFolder)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    TempDir home;
    // Copied into a string because setenv may invalidate the pointer getenv gave. The optional
    // keeps an unset HOME apart from an empty one, so that it can be put back exactly.
    const std::optional<std::string> previous =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    setenv("HOME", home.Path().c_str(), 1);
    {
        // The inner block ends this printer's life before HOME is put back.
        Printer printer;
        EXPECT_TRUE(printer.PrintsToFile());
        EXPECT_EQ(printer.Name(), QString());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_TRUE(documents.startsWith(QString::fromStdString(home.Path().string())));
        EXPECT_EQ(printer.PdfDirectory(), documents);
        EXPECT_TRUE(QFileInfo(documents).isDir());
    }
    if (previous)
        setenv("HOME", previous->c_str(), 1);
    else
        unsetenv("HOME");
}

// A folder where the PDF file cannot be written whole: the job fails with the
// reason and the folder's name, and no part of a file stays there.
struct PdfFault {
    const char* name;
    // Spoils the folder; the reason to skip when this system cannot.
    std::function<std::string(const std::filesystem::path& folder)> make;
    // The Polish wording expected as %2 of the failure message.
    QString reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PdfFault& f, std::ostream* out)
{
    *out << f.name;
}

class PdfFaultTest : public Printing, public ::testing::WithParamInterface<PdfFault> {
protected:
    // Runs before the base class destroys output, so the folder is an ordinary writable one again
    // by then. The unmount comes first, because a read-only file system would refuse the change of
    // permissions; where nothing was mounted, umount just returns an error, which is ignored. A
    // skipped test passes through here as well.
    ~PdfFaultTest() override
    {
        ::umount(folder.c_str());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }

    std::filesystem::path folder = output.Path() / "wydruki";
};

TEST_P(PdfFaultTest, FailsWithTheReasonAndLeavesNoFile)
{
    // The folder has to exist before make runs, as a mount needs a directory to mount on.
    std::filesystem::create_directory(folder);
    const std::string skip = GetParam().make(folder);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    // The folder need not be empty, since the full disk case puts a filler file there. Comparing
    // the names before and after therefore shows just what the job left behind.
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        before.insert(entry.path().filename().string());

    Printer inFolder(Printer::Destination::PdfFile, QString::fromStdString(folder.string()));
    const PrintResult result = PrintSheet(inFolder, sheet, options);
    EXPECT_FALSE(result.printed);
    EXPECT_EQ(result.pdfFile, QString());
    // Both values go into one arg call, so a % sign in the folder's path is not taken for a place
    // marker.
    EXPECT_EQ(result.failure, u"Nie udało się zapisać pliku PDF w folderze „%1”: %2."_s.arg(
                                  QString::fromStdString(folder.string()), GetParam().reason));
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Printing, PdfFaultTest,
    ::testing::Values(PdfFault{"FullDisk",
                               [](const std::filesystem::path& folder) -> std::string {
                                   if (::geteuid() != 0)
                                       return "only the superuser can mount a small file system";
                                   // The limit of 64 KB less the 56 KB filler written below leaves
                                   // 8 KB for the PDF.
                                   if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                                       return "no tmpfs here";
                                   // All but a few kilobytes taken: the page's file starts, and is cut.
                                   WriteBytes(folder / "inne", std::vector<std::uint8_t>(56 * 1024, 1));
                                   return {};
                               },
                               u"brak miejsca na dysku"_s},
                      PdfFault{"ReadOnlyDisk",
                               [](const std::filesystem::path& folder) -> std::string {
                                   if (::geteuid() != 0)
                                       return "only the superuser can mount a file system";
                                   // A read-only mount stops the superuser too, whom permission
                                   // bits would not.
                                   return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0
                                              ? ""
                                              : "no tmpfs here";
                               },
                               u"dysk jest tylko do odczytu"_s},
                      PdfFault{"NoWritePermission",
                               [](const std::filesystem::path& folder) -> std::string {
                                   // The reverse of the two cases above: a run as the superuser
                                   // can try the mounts, and a run as an ordinary user tries this
                                   // one.
                                   if (::geteuid() == 0)
                                       return "the superuser writes in any folder";
                                   // Read and execute still let the test list the folder before
                                   // and after the job; without write, no file can be created in
                                   // it.
                                   std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                                            std::filesystem::perms::owner_exec);
                                   return {};
                               },
                               u"brak prawa zapisu"_s}),
    [](const ::testing::TestParamInfo<PdfFault>& p) { return std::string(p.param.name); });

// A home folder where nothing can be written, Documents in it: read-only for
// the superuser too (a file system mounted so), for anyone else by its
// permissions. Empty when this system cannot make it, with the reason.
class UnwritableHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(home);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", home.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
                GTEST_SKIP() << "no read-only tmpfs here";
            // Set only after the mount succeeded, so TearDown unmounts nothing that was not
            // mounted. TearDown runs even when SetUp skips the test.
            mounted = true;
        } else {
            std::filesystem::permissions(home, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }
        // Made beside home and not inside it, so it stays writable while home is not.
        std::filesystem::create_directory(working);
    }

    void TearDown() override
    {
        // Unmounted before the permissions are changed, since the change would fail on the
        // read-only file system.
        if (mounted)
            ::umount(home.c_str());
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    }

    static QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    TempDir root;
    std::filesystem::path home = root.Path() / "dom";
    // This path is not created here: home refuses new entries, so neither it nor a folder in its
    // place can take the file.
    std::filesystem::path documents = home / "Dokumenty";
    std::filesystem::path working = root.Path() / "rozklad";
    bool mounted = false;
};

TEST_F(UnwritableHome, ThePdfFolderIsNamedAndNeverTheInstalledTimetable)
{
    // The opening shared by the two notes below; they differ in the fallback folder they go on to
    // name.
    const QString neither = u"W folderze Dokumenty („%1”) nie można zapisać pliku ani w folderze domowym („%2”)"_s.arg(
        Q(documents), Q(home));
    // The timetable of the user's own folder, started there.
    const PdfPlace there = ChoosePdfPlace(Q(documents), Q(home), Q(working), Q(root.Path() / "share" / "tramrok"));
    // The last argument, the folder of the installed timetable, differs from working here, so the
    // starting folder is accepted. In the next call the two are equal, and the choice moves on to
    // the temporary folder.
    EXPECT_EQ(there.directory, Q(working));
    EXPECT_EQ(there.note,
              neither + u", więc plik jest w folderze, w którym program został uruchomiony:\n"_s + Q(working));
    // The installed timetable, started in its data folder: not the user's.
    const PdfPlace installed = ChoosePdfPlace(Q(documents), Q(home), Q(working), Q(working));
    EXPECT_EQ(installed.directory, QDir::tempPath());
    EXPECT_EQ(installed.note, neither +
                                  u", więc plik jest w folderze plików tymczasowych, który system może kiedyś "
                                  u"opróżnić:\n"_s +
                                  QDir::tempPath());
    // Documents that can be written: no word of it.
    const PdfPlace usual = ChoosePdfPlace(Q(working / "Dokumenty"), Q(home), Q(working), {});
    // Dokumenty under working does not exist before this call; a parent that can be written is
    // enough for it to be chosen.
    EXPECT_EQ(usual.directory, Q(working / "Dokumenty"));
    EXPECT_TRUE(usual.note.isEmpty());
}

TEST_F(UnwritableHome, ThePrintoutSaysWhereItWent)
{
    const std::optional<std::string> previous =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    // Must come before the Printer is made, because that one gets no directory and has to work out
    // its place from HOME and the current folder.
    setenv("HOME", home.c_str(), 1);
    {
        // Declared first in the block, so it is destroyed last and the current folder stays
        // working throughout the job.
        ScopedCwd cwd(working);
        OpenedLine opened{Line(), 5, 1};
        TArkusz sheet{BindParametry(opened.Linia(), opened.Header(), u"Rynek"_s, u"Linia 5"_s, 0)};
        sheet.PrepareSheet();
        SheetOptions options;
        options.dayTypes = {true, true, true, true};
        options.columns = 3;
        Printer printer(Printer::Destination::PdfFile);
        const PrintResult result = PrintSheet(printer, sheet, options);
        EXPECT_TRUE(result.printed) << result.failure.toStdString();
        EXPECT_EQ(QFileInfo(result.pdfFile).absolutePath(), Q(working));
        // Only the end of the note is compared; the full wording is checked in the test above.
        EXPECT_TRUE(result.pdfNote.endsWith(u"w którym program został uruchomiony:\n"_s + Q(working)))
            << result.pdfNote.toStdString();
    }
    // Puts HOME back for the tests that follow in the same process, removing it if it was not set
    // before.
    if (previous)
        setenv("HOME", previous->c_str(), 1);
    else
        unsetenv("HOME");
}
