/*
 * Converts text between UTF-8 and Windows-1250 through Qt's codec. One way of writing is strict
 * and throws at a character without a form, the other is lenient, puts a substitute in its place
 * and lists it. Both rest on Encode, which reports failure through a flag. The conversions do not
 * check that the codec exists, so RequireWindows1250 has to run before them.
 */
#include "tools/cp1250.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kCodec = "windows-1250";

QByteArray Encode(const QString& text, bool& failed)
{
    // A new encoder for each call, so that hasError speaks of this text alone.
    QStringEncoder encoder(kCodec);
    QByteArray bytes = encoder(text);
    failed = encoder.hasError();
    return bytes;
}

}  // namespace

std::string CodePoint(char32_t c)
{
    // Room enough for "U+", the eight hex digits an unsigned can need and the final null. Four
    // digits are only the minimum: U+0416, but U+1F600.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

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
            // Going by code points and not by QChar keeps a surrogate pair together as one
            // character.
            const QString one = QString::fromUcs4(&c, 1);
            bool bad = false;
            Encode(one, bad);
            if (bad)
                throw std::runtime_error(place + ": the character \"" + one.toStdString() + "\" (" + CodePoint(c) +
                                         ") has no Windows-1250 form");
        }
        // Reached only when the text fails as a whole although each character passes alone.
        throw std::runtime_error(place + ": the text has no Windows-1250 form");
    }
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string Utf8FromCharacter(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

std::string Utf8FromWindows1250(std::string_view bytes)
{
    QStringDecoder decoder(kCodec);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

namespace {

bool Encodable(const QString& text, QByteArray& bytes)
{
    bool failed = false;
    // The bytes are overwritten even on failure, so they count only when this returns true.
    bytes = Encode(text, failed);
    return !failed;
}

// The form of one character that Windows-1250 lacks: the character decomposed
// (canonically, then by compatibility) without its combining marks, where
// that is not empty and can be written.
QString Substitute(const QString& one)
{
    for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_KD}) {
        QString base;
        for (const QChar c : one.normalized(form))
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
                c.category() != QChar::Mark_Enclosing)
                base += c;
        QByteArray ignored;
        // A form equal to the character itself is passed over, as the caller has already failed to
        // encode it. "ﬁ" has no canonical decomposition, so the first round leaves it as it is and
        // the second gives "fi".
        if (!base.isEmpty() && base != one && Encodable(base, ignored))
            return base;
    }
    return u"?"_s;
}

}  // namespace

Windows1250Approximation Windows1250Approximate(std::string_view utf8)
{
    Windows1250Approximation result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QByteArray bytes;
        // Tested before encoding, because the codec has bytes for control characters and would let
        // a tab or line end through.
        if (c < 0x20 || c == 0x7F) {
            result.bytes += ' ';
            result.substitutes.push_back({c, " "});
        } else if (c != 0xFFFD && Encodable(one, bytes)) {
            result.bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } else {
            const QString replacement = c == 0xFFFD ? u"?"_s : Substitute(one);
            // Replaces whatever the failed attempt left in bytes. The result needs no check: the
            // replacement is "?" or a form that Substitute has already encoded.
            Encodable(replacement, bytes);
            result.bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            result.substitutes.push_back({c, replacement.toStdString()});
        }
    }
    return result;
}
