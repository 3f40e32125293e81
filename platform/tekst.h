#pragma once
// The one boundary between the timetable's Windows-1250 bytes and Qt's text.
// The core keeps every text as the bytes of its file; the windows convert here
// and nowhere else, through Qt's ICU-backed codec.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// Whether the Windows-1250 codec is there; the program cannot show its data without it.
bool Cp1250Available();

QString FromCp1250(std::string_view bytes);
// A text the codec cannot write (a character outside Windows-1250) comes back
// with '?' in its place.
std::string ToCp1250(const QString& text);

// The raw bytes kept by a list item that stands for a record, so that a lookup
// by name never depends on a round trip through QString.
QByteArray RawBytes(std::string_view bytes);
inline std::string_view ViewOf(const QByteArray& raw)
{
    return {raw.constData(), static_cast<std::size_t>(raw.size())};
}
