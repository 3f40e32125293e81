/*
 * Reads, replaces and backs up the settings file, once through Qt's file classes for Windows and
 * once through POSIX calls for the rest. Reading reports trouble through the returned state, while
 * the writing functions throw through Fail. None of these functions takes StoreLock itself, so a
 * caller that reads, changes and writes back has to hold one around the whole sequence.
 */
#include "platform/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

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

// Being noreturn, it can end a function that returns a value, as at the bottom of KeepStoreBackup.
[[noreturn]] void Fail(const QString& path)
{
    throw std::runtime_error(StoreWriteError(path).toStdString());
}

#ifndef _WIN32
// Writes all the bytes to the descriptor and makes them durable.
bool WriteAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    // One write may take only part of the bytes: if 60 of 100 are taken, the next call starts at
    // offset 60 with 40 left. An empty array skips the loop and is only synced.
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since a write that makes no progress would keep the loop
        // running forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(descriptor) == 0;
}
#endif

}  // namespace

QString StoreWriteError(const QString& path)
{
    return u"Nie można zapisać ustawień w pliku „%1”."_s.arg(QDir::toNativeSeparators(path));
}

#ifdef _WIN32

StoreFile ReadStoreFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile() || info.size() > kMaxStoreBytes)
        return {StoreFile::State::Unusable, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StoreFile::State::Unusable, {}};
    // Asking for one byte more than the limit shows whether the file has grown past it since its
    // size was checked.
    QByteArray bytes = file.read(kMaxStoreBytes + 1);
    if (bytes.size() > kMaxStoreBytes || file.error() != QFileDevice::NoError)
        return {StoreFile::State::Unusable, {}};
    return {StoreFile::State::Regular, bytes};
}

void ReplaceStoreFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // exists() and isFile() follow links, so a link needs a test of its own; one that points to
    // nothing would otherwise pass as a missing file.
    if ((info.exists() && !info.isFile()) || info.isSymLink() || !QDir().mkpath(info.absolutePath()))
        Fail(path);
    QSaveFile file(path);
    // Until commit() succeeds the bytes are only in a temporary file, so a failure before it
    // leaves the old settings in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(path);
}

QString KeepStoreBackup(const QString& path, const QByteArray& bytes)
{
    for (int i = 1; i <= 100; ++i) {
        const QString backup = i == 1 ? path + u".bak"_s : u"%1.bak.%2"_s.arg(path).arg(i);
        QFile file(backup);
        if (file.exists())
            continue;
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            file.remove();
            Fail(path);
        }
        return backup;
    }
    Fail(path);
}

StoreLock::StoreLock(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        Fail(path);
}

StoreLock::~StoreLock() = default;

#else

StoreFile ReadStoreFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    // Looked at before it is opened: opening a FIFO blocks, opening a device
    // may do something.
    if (::stat(native.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? StoreFile{} : StoreFile{StoreFile::State::Unusable, {}};
    // stat() follows links, so a link to a regular file passes here.
    if (!S_ISREG(status.st_mode) || status.st_size > kMaxStoreBytes)
        return {StoreFile::State::Unusable, {}};
    // Non-blocking, and looked at again once open, in case the path changed
    // in between.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return {StoreFile::State::Unusable, {}};
    // Stays Unusable until the loop reaches the end of the file, so a read error or an oversized
    // file never hands out part of the content.
    StoreFile file{StoreFile::State::Unusable, {}};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The size is checked again before each append, because the file can grow after stat()
            // has measured it.
            if (n < 0 || bytes.size() + n > kMaxStoreBytes)
                break;
            if (n == 0) {
                file = {StoreFile::State::Regular, bytes};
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
    // A new file, or one that replaces a link, is readable and writable by its owner alone; an
    // existing regular file passes on its own permission bits below.
    mode_t mode = 0600;
    struct stat status {};
    // lstat() looks at the path itself, so that a link is seen as a link and not as its target.
    if (::lstat(native.constData(), &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            mode = status.st_mode & 07777;
        } else if (S_ISLNK(status.st_mode)) {
            // The link itself is replaced; a link to anything but a regular
            // file (or to nothing) is no settings file.
            struct stat target {};
            if (::stat(native.constData(), &target) == 0 && !S_ISREG(target.st_mode))
                Fail(path);
        } else {
            Fail(path);
        }
    } else if (errno != ENOENT) {
        // Only a missing file may go on to be created; when the path can't be examined for another
        // reason, nothing is written.
        Fail(path);
    }
    if (!QDir().mkpath(info.absolutePath()))
        Fail(path);
    // The temporary file stands in the same directory because rename() can't cross file systems.
    // For "/a/conf" the template is "/a/.conf.XXXXXX", and mkstemp() overwrites the X's in this
    // buffer with the name it chose.
    QByteArray temporary = QFile::encodeName(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        Fail(path);
    const bool written = WriteAll(descriptor, bytes) && ::fchmod(descriptor, mode) == 0;
    // close() comes first so that the descriptor is released even after a failed write; rename()
    // runs only when everything before it succeeded.
    if (::close(descriptor) != 0 || !written || ::rename(temporary.constData(), native.constData()) != 0) {
        ::unlink(temporary.constData());
        Fail(path);
    }
}

QString KeepStoreBackup(const QString& path, const QByteArray& bytes)
{
    for (int i = 1; i <= 100; ++i) {
        const QString backup = i == 1 ? path + u".bak"_s : u"%1.bak.%2"_s.arg(path).arg(i);
        const QByteArray native = QFile::encodeName(backup);
        // O_EXCL makes the test for an existing file and the creation one step, so a name taken by
        // anyone else gives EEXIST and the next number is tried.
        const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            Fail(path);
        const bool written = WriteAll(descriptor, bytes);
        if (::close(descriptor) != 0 || !written) {
            ::unlink(native.constData());
            Fail(path);
        }
        return backup;
    }
    // Reached when all 100 names, from ".bak" to ".bak.100", are taken.
    Fail(path);
}

StoreLock::StoreLock(const QString& path)
{
    // The directory is locked rather than a lock file beside the store: no
    // file is left behind, and none can stand there in its way.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        Fail(path);
    m_descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0)
        Fail(path);
    for (int attempt = 0; ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0; ++attempt) {
        // Polling gives up after 1000 pauses of 10 ms, about ten seconds; errors other than a held
        // lock or an interrupted call end it at once. The descriptor is closed by hand because the
        // destructor doesn't run when the constructor throws.
        if ((errno != EWOULDBLOCK && errno != EINTR) || attempt == 1000) {
            ::close(m_descriptor);
            Fail(path);
        }
        QThread::msleep(10);
    }
}

StoreLock::~StoreLock()
{
    ::close(m_descriptor);  // and with it the lock
}

#endif
