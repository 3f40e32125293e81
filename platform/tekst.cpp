#include "platform/tekst.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <optional>

namespace {
constexpr const char* kCodecName = "windows-1250";

// The character of every byte, each decoded once by the codec; none when the
// codec is missing or gives any byte other than one UTF-16 unit. Windows-1250
// is a single-byte code page, so a text decodes byte by byte to what the codec
// gives for the whole text, without opening a converter for every text.
using ByteTable = std::array<char16_t, 256>;

std::optional<ByteTable> MakeByteTable()
{
    QStringDecoder decoder(kCodecName);
    if (!decoder.isValid())
        return std::nullopt;
    ByteTable table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char byte = static_cast<char>(b);
        const QString decoded = decoder(QByteArrayView(&byte, 1));
        if (decoded.size() != 1 || decoder.hasError())
            return std::nullopt;
        table[b] = decoded.at(0).unicode();
    }
    return table;
}

const std::optional<ByteTable>& Cp1250Table()
{
    static const std::optional<ByteTable> table = MakeByteTable();
    return table;
}

}  // namespace

bool Cp1250Available()
{
    return QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid();
}

QString FromCp1250(std::string_view bytes)
{
    const std::optional<ByteTable>& table = Cp1250Table();
    if (!table) {
        QStringDecoder decoder(kCodecName);
        return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar((*table)[static_cast<unsigned char>(c)]);
    return text;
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
