#include "tools/cp1250.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* kCodec = "windows-1250";

QByteArray Encode(const QString& text, bool& failed)
{
    QStringEncoder encoder(kCodec);
    QByteArray bytes = encoder(text);
    failed = encoder.hasError();
    return bytes;
}

std::string CodePoint(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

void RequireWindows1250()
{
    if (!QStringEncoder(kCodec).isValid() || !QStringDecoder(kCodec).isValid())
        throw std::runtime_error("Qt has no windows-1250 codec here (is ICU support missing?)");
}

std::string Windows1250FromUtf8(std::string_view utf8, const std::string& place)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    bool failed = false;
    const QByteArray bytes = Encode(text, failed);
    if (failed) {
        // Find the culprit one character at a time, to name it.
        for (const char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            bool bad = false;
            Encode(one, bad);
            if (bad)
                throw std::runtime_error(place + ": the character \"" + one.toStdString() + "\" (" + CodePoint(c) +
                                         ") has no Windows-1250 form");
        }
        throw std::runtime_error(place + ": the text has no Windows-1250 form");
    }
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string Utf8FromWindows1250(std::string_view bytes)
{
    QStringDecoder decoder(kCodec);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}
