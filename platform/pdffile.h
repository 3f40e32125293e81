#pragma once
// A new PDF file written through a descriptor of its own: made new (never
// through a file or a link that is there), every write checked, the first
// failure kept with its reason, the bytes made durable at the end. QPainter
// and QPdfWriter report success even when the disk is full; this device is
// what says whether the file is whole.

#include <QIODevice>
#include <QString>

class PdfFile : public QIODevice {
public:
    PdfFile() = default;
    ~PdfFile() override;
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Makes the file, which must not exist yet; false with Error() when it cannot.
    bool Create(const QString& path);
    // Makes the written bytes durable and closes the file; false with
    // Error() when any write failed.
    bool Finish();
    // Removes the file, made by this device.
    void Remove();
    // The first failure's errno; 0 while all is well.
    int Error() const { return m_error; }
    QString Path() const { return m_path; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    QString m_path;         // the file made
    int m_descriptor = -1;  // open while the job runs
    int m_error = 0;
};

// "Nie udało się zapisać pliku PDF w folderze „…”: brak miejsca na dysku." and
// the like: why a PDF file could not be written, as a sentence for the user.
// An `error` of 0 gives the sentence without a reason.
QString PdfWriteFailure(const QString& directory, int error);

// Why a write failed, in the user's words: "brak miejsca na dysku",
// "brak prawa zapisu", "dysk jest tylko do odczytu" or the system's own.
QString WriteFailureReason(int error);
