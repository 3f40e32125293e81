/*
 * Reads, replaces and backs up one settings file, with one implementation for Windows and one for
 * POSIX behind the same functions. Reading reports its outcome as a state with a reason and throws
 * nothing of its own, while the writing side ends each failure in Fail, which throws the Polish
 * text made by StoreWriteError. Backups take their numbers from the names found in the folder, so
 * no counter is stored. None of the read, replace and backup functions takes the lock itself: a
 * caller that reads and then writes has to hold a StoreLock across both.
 */
#include "platform/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

using namespace Qt::StringLiterals;

namespace {

// Far beyond any store the program writes (a thousand favourites take some
// 60 KB), and small enough to read whole.
constexpr qint64 kMaxStoreBytes = 16 * 1024 * 1024;

// Why a file that cannot be read is not written over.
QString UnreadableText(const QString& why)
{
    return u"pliku nie można odczytać (%1), więc program go nie nadpisuje"_s.arg(why);
}

[[noreturn]] void Fail(const QString& path, const QString& reason)
{
    throw std::runtime_error(StoreWriteError(path, reason).toStdString());
}

[[noreturn]] void FailWithErrno(const QString& path, const QString& what)
{
    // Copied first, since building the text below may set errno again.
    const int error = errno;
    Fail(path, what + u": "_s + SystemErrorText(error));
}

// The program's backups of the store beside it, by number ("<file>.bak" is
// 1), whatever stands under those names.
std::vector<std::pair<int, QString>> BackupsOf(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = info.fileName() + u".bak"_s;
    std::vector<std::pair<int, QString>> found;
    const QDir folder = info.absoluteDir();
    // Hidden and System entries are listed as well, so a store whose name starts with a dot, or a
    // dangling link or FIFO under a backup's name, still counts when the next number is chosen.
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        int number = 0;
        if (name == stem) {
            number = 1;
        } else if (name.startsWith(stem + u'.')) {
            bool ok = false;
            const QString digits = name.mid(stem.size() + 1);
            // For "x.bak.7" the digits are "7" and the number 7. "x.bak.+7" also parses as 7 but
            // does not spell back the same, and "x.bak.1" is passed over because number 1 belongs
            // to plain "x.bak".
            number = digits.toInt(&ok);
            // Spelt as the store numbers them: "7", never "07" or "+7".
            if (!ok || number < 2 || QString::number(number) != digits)
                continue;
        } else {
            continue;
        }
        found.emplace_back(number, folder.filePath(name));
    }
    // Pairs compare by number first, so 10 comes after 9, where sorting the names as text would
    // put ".bak.10" before ".bak.2". Both the trimming and the choice of the next number rely on
    // the newest being last.
    std::sort(found.begin(), found.end());
    return found;
}

QString BackupName(const QString& path, int number)
{
    // BackupsOf reads these names back into numbers, so the two must change together.
    return number == 1 ? path + u".bak"_s : u"%1.bak.%2"_s.arg(path).arg(number);
}

// Removes the backups older than the newest kKept; a name of a backup that
// is not a regular file (a link, a folder) is left alone.
void RemoveOldBackups(const QString& path)
{
    std::vector<std::pair<int, QString>> backups = BackupsOf(path);
    if (backups.size() <= static_cast<std::size_t>(kKeptStoreBackups))
        return;
    // The list runs from oldest to newest, so cutting its tail leaves those to remove: with
    // numbers 3 to 14 there are 12, and the first two, 3 and 4, stay in the list. A link or folder
    // that is skipped below still takes up one of the ten places.
    backups.resize(backups.size() - static_cast<std::size_t>(kKeptStoreBackups));
    for (const auto& [number, name] : backups) {
        const QFileInfo info(name);
        if (info.isFile() && !info.isSymLink())
            QFile::remove(name);
    }
}

#ifndef _WIN32
// Writes all the bytes to the descriptor and makes them durable.
bool WriteAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A signal may interrupt the call before anything is written; the same bytes are then
        // tried again. A short write is no failure either: done moves on by n and the loop sends
        // the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // Reached for empty content too. The result tells the caller whether the data got to the disk,
    // which ReplaceStoreFile needs to know before it renames the new file over the old one.
    return ::fsync(descriptor) == 0;
}

// What stands at a path that is not a regular file.
QString KindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return u"w tym miejscu jest folder, nie plik"_s;
    if (S_ISFIFO(mode))
        return u"w tym miejscu jest potok nazwany (FIFO), nie plik"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"w tym miejscu jest urządzenie, nie plik"_s;
    if (S_ISSOCK(mode))
        return u"w tym miejscu jest gniazdo, nie plik"_s;
    return u"w tym miejscu nie ma zwykłego pliku"_s;
}
#endif

}  // namespace

QString StoreWriteError(const QString& path, const QString& reason)
{
    // Both values go in with one call, so a "%2" that happens to be in the path is not taken for a
    // placeholder. The reason lands between a colon and the full stop, which is why the reasons
    // written here start in lower case and have no stop of their own.
    return u"Nie można zapisać ustawień w pliku „%1”: %2."_s.arg(QDir::toNativeSeparators(path), reason);
}

QString SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return u"brak uprawnień"_s;
    case ENOSPC: return u"brak miejsca na dysku"_s;
#ifdef EDQUOT
    case EDQUOT: return u"wyczerpany przydział miejsca na dysku"_s;
#endif
    case EROFS: return u"system plików jest tylko do odczytu"_s;
    case ENOENT: return u"folder nie istnieje"_s;
    case ENOTDIR: return u"część ścieżki nie jest folderem"_s;
    case ENAMETOOLONG: return u"za długa nazwa pliku"_s;
    case EISDIR: return u"w tym miejscu jest folder"_s;
    case EIO: return u"błąd wejścia-wyjścia"_s;
    case EMFILE:
    case ENFILE: return u"otwartych jest zbyt wiele plików"_s;
    default: break;
    }
    // An error without a text of its own keeps its number and the system's description, so that it
    // can still be told apart.
    return u"błąd systemu %1 (%2)"_s.arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

#ifdef _WIN32

StoreFile ReadStoreFile(const QString& path)
{
    const QFileInfo info(path);
    // For a link that leads nowhere this is false as well, so it reads as a missing store.
    if (!info.exists())
        return {};
    if (!info.isFile())
        return {StoreFile::State::Unusable, {}, u"to nie jest zwykły plik"_s};
    if (info.size() > kMaxStoreBytes)
        return {StoreFile::State::Unusable, {}, u"plik ma ponad 16 MB, więcej niż ustawienia programu"_s};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StoreFile::State::Unusable, {}, UnreadableText(file.errorString())};
    // One byte more than the limit is asked for: a file of exactly 16,777,216 bytes passes, while
    // 16,777,217 bytes returned show that it grew after its size was checked.
    QByteArray bytes = file.read(kMaxStoreBytes + 1);
    if (bytes.size() > kMaxStoreBytes || file.error() != QFileDevice::NoError)
        return {StoreFile::State::Unusable, {}, UnreadableText(file.errorString())};
    return {StoreFile::State::Regular, bytes, {}};
}

void ReplaceStoreFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so links are tested for separately.
    if ((info.exists() && !info.isFile()) || info.isSymLink())
        Fail(path, u"w tym miejscu nie ma zwykłego pliku"_s);
    if (!QDir().mkpath(info.absolutePath()))
        Fail(path, u"nie można utworzyć folderu „%1”"_s.arg(QDir::toNativeSeparators(info.absolutePath())));
    // The bytes go to a temporary file that commit() puts in place of the store. When a step
    // before that fails, the old store keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(path, file.errorString());
}

QString KeepStoreBackup(const QString& path, const QByteArray& bytes)
{
    const std::vector<std::pair<int, QString>> backups = BackupsOf(path);
    // Numbering goes on after the highest number found and does not fill gaps: with 1, 2 and 7
    // present it starts at 8. At most 100 names are tried.
    for (int i = backups.empty() ? 1 : backups.back().first + 1, tries = 0; tries < 100; ++i, ++tries) {
        const QString backup = BackupName(path, i);
        QFile file(backup);
        if (file.exists())
            continue;
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            const QString reason = file.errorString();
            file.remove();
            Fail(path,
                 u"nie można zachować jego kopii w pliku „%1”: %2"_s.arg(QDir::toNativeSeparators(backup), reason));
        }
        RemoveOldBackups(path);
        return backup;
    }
    Fail(path, u"nie można zachować jego kopii: każda nazwa jest zajęta"_s);
}

StoreLock::StoreLock(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        Fail(path, u"nie można utworzyć folderu „%1”"_s.arg(QDir::toNativeSeparators(folder)));
}

StoreLock::~StoreLock() = default;

#else

StoreFile ReadStoreFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    // Looked at before it is opened: opening a FIFO blocks, opening a device
    // may do something.
    if (::stat(native.constData(), &status) != 0) {
        const int error = errno;
        // stat follows links, so ENOENT also covers a link to nothing. ENOTDIR, where a part of
        // the path is a file, counts as a missing store here, though ReplaceStoreFile refuses to
        // write to such a path.
        return error == ENOENT || error == ENOTDIR
                   ? StoreFile{}
                   : StoreFile{StoreFile::State::Unusable, {}, UnreadableText(SystemErrorText(error))};
    }
    if (!S_ISREG(status.st_mode))
        return {StoreFile::State::Unusable, {}, KindText(status.st_mode)};
    if (status.st_size > kMaxStoreBytes)
        return {StoreFile::State::Unusable, {}, u"plik ma ponad 16 MB, więcej niż ustawienia programu"_s};
    // Non-blocking, and looked at again once open, in case the path changed
    // in between.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return {StoreFile::State::Unusable, {}, UnreadableText(SystemErrorText(errno))};
    // The result starts out as a failure and turns Regular only at the end of the file. This
    // reason therefore stands when the opened file is no longer a regular one or outgrows the
    // limit while it is read.
    StoreFile file{StoreFile::State::Unusable, {}, UnreadableText(u"plik zmienił się podczas odczytu"_s)};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                file.reason = UnreadableText(SystemErrorText(errno));
                break;
            }
            // Tested before appending, so bytes never exceeds the limit. A file of exactly 16 MB
            // fills the buffer 256 times and passes; one byte more ends the loop.
            if (bytes.size() + n > kMaxStoreBytes)
                break;
            if (n == 0) {
                file = {StoreFile::State::Regular, bytes, {}};
                break;
            }
            bytes.append(buffer, n);
        }
    }
    ::close(descriptor);
    return file;
}

void ReplaceStoreFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QByteArray native = QFile::encodeName(path);
    // A new file is readable and writable by its owner alone. This mode also stays when a link is
    // replaced, since the target's permissions are not copied.
    mode_t mode = 0600;
    struct stat status {};
    if (::lstat(native.constData(), &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
            mode = status.st_mode & 07777;
        } else if (S_ISLNK(status.st_mode)) {
            // The link itself is replaced; a link to anything but a regular
            // file (or to nothing) is no settings file.
            struct stat target {};
            if (::stat(native.constData(), &target) == 0 && !S_ISREG(target.st_mode))
                Fail(path,
                     u"to dowiązanie do czegoś, co nie jest zwykłym plikiem (%1)"_s.arg(KindText(target.st_mode)));
        } else {
            Fail(path, KindText(status.st_mode));
        }
    } else if (errno != ENOENT) {
        // Only ENOENT means that the file is yet to be made. After another error it is unknown
        // what stands at the path, so nothing is written.
        FailWithErrno(path, u"nie można sprawdzić pliku"_s);
    }
    if (!QDir().mkpath(info.absolutePath()))
        Fail(path, u"nie można utworzyć folderu „%1”"_s.arg(info.absolutePath()));
    // A short temporary name: the store's own may be as long as a name can be.
    QByteArray temporary = QFile::encodeName(info.absolutePath() + u"/.trb-XXXXXX"_s);
    // mkstemp fills in the X's within the array itself and creates the file with a name not in
    // use. It lies in the store's own folder because rename cannot cross file systems.
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        FailWithErrno(path, u"nie można utworzyć pliku w folderze „%1”"_s.arg(info.absolutePath()));
    // Holds the first error; once it is set, the rename is skipped and the old store stays as it
    // was. The mode is set before the rename, so the store never appears under its name with the
    // temporary file's permissions.
    int error = 0;
    if (!WriteAll(descriptor, bytes) || ::fchmod(descriptor, mode) != 0)
        error = errno;
    // Closing is checked too, as some file systems report a failed write only then.
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), native.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        // unlink may have changed errno, and FailWithErrno reads the cause from there.
        errno = error;
        FailWithErrno(path, u"nie można zapisać nowej treści"_s);
    }
}

QString KeepStoreBackup(const QString& path, const QByteArray& bytes)
{
    const std::vector<std::pair<int, QString>> backups = BackupsOf(path);
    const auto failed = [&path](const QString& backup) {
        FailWithErrno(path, u"nie można zachować jego dotychczasowej treści w pliku „%1”"_s.arg(backup));
    };
    for (int i = backups.empty() ? 1 : backups.back().first + 1, tries = 0; tries < 100; ++i, ++tries) {
        const QString backup = BackupName(path, i);
        const QByteArray native = QFile::encodeName(backup);
        // O_EXCL makes the check and the creation one step, so a name taken since the folder was
        // listed, even by a dangling link, gives EEXIST and the next number is tried.
        const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            failed(backup);
        int error = WriteAll(descriptor, bytes) ? 0 : errno;
        if (::close(descriptor) != 0 && error == 0)
            error = errno;
        // A partly written copy is removed, so that it is not later counted as the newest backup.
        if (error != 0) {
            ::unlink(native.constData());
            errno = error;
            failed(backup);
        }
        // Old backups go only once the new one is complete, so a failed attempt costs none of
        // them.
        RemoveOldBackups(path);
        return backup;
    }
    Fail(path, u"nie można zachować jego dotychczasowej treści: każda nazwa kopii jest zajęta"_s);
}

StoreLock::StoreLock(const QString& path)
{
    // The directory is locked rather than a lock file beside the store: no
    // file is left behind, and none can stand there in its way.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        Fail(path, u"nie można utworzyć folderu „%1”"_s.arg(folder));
    // flock needs no write access to the descriptor. O_CLOEXEC keeps a program started from this
    // one from inheriting it and holding the lock on.
    m_descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0)
        FailWithErrno(path, u"nie można otworzyć folderu „%1”"_s.arg(folder));
    // Tries without blocking and sleeps 10 ms after each refusal: attempts 0 to 999 give 1000
    // sleeps, about 10 seconds, and attempt 1000 gives up. The lock belongs to this opening of the
    // folder, so a second StoreLock for the same folder within the same process waits as well, and
    // times out if the first is held by the waiting thread.
    for (int attempt = 0; ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0; ++attempt) {
        const int error = errno;
        // The descriptor is closed here because the destructor does not run for an object whose
        // constructor throws.
        if ((error != EWOULDBLOCK && error != EINTR) || attempt == 1000) {
            ::close(m_descriptor);
            if (attempt == 1000)
                Fail(path, u"inna kopia programu zapisuje ustawienia i nie skończyła w ciągu 10 sekund"_s);
            errno = error;
            FailWithErrno(path, u"nie można zablokować folderu ustawień"_s);
        }
        QThread::msleep(10);
    }
}

StoreLock::~StoreLock()
{
    ::close(m_descriptor);  // and with it the lock
}

#endif
