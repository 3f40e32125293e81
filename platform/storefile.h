#pragma once
// The file operations of the settings file, made so that nothing but the
// store's own file ever changes and nothing blocks:
// - only a regular file is read (a link is followed to one), never a FIFO,
//   a device, a directory or a socket, and never more than a settings file
//   can hold;
// - a write replaces the path itself by renaming a whole new file over it:
//   a link there is replaced, its target is never written; a path that is
//   not a regular file or a link to one, or that cannot be read, is refused;
// - every change runs under one lock of the store's directory, so that two
//   copies of the program read and write one after the other.
//
// Failures to write throw std::runtime_error with the store's Polish text,
// which names the file and says why.

#include <QByteArray>
#include <QString>

struct StoreFile {
    enum class State {
        Missing,   // nothing there yet: the store is empty
        Regular,   // read whole: bytes hold the file
        Unusable,  // not a regular file, unreadable or too large: read as empty, never written over
    };
    State state = State::Missing;
    QByteArray bytes;
    QString reason;  // why it is unusable, in Polish
};

// Reads the settings file without ever blocking.
StoreFile ReadStoreFile(const QString& path);

// Replaces the settings file with the bytes, atomically; the directory is made
// when it does not exist.
void ReplaceStoreFile(const QString& path, const QByteArray& bytes);

// Keeps the bytes in a new file beside the settings file, never over another
// one: "<file>.bak", then "<file>.bak.2", "<file>.bak.3", …, each numbered
// after the newest there is; gives its path. Of the backups so named, the
// newest kKeptStoreBackups are kept: older ones (regular files only, never a
// link or a folder of that name) are removed.
inline constexpr int kKeptStoreBackups = 10;
QString KeepStoreBackup(const QString& path, const QByteArray& bytes);

// The text of the failure to write the store at the path, and why.
QString StoreWriteError(const QString& path, const QString& reason);

// Why a file operation failed, in Polish, from its errno.
QString SystemErrorText(int error);

// Holds the store's lock for its lifetime; waits a few seconds for another
// copy of the program to finish, then throws.
class StoreLock {
public:
    explicit StoreLock(const QString& path);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_descriptor = -1;  // the store's directory, locked
};
