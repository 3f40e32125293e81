#include "text/cp1250.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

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

const std::optional<ByteTable>& ByteTableOnce()
{
    static const std::optional<ByteTable> table = MakeByteTable();
    return table;
}

// The byte of every character of the Basic Multilingual Plane that one byte
// decodes to, the byte table read backwards; -1 for every other character
// (and for all of them without the table). A text of such characters encodes
// character by character to these bytes, without a converter for each.
using CharacterTable = std::vector<std::int16_t>;

CharacterTable MakeCharacterTable()
{
    CharacterTable bytes(0x10000, -1);
    const std::optional<ByteTable>& table = ByteTableOnce();
    if (!table)
        return bytes;
    std::vector<int> decodedTo(0x10000);
    for (std::size_t b = 0; b < table->size(); ++b) {
        const char16_t c = (*table)[b];
        bytes[c] = static_cast<std::int16_t>(b);
        ++decodedTo[c];
    }
    // A character that two bytes decode to is left to the codec.
    for (std::size_t c = 0; c < decodedTo.size(); ++c)
        if (decodedTo[c] > 1)
            bytes[c] = -1;
    return bytes;
}

const CharacterTable& CharacterTableOnce()
{
    static const CharacterTable table = MakeCharacterTable();
    return table;
}

// The text in Windows-1250; false in `written` when some character has no form there.
QByteArray Encode(const QString& text, bool& written)
{
    QStringEncoder encoder(kCodecName);
    QByteArray bytes = encoder(text);
    written = !encoder.hasError();
    return bytes;
}

std::string Bytes(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Letters that Unicode does not decompose although they are a plain letter
// with a stroke or without a dot: their base letter.
constexpr std::array<std::pair<char16_t, char16_t>, 13> kUndecomposedLetters = {{
    {u'\u0131', u'i'},  // ı dotless i
    {u'\u0237', u'j'},  // ȷ dotless j
    {u'\u00D8', u'O'},  // Ø
    {u'\u00F8', u'o'},  // ø
    {u'\u0126', u'H'},  // Ħ
    {u'\u0127', u'h'},  // ħ
    {u'\u0166', u'T'},  // Ŧ
    {u'\u0167', u't'},  // ŧ
    {u'\u0180', u'b'},  // ƀ
    {u'\u01E4', u'G'},  // Ǥ
    {u'\u01E5', u'g'},  // ǥ
    {u'\u0197', u'I'},  // Ɨ
    {u'\u0268', u'i'},  // ɨ
}};

// The form of one character that Windows-1250 lacks: its base letter where
// Unicode gives none, else the character decomposed (canonically, then by
// compatibility) without its combining marks, where that is not empty and
// can be written.
QString Substitute(const QString& one)
{
    if (one.size() == 1)
        for (const auto& [letter, base] : kUndecomposedLetters)
            if (one.at(0).unicode() == letter)
                return QString(QChar(base));
    for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_KD}) {
        QString base;
        for (const QChar c : one.normalized(form))
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
                c.category() != QChar::Mark_Enclosing)
                base += c;
        bool written = false;
        if (!base.isEmpty() && base != one && (Encode(base, written), written))
            return base;
    }
    return u"?"_s;
}

}  // namespace

bool Cp1250Available()
{
    return QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid();
}

void RequireCp1250()
{
    if (!Cp1250Available())
        throw std::runtime_error("Qt has no windows-1250 codec here (is ICU support missing?)");
}

std::string ToCp1250Strict(std::string_view utf8, const std::string& place)
{
    // Plain ASCII is the same bytes in Windows-1250.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // A text of characters that one byte decodes to is those bytes, without a
    // converter for each text; any other goes to the codec, which names the fault.
    const CharacterTable& characterBytes = CharacterTableOnce();
    std::string direct;
    direct.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const std::int16_t byte = characterBytes[c.unicode()];
        if (c.unicode() == 0xFFFD || byte < 0)
            break;
        direct += static_cast<char>(byte);
    }
    if (direct.size() == static_cast<std::size_t>(text.size()))
        return direct;
    bool written = false;
    const QByteArray bytes = Encode(text, written);
    if (written)
        return Bytes(bytes);
    // Find the culprit one character at a time, to name it.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        Encode(one, written);
        if (!written)
            throw std::runtime_error(place + ": the character \"" + one.toStdString() + "\" (" + CodePoint(c) +
                                     ") has no Windows-1250 form");
    }
    throw std::runtime_error(place + ": the text has no Windows-1250 form");
}

Cp1250Approximation ToCp1250Lenient(std::string_view utf8)
{
    Cp1250Approximation result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    const CharacterTable& characterBytes = CharacterTableOnce();
    result.bytes.reserve(utf8.size());
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) {
            result.bytes += ' ';
            result.substitutes.push_back({c, " "});
            continue;
        }
        if (c != 0xFFFD && c < characterBytes.size() && characterBytes[c] >= 0) {
            result.bytes += static_cast<char>(characterBytes[c]);
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        bool written = false;
        QByteArray bytes;
        if (c != 0xFFFD)
            bytes = Encode(one, written);
        if (!written) {
            const QString replacement = c == 0xFFFD ? u"?"_s : Substitute(one);
            bytes = Encode(replacement, written);
            result.substitutes.push_back({c, replacement.toStdString()});
        }
        result.bytes += Bytes(bytes);
    }
    return result;
}

QString FromCp1250(std::string_view bytes)
{
    const std::optional<ByteTable>& table = ByteTableOnce();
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

std::string Utf8FromCp1250(std::string_view bytes)
{
    // Plain ASCII is the same bytes in UTF-8.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    return FromCp1250(bytes).toStdString();
}

QByteArray RawBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string CodePoint(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string Utf8FromCharacter(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}
