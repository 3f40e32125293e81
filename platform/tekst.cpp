#include "platform/tekst.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodecName = "windows-1250";
}

bool Cp1250Available()
{
    return QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid();
}

QString FromCp1250(std::string_view bytes)
{
    QStringDecoder decoder(kCodecName);
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp1250(const QString& text)
{
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Default);
    const QByteArray bytes = encoder(text);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray RawBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
