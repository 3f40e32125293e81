// The settings file when it is not what it seems, or when two copies of the
// program write it at once: reading never blocks nor fails, a write never
// reaches anything but the store's own file, and nothing the file held is
// lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/registry.h"
#include "tests/support/fixture.h"
#include "tests/support/hostile_files.h"
#include "tests/support/qt_print.h"

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// What a file-system object is, to the byte: its type, its device number and
// its bytes when it is a regular file.
std::string Snapshot(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return "missing";
    std::string shot = std::to_string(status.st_mode & S_IFMT) + " " + std::to_string(status.st_rdev);
    if (S_ISREG(status.st_mode))
        shot += " " + Bytes(path);
    return shot;
}

struct HostileStore {
    const char* name;
    // Puts the object at the store's path and gives the path of what must
    // stay as it is; empty when this system cannot make it, with the reason.
    std::function<fs::path(const fs::path& store, const fs::path& dir, std::string& reason)> make;
    // Whether a write replaces the store's path with a settings file (a
    // link to a file of the user's); otherwise it is refused.
    bool writable;
    // Why it is refused, as the refusal says after the file's name.
    const char* reason = "";
};

void PrintTo(const HostileStore& c, std::ostream* out)
{
    *out << c.name;
}

// A character device of the test's own (the numbers of /dev/null), never a
// link to a real one.
fs::path OwnDevice(const fs::path& dir, std::string& reason)
{
    const fs::path node = dir / "urzadzenie";
    if (::geteuid() != 0) {
        reason = "only the superuser can make a device node";
        return {};
    }
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        reason = "mknod failed here";
        return {};
    }
    return node;
}

std::vector<HostileStore> HostileStores()
{
    return {
        {"LinkToDevice",
         [](const fs::path& store, const fs::path& dir, std::string& reason) {
             const fs::path node = OwnDevice(dir, reason);
             if (!node.empty())
                 fs::create_symlink(node, store);
             return node;
         },
         false, "w tym miejscu jest urządzenie, nie plik"},
        {"Device",
         [](const fs::path& store, const fs::path& dir, std::string& reason) {
             const fs::path node = OwnDevice(dir, reason);
             if (!node.empty())
                 fs::rename(node, store);
             return node.empty() ? node : store;
         },
         false, "w tym miejscu jest urządzenie, nie plik"},
        {"LinkToUsersFile",
         [](const fs::path& store, const fs::path& dir, std::string&) {
             Write(dir / "notatki.txt", "moje notatki\n[2.0]\nKolory\\size=0\n");
             fs::create_symlink(dir / "notatki.txt", store);
             return dir / "notatki.txt";
         },
         true},
        {"Directory",
         [](const fs::path& store, const fs::path&, std::string&) {
             fs::create_directory(store);
             return store;
         },
         false, "w tym miejscu jest folder, nie plik"},
        {"LinkToDirectory",
         [](const fs::path& store, const fs::path& dir, std::string&) {
             fs::create_directory(dir / "katalog");
             fs::create_symlink(dir / "katalog", store);
             return dir / "katalog";
         },
         false, "w tym miejscu jest folder, nie plik"},
        {"NamedPipe",
         [](const fs::path& store, const fs::path&, std::string& reason) {
             // No writer: an open for reading would wait for ever.
             if (::mkfifo(store.c_str(), 0644) != 0)
                 reason = "mkfifo failed here";
             return reason.empty() ? store : fs::path();
         },
         false, "w tym miejscu jest potok nazwany (FIFO), nie plik"},
        {"Socket",
         [](const fs::path& store, const fs::path&, std::string& reason) {
             const int fd = MakeSocket(store);
             if (fd < 0)
                 reason = "no Unix socket here";
             else
                 ::close(fd);
             return fd < 0 ? fs::path() : store;
         },
         false, "w tym miejscu jest gniazdo, nie plik"},
        {"Unreadable",
         [](const fs::path& store, const fs::path&, std::string& reason) {
             if (::geteuid() == 0) {
                 reason = "the superuser reads any file";
                 return fs::path();
             }
             Write(store, "[2.0]\nUlubione\\size=1\nUlubione\\1\\name=Rynek\nUlubione\\1\\data=dword:0\n");
             fs::permissions(store, fs::perms::none);
             return store;
         },
         false, "pliku nie można odczytać (brak uprawnień), więc program go nie nadpisuje"},
    };
}

class HostileStoreTest : public ::testing::TestWithParam<HostileStore> {
protected:
    TempDir dir;
    fs::path store = dir.Path() / "tramrok.ini";
};

}  // namespace

TEST_P(HostileStoreTest, ReadsAsEmptyAndNeverWritesThroughIt)
{
    std::string reason;
    const fs::path victim = GetParam().make(store, dir.Path(), reason);
    if (victim.empty())
        GTEST_SKIP() << reason;
    const std::string before = Snapshot(victim);
    const auto registry = Registry::InFile(QString::fromStdString(store.string()));

    // What start-up does: it reads, and finds the defaults.
    EXPECT_TRUE(registry->ValueNames(u"Ulubione"_s).isEmpty());
    EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Standardowe"_s), std::nullopt);
    EXPECT_EQ(Snapshot(victim), before);

    if (GetParam().writable) {
        registry->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 0);
        EXPECT_EQ(Registry::InFile(QString::fromStdString(store.string()))->ValueNames(u"Ulubione"_s),
                  QStringList{u"Rynek"_s});
        // The link itself was replaced by the settings file.
        EXPECT_FALSE(fs::is_symlink(store));
    } else {
        try {
            registry->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 0);
            ADD_FAILURE() << "the write was not refused";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      u"Nie można zapisać ustawień w pliku „%1”: %2."_s.arg(QString::fromStdString(store.string()),
                                                                            QString::fromUtf8(GetParam().reason)));
        }
        EXPECT_THROW(registry->CreateKey(u"Kolory"_s), std::runtime_error);
    }
    EXPECT_EQ(Snapshot(victim), before);
    // Nothing else was left in the directory: no temporary file, no lock.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "tramrok.ini" || name == "tramrok.ini.bak" || entry.path() == victim) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, HostileStoreTest, ::testing::ValuesIn(HostileStores()),
                         [](const ::testing::TestParamInfo<HostileStore>& p) { return std::string(p.param.name); });

TEST(RegistryStore, TwoWritersAtOnceLoseNothing)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("tramrok.ini"));
    // Two copies of the program, each adding its favourites as fast as it can.
    constexpr int kEach = 100;
    auto writer = [&path](const QString& prefix) {
        const auto registry = Registry::InFile(path);
        for (int i = 0; i < kEach; ++i)
            registry->WriteInteger(u"Ulubione"_s, prefix + QString::number(i), 0);
    };
    std::thread first(writer, u"pierwszy "_s);
    std::thread second(writer, u"drugi "_s);
    first.join();
    second.join();
    const QStringList names = Registry::InFile(path)->ValueNames(u"Ulubione"_s);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 2 * kEach);
}

TEST(RegistryStore, FileItCannotFullyUnderstandIsKeptBeforeItIsWritten)
{
    struct Case {
        const char* name;
        std::string bytes;
        QStringList read;  // what the favourites read as
    };
    const std::vector<Case> cases{
        // A section line among the favourites: those after it count too.
        {"StraySection",
         "[2.0]\nUlubione\\1\\data=dword:00000000\nUlubione\\1\\name=Rynek\n[inne]\n"
         "Ulubione\\2\\data=dword:00000000\nUlubione\\2\\name=Dworzec\nUlubione\\size=2\n",
         {u"Rynek"_s, u"Dworzec"_s}},
        // "Kraków" and "Łódź" in Windows-1250, read as such.
        {"NotUtf8",
         "[2.0]\nUlubione\\1\\data=dword:00000000\nUlubione\\1\\name=Krak\xf3w\n"
         "Ulubione\\2\\data=dword:00000000\nUlubione\\2\\name=\xa3\xf3\x64\x9f\nUlubione\\size=2\n",
         {u"Krak\u00F3w"_s, u"\u0141\u00F3d\u017A"_s}},
        {"Comment",
         "; moje ulubione\n[2.0]\nUlubione\\1\\data=dword:00000000\nUlubione\\1\\name=Rynek\nUlubione\\size=1\n",
         {u"Rynek"_s}},
        // A line that names no key ("\a") beside a group that looks like an
        // element: nothing nameless is kept, and the keys after it stay where
        // they are.
        {"KeyWithoutAName",
         "[2.0]\n\\a=\n1\\name=x\nUlubione\\1\\data=dword:00000000\nUlubione\\1\\name=Rynek\n"
         "Ulubione\\size=1\n",
         {u"Rynek"_s}},
        {"ElementBeyondItsSize",
         "[2.0]\nUlubione\\1\\data=dword:00000000\nUlubione\\1\\name=Rynek\n"
         "Ulubione\\2\\data=dword:00000000\nUlubione\\2\\name=Dworzec\nUlubione\\size=1\n",
         {u"Rynek"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path store = dir.Path() / "tramrok.ini";
        Write(store, c.bytes);
        const auto registry = Registry::InFile(QString::fromStdString(store.string()));
        // Start-up reads and writes nothing.
        EXPECT_EQ(registry->ValueNames(u"Ulubione"_s), c.read);
        EXPECT_EQ(registry->ReadInteger(u"Kolory"_s, u"Standardowe"_s), std::nullopt);
        EXPECT_EQ(Bytes(store), c.bytes);
        EXPECT_FALSE(fs::exists(dir.Path() / "tramrok.ini.bak"));

        // The user's change keeps the file's bytes first, and a second
        // change, on a file the store wrote, needs no other backup.
        // The backup is named once, when it is made.
        EXPECT_TRUE(registry->TakeNotice().isEmpty());
        registry->WriteInteger(u"Ulubione"_s, u"Zoo"_s, 0);
        EXPECT_EQ(registry->TakeNotice(),
                  u"Plik ustawień „%1” zawierał zapisy, których program nie rozumie. Zapisując zmianę, program "
                  u"odczytał z niego, co umiał, a jego dotychczasową treść zachował w pliku „%1.bak”."_s.arg(
                      QString::fromStdString(store.string())));
        registry->WriteInteger(u"Ulubione"_s, u"Park"_s, 0);
        EXPECT_TRUE(registry->TakeNotice().isEmpty());
        EXPECT_EQ(Bytes(dir.Path() / "tramrok.ini.bak"), c.bytes);
        EXPECT_FALSE(fs::exists(dir.Path() / "tramrok.ini.bak.2"));
        EXPECT_EQ(registry->ValueNames(u"Ulubione"_s), (c.read + QStringList{u"Zoo"_s, u"Park"_s}));
    }
}

TEST(RegistryStore, AnEarlierBackupIsNeverWrittenOver)
{
    TempDir dir;
    const fs::path store = dir.Path() / "tramrok.ini";
    Write(dir.Path() / "tramrok.ini.bak", "starsza kopia");
    Write(store, "; nowy plik\n");
    Registry::InFile(QString::fromStdString(store.string()))->WriteInteger(u"Ulubione"_s, u"Zoo"_s, 0);
    EXPECT_EQ(Bytes(dir.Path() / "tramrok.ini.bak"), "starsza kopia");
    EXPECT_EQ(Bytes(dir.Path() / "tramrok.ini.bak.2"), "; nowy plik\n");
}

TEST(RegistryStore, AFileTheStoreWroteIsUnderstoodAndRewrittenWithoutBackup)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("tramrok.ini"));
    const auto registry = Registry::InFile(path);
    registry->WriteText(u"Kolory"_s, u"Po"_s, u"dwa, trzy; \"cztery\" = Łódź"_s);
    registry->WriteInteger(u"Ulubione"_s, u"Plac/Targ = 1%"_s, 0);
    registry->CreateKey(u"Puste"_s);
    registry->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 0);
    registry->DeleteValue(u"Ulubione"_s, u"Rynek"_s);
    EXPECT_FALSE(fs::exists(dir.Path() / "tramrok.ini.bak"));
    const std::vector<fs::path> left(fs::directory_iterator(dir.Path()), fs::directory_iterator());
    EXPECT_EQ(left.size(), 1u);
}

TEST(RegistryStore, KeepsTheNewestTenOfItsBackups)
{
    // The backups of a hundred earlier changes; among their names a folder
    // and a link, and a file of the user's named like one: those stay.
    TempDir dir;
    const fs::path store = dir.Path() / "tramrok.ini";
    const auto backup = [&dir](int n) {
        return dir.Path() / (n == 1 ? std::string("tramrok.ini.bak") : "tramrok.ini.bak." + std::to_string(n));
    };
    Write(dir.Path() / "notatki.txt", "moje notatki");
    for (int n = 1; n <= 100; ++n) {
        if (n == 50)
            fs::create_directory(backup(n));
        else if (n == 60)
            fs::create_symlink(dir.Path() / "notatki.txt", backup(n));
        else
            Write(backup(n), "kopia " + std::to_string(n));
    }
    Write(dir.Path() / "tramrok.ini.bak.old", "moja kopia");
    Write(store, "; nowy plik\n");
    const auto registry = Registry::InFile(QString::fromStdString(store.string()));
    registry->WriteInteger(u"Ulubione"_s, u"Zoo"_s, 0);
    EXPECT_TRUE(registry->TakeNotice().endsWith(u"tramrok.ini.bak.101”."_s));
    EXPECT_EQ(Bytes(backup(101)), "; nowy plik\n");
    for (int n = 1; n <= 101; ++n)
        EXPECT_EQ(fs::exists(fs::symlink_status(backup(n))), n >= 92 || n == 50 || n == 60) << n;
    EXPECT_TRUE(fs::is_directory(backup(50)));
    EXPECT_EQ(Bytes(dir.Path() / "notatki.txt"), "moje notatki");
    EXPECT_EQ(Bytes(dir.Path() / "tramrok.ini.bak.old"), "moja kopia");
    EXPECT_EQ(registry->ValueNames(u"Ulubione"_s), QStringList{u"Zoo"_s});
}

TEST(RegistryStore, AFullDiskIsNamedAsTheCause)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can mount a small file system";
    TempDir dir;
    const fs::path home = dir.Path() / "dom";
    fs::create_directory(home);
    if (::mount("tmpfs", home.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs here";
    {
        // Filled to the last byte.
        std::ofstream filler(home / "wypelnienie", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 16 && filler; ++i)
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const fs::path store = home / "tramrok.ini";
    try {
        Registry::InFile(QString::fromStdString(store.string()))->WriteInteger(u"Ulubione"_s, u"Rynek"_s, 0);
        ADD_FAILURE() << "the write was not refused";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            QString::fromUtf8(error.what()),
            u"Nie można zapisać ustawień w pliku „%1”: nie można zapisać nowej treści: brak miejsca na dysku."_s.arg(
                QString::fromStdString(store.string())));
    }
    EXPECT_FALSE(fs::exists(store));
    ::umount(home.c_str());
}
