#pragma once
// The values of a description, each taken with a check of its kind and range
// that names its place in the error, as in `stops[4] (stop 5) name: ...`.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace checked {

using Json = nlohmann::ordered_json;

// Throws std::runtime_error "<at>: <what>".
[[noreturn]] void Fail(const std::string& at, const std::string& what);

std::string Quoted(const std::string& text);
// What a value is, for messages: "the string \"12\"", "an array", "null".
std::string KindOf(const Json& value);

void RequireObject(const Json& value, const std::string& at);
// Refuses keys other than the given ones: a misspelt key is a fault, not a default.
void CheckKeys(const Json& object, const std::string& at, std::initializer_list<const char*> keys);
const Json& Object(const Json& value, const std::string& at, std::initializer_list<const char*> keys);
// An array of at most `capacity` members; `entries` names them in the message.
const Json& Array(const Json& value, const std::string& at, std::size_t capacity, const std::string& entries);
const Json& Required(const Json& object, const char* key, const std::string& at);

std::int64_t Integer(const Json& value, const std::string& at, std::int64_t low, std::int64_t high);
// A stop or line number: 1 and up.
std::int32_t Identifier(const Json& value, const std::string& at);

// A text as Windows-1250 bytes that fit a field of `width` bytes.
std::string Text(const Json& value, const std::string& at, std::size_t width);
// Notes: one string taken as it is, or a list of lines joined by CR LF.
std::string Notes(const Json& value, const std::string& at, std::size_t width);

}  // namespace checked
