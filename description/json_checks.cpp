/*
 * Takes values out of parsed JSON, each check throwing at the first fault it meets. The caller
 * hands in the place as `at`, and Fail puts it in front of the message. Object, Array and Required
 * give back references into the caller's JSON, which has to outlive them, while Integer, Text and
 * Notes return values of their own. Text is where strings become Windows-1250 bytes, and Notes
 * ends there too.
 */
#include "description/json_checks.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "text/cp1250.h"

namespace checked {

[[noreturn]] void Fail(const std::string& at, const std::string& what)
{
    throw std::runtime_error(at + ": " + what);
}

std::string Quoted(const std::string& text)
{
    // A long value is shown by its start and its length, never whole.
    constexpr std::size_t kShown = 40;
    // The 20 spare bytes keep a text just over the limit whole: 60 bytes are shown in full, 61 are
    // cut.
    if (text.size() <= kShown + 20)
        return "\"" + text + "\"";
    // text[cut] is the first byte left out. With a two-byte character at bytes 39 and 40, the cut
    // moves back to 39 and drops the character whole.
    std::size_t cut = kShown;
    // Never in the middle of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + text.substr(0, cut) + "…\" (" + std::to_string(text.size()) + " bytes)";
}

std::string KindOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a true/false value";
    case Json::value_t::string: return "the string " + value.dump();
    case Json::value_t::number_float: return "the number " + value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the number " + value.dump();
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "something else";
    }
}

void RequireObject(const Json& value, const std::string& at)
{
    if (!value.is_object())
        Fail(at, "must be an object, not " + KindOf(value));
}

void CheckKeys(const Json& object, const std::string& at, std::initializer_list<const char*> keys)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; })) {
            std::string known;
            for (const char* key : keys)
                known += (known.empty() ? "" : ", ") + std::string(key);
            Fail(at, "unknown key " + Quoted(it.key()) + " (known keys: " + known + ")");
        }
}

const Json& Object(const Json& value, const std::string& at, std::initializer_list<const char*> keys)
{
    // The kind comes first, because CheckKeys asks each member for its key, which only an object's
    // members have.
    RequireObject(value, at);
    CheckKeys(value, at, keys);
    return value;
}

const Json& Array(const Json& value, const std::string& at, std::size_t capacity, const std::string& entries)
{
    if (!value.is_array())
        Fail(at, "must be an array, not " + KindOf(value));
    if (value.size() > capacity)
        Fail(at, std::to_string(value.size()) + " " + entries + "; at most " + std::to_string(capacity) + " fit");
    return value;
}

const Json& Required(const Json& object, const char* key, const std::string& at)
{
    // The library's const operator[] does not check for a missing key, so this test must come
    // before it. A key whose value is null counts as present.
    if (!object.contains(key))
        Fail(at, "the key " + Quoted(key) + " is missing");
    return object[key];
}

std::int64_t Integer(const Json& value, const std::string& at, std::int64_t low, std::int64_t high)
{
    // True for signed and unsigned integers alike; 5.0 is a float and is refused.
    if (!value.is_number_integer())
        Fail(at, "must be a whole number, not " + KindOf(value));
    // An unsigned value above the int64 range would turn negative in the conversion below:
    // 18446744073709551615 would be read as -1. The cast of `high` needs it to be 0 or more.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        Fail(at, value.dump() + " is out of range " + std::to_string(low) + " to " + std::to_string(high));
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high)
        Fail(at, value.dump() + " is out of range " + std::to_string(low) + " to " + std::to_string(high));
    return number;
}

std::int32_t Identifier(const Json& value, const std::string& at)
{
    return static_cast<std::int32_t>(Integer(value, at, 1, std::numeric_limits<std::int32_t>::max()));
}

std::string Text(const Json& value, const std::string& at, std::size_t width)
{
    if (!value.is_string())
        Fail(at, "must be a string, not " + KindOf(value));
    const std::string& utf8 = value.get_ref<const std::string&>();
    if (utf8.find('\0') != std::string::npos)
        Fail(at, "contains a NUL character, which would end the text in the file");
    std::string bytes = ToCp1250Strict(utf8, at);
    // The width is counted after the conversion, at one byte a character: "Łódź" is 7 bytes in
    // UTF-8 but 4 here. A text of exactly `width` bytes passes.
    if (bytes.size() > width)
        Fail(at, "is " + std::to_string(bytes.size()) + " characters long; its field holds " + std::to_string(width));
    return bytes;
}

std::string Notes(const Json& value, const std::string& at, std::size_t width)
{
    if (!value.is_array())
        return Text(value, at, width);
    std::string joined;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            Fail(at + "[" + std::to_string(i) + "]", "must be a string, not " + KindOf(value[i]));
        // The line breaks count towards the width: two lines of 10 characters take 22 bytes. An
        // empty list gives an empty text.
        joined += (i ? "\r\n" : "") + value[i].get<std::string>();
    }
    // Text checks the joined lines as one string, so a character it refuses is reported at the
    // place of the whole list, not of its line.
    return Text(Json(joined), at, width);
}

}  // namespace checked
