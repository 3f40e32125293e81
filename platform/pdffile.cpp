/*
 * Writes a new file through a raw descriptor and remembers the first errno met in creating,
 * writing or closing it. Create opens the device, writeData takes the bytes, and Finish or Remove
 * ends the job. After a failed write, later writes and Finish fail too.
 */
#include "platform/pdffile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

QString WriteFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return u"brak miejsca na dysku"_s;
    case EACCES:
    case EPERM: return u"brak prawa zapisu"_s;
    case EROFS: return u"dysk jest tylko do odczytu"_s;
    default: return u"błąd zapisu (%1)"_s.arg(QString::fromStdString(std::generic_category().message(error)));
    }
}

PdfFile::~PdfFile()
{
    Finish();
}

bool PdfFile::Create(const QString& path)
{
    // With O_EXCL a name that exists fails with EEXIST, which Printer::BeginDoc answers by trying
    // another name.
    const QByteArray native = QFile::encodeName(path);
#ifdef _WIN32
    m_descriptor = ::_open(native.constData(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, 0644);
#else
    m_descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
    if (m_descriptor < 0) {
        m_error = errno;
        return false;
    }
    // Set only once the file is made, so Remove never deletes a file that was there before.
    m_path = path;
    return open(QIODevice::WriteOnly);
}

bool PdfFile::Finish()
{
    close();
    if (m_descriptor < 0)
        return m_error == 0;
#ifdef _WIN32
    const bool closed = ::_close(m_descriptor) == 0;
#else
    // Data that write() accepted may still fail on its way to the disk, and fsync is where that
    // shows.
    const bool synced = ::fsync(m_descriptor) == 0;
    if (!synced && m_error == 0)
        m_error = errno;
    const bool closed = ::close(m_descriptor) == 0;
#endif
    if (!closed && m_error == 0)
        m_error = errno;
    m_descriptor = -1;
    return m_error == 0;
}

void PdfFile::Remove()
{
    Finish();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

qint64 PdfFile::writeData(const char* data, qint64 length)
{
    if (m_error != 0)
        return -1;
    qint64 done = 0;
    // A write may take only part: with 300 of 1000 bytes done, the next turn offers the 700 from
    // byte 300.
    while (done < length) {
#ifdef _WIN32
        const auto n = ::_write(m_descriptor, data + done, static_cast<unsigned>(length - done));
#else
        const auto n = ::write(m_descriptor, data + done, static_cast<size_t>(length - done));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so it counts as a full disk.
            m_error = n < 0 ? errno : ENOSPC;
            return -1;
        }
        done += n;
    }
    return done;
}

QString PdfWriteFailure(const QString& directory, int error)
{
    const QString where = QDir::toNativeSeparators(directory);
    if (error == 0)
        return u"Nie udało się zapisać pliku PDF w folderze „%1”."_s.arg(where);
    return u"Nie udało się zapisać pliku PDF w folderze „%1”: %2."_s.arg(where, WriteFailureReason(error));
}
