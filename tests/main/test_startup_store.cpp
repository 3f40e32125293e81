// The main window with a settings store that cannot be read or written: it
// starts with the standard settings and browses; only a change of the user's
// that cannot be kept is reported, once, and the window goes on; a favourite
// that cannot be kept stays in the menu for the run.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/registry.h"
#include "settings/kolory.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

struct StoreCase {
    const char* name;
    // Makes the store at the path unusable; an empty text when it did, the
    // reason to skip otherwise.
    std::function<std::string(const fs::path& store)> make;
};

void PrintTo(const StoreCase& c, std::ostream* out)
{
    *out << c.name;
}

fs::path StorePath()
{
    return Registry::ForCurrentUser()->Location().toStdString();
}

std::vector<StoreCase> StoreCases()
{
    return {
        {"Directory", [](const fs::path& store) { return fs::create_directory(store) ? "" : "no directory"; }},
        {"NamedPipe", [](const fs::path& store) { return ::mkfifo(store.c_str(), 0644) == 0 ? "" : "no FIFO"; }},
        {"LinkToDevice",
         [](const fs::path& store) -> std::string {
             // A node of the test's own, never a link to a real one.
             const fs::path node = store.parent_path() / "urzadzenie";
             if (::geteuid() != 0)
                 return "only the superuser can make a device node";
             if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return "mknod failed here";
             fs::create_symlink(node, store);
             return "";
         }},
        // First run in a home where nothing can be made.
        {"ReadOnlyHome",
         [](const fs::path& store) -> std::string {
             if (::geteuid() == 0)
                 return ::mount("tmpfs", store.parent_path().c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0
                            ? ""
                            : "no read-only tmpfs here";
             fs::permissions(store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return "";
         }},
    };
}

// Why this system cannot make the case's store; set before the window starts,
// when the test's own members are not there yet.
std::string g_skip;

// Makes the store's folder afresh and puts the case's object there before
// the window starts.
Network PrepareStore(const StoreCase& c)
{
    const fs::path store = StorePath();
    fs::remove_all(store.parent_path());
    fs::create_directories(store.parent_path());
    g_skip = c.make(store);
    return GlownaNetwork();
}

class StartupStoreTest : public GlownaTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    StartupStoreTest() : GlownaTest(PrepareStore(GetParam())) {}

    ~StartupStoreTest() override
    {
        const fs::path folder = StorePath().parent_path();
        ::umount(folder.c_str());
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    QStringList MenuTexts()
    {
        QStringList texts;
        for (const QAction* item : W().miUlubione->actions())
            texts.append(item->isSeparator() ? u"-"_s : item->text());
        return texts;
    }
};

}  // namespace

TEST_P(StartupStoreTest, StartsBrowsesAndReportsOnlyTheChangeThatCannotBeKept)
{
    if (!g_skip.empty())
        GTEST_SKIP() << g_skip;
    EXPECT_EQ(W().ColourScheme(), kStandardScheme);
    const QStringList menu{u"Dodaj do ulubionych"_s, u"Usuń z ulubionych..."_s, u"-"_s};
    EXPECT_EQ(MenuTexts(), menu);
    ClickStop(u"Beta"_s);
    EXPECT_EQ(W().lbLinie->count(), 2);

    // Every box that comes up is answered and kept, so that one too many is
    // counted rather than left waiting.
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.append(box->text());
            box->accept();
        }
    });
    answer.start(5);
    W().miDodaj->trigger();
    const QString location = QFileInfo(Registry::ForCurrentUser()->Location()).absoluteFilePath();
    // The store's reason, then what becomes of the favourite.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"Nie można zapisać ustawień w pliku „%1”: "_s.arg(location)))
        << boxes[0].toStdString();
    EXPECT_TRUE(
        boxes[0].endsWith(u"\n\nPrzystanek „Beta” zostaje w ulubionych do końca pracy programu, ale nie zostanie "
                          u"zapamiętany; tak samo każdy następny dodany teraz."_s))
        << boxes[0].toStdString();
    EXPECT_EQ(MenuTexts(), menu + QStringList{u"Beta"_s});
    // The window goes on, and the next favourite is kept for the run without a word.
    ClickStop(u"Alfa"_s);
    EXPECT_EQ(W().lbLinie->count(), 2);
    W().miDodaj->trigger();
    QTest::qWait(20);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(MenuTexts(), (menu + QStringList{u"Alfa"_s, u"Beta"_s}));
}

INSTANTIATE_TEST_SUITE_P(Glowna, StartupStoreTest, ::testing::ValuesIn(StoreCases()),
                         [](const ::testing::TestParamInfo<StoreCase>& p) { return std::string(p.param.name); });
