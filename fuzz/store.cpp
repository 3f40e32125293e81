// Fuzzer of the colour scheme and the favourite stops read from the per-user
// store: the input is the store's settings file, as a person may have edited
// it or a disk may have spoilt it. Reading the scheme and the favourites must
// give defined answers (the standard scheme when the stored one is not whole;
// names unique without regard to case), each favourite's menu caption must
// show its name back; reading must leave the file as it was, and storing over
// such a file must read back what was stored and keep the file's bytes in its
// backup whenever it rewrote a file it did not fully understand.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "platform/menutext.h"
#include "platform/registry.h"
#include "settings/kolory.h"
#include "settings/ulubioneprzystanki.h"

using namespace Qt::StringLiterals;

namespace {

// Qt keeps settings files it has parsed in a cache by path, so every input
// gets a file name of its own.
QString NextStorePath()
{
    static unsigned counter = 0;
    return QString::fromStdString((ScratchDirectory() / ("store-" + std::to_string(++counter) + ".ini")).string());
}

std::string FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HoldsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The program always reads its store with an application object up.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = NextStorePath();
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto registry = Registry::InFile(path);

    const SchematKolorow scheme = ReadScheme(*registry);
    FUZZ_CHECK(ReadScheme(*registry) == scheme);

    const QStringList favourites = ReadFavourites(*registry);
    FUZZ_CHECK(ReadFavourites(*registry) == favourites);
    for (qsizetype i = 0; i < favourites.size(); ++i) {
        FUZZ_CHECK(CaptionOfText(MenuCaption(favourites[i])) == favourites[i]);
        for (qsizetype j = i + 1; j < favourites.size(); ++j)
            FUZZ_CHECK(favourites[i].compare(favourites[j], Qt::CaseInsensitive) != 0);
    }
    FUZZ_CHECK(FileBytes(path) == input);

    // Storing over whatever the file held.
    SchematKolorow custom = scheme;
    custom.Po = 0x00123456;
    FUZZ_CHECK(StoreScheme(*registry, custom) == custom);
    SchematKolorow standard = custom;
    standard.Po = kStandardRequested;
    FUZZ_CHECK(StoreScheme(*registry, standard) == kStandardScheme);

    const QString stop = u"Plac Wolności & Rynek/1"_s;
    FUZZ_CHECK(AddFavourite(*registry, stop));
    FUZZ_CHECK(HoldsName(ReadFavourites(*registry), stop));
    FUZZ_CHECK(RemoveFavourite(*registry, stop));
    FUZZ_CHECK(!HoldsName(ReadFavourites(*registry), stop));

    const QString backup = path + u".bak"_s;
    FUZZ_CHECK(!std::filesystem::exists(backup.toStdString()) || FileBytes(backup) == input);

    std::error_code ignored;
    std::filesystem::remove(path.toStdString(), ignored);
    std::filesystem::remove(backup.toStdString(), ignored);
    return 0;
}
