/*
 * Reads and writes the store's values through the Win32 registry calls, keeping no handle or
 * cached data between calls, so changes made elsewhere show up at the next read. Reads go through
 * Open, and a key or value that cannot be reached comes back as missing, empty or no value. Writes
 * go through OpenForWriting, which creates the key first, and a failure there or in Check throws
 * std::runtime_error. KeyHandle closes the key on every way out, including a throw.
 */
#include "platform/registrywin.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kRoot = u"Software\\Vostan\\Tramrok\\2.0"_s;

using KeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)>;

// With key "Kolory" this gives Software\Vostan\Tramrok\2.0\Kolory, relative to HKEY_CURRENT_USER.
std::wstring PathOf(const QString& key)
{
    return (kRoot + u'\\' + key).toStdWString();
}

// An existing key opened with the given access; null when it cannot be opened.
KeyHandle Open(const QString& key, REGSAM access = KEY_READ)
{
    HKEY handle = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, PathOf(key).c_str(), 0, access, &handle);
    return KeyHandle(result == ERROR_SUCCESS ? handle : nullptr, &RegCloseKey);
}

// The key opened for reading and writing, created when it does not exist.
KeyHandle OpenForWriting(const QString& key)
{
    HKEY created = nullptr;
    const LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, PathOf(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_READ | KEY_WRITE, nullptr, &created, nullptr);
    KeyHandle handle(result == ERROR_SUCCESS ? created : nullptr, &RegCloseKey);
    if (!handle)
        throw std::runtime_error(u"Nie można otworzyć klucza „%1” w rejestrze."_s.arg(key).toUtf8().toStdString());
    return handle;
}

void Check(LONG result, const QString& name)
{
    if (result != ERROR_SUCCESS)
        throw std::runtime_error(u"Nie można zapisać wartości „%1” w rejestrze."_s.arg(name).toUtf8().toStdString());
}

}  // namespace

QString WindowsRegistry::Location() const
{
    return u"HKEY_CURRENT_USER\\"_s + kRoot;
}

// A key that exists but refuses read access counts as absent too, since Open gives null for any
// failure.
bool WindowsRegistry::KeyExists(const QString& key) const
{
    return static_cast<bool>(Open(key));
}

void WindowsRegistry::CreateKey(const QString& key)
{
    // The returned handle is a temporary, closed at once; the key stays, and an existing one keeps
    // its values.
    OpenForWriting(key);
}

void WindowsRegistry::DeleteKey(const QString& key)
{
    // Removes the key with its values and any subkeys; a key that is already gone counts as
    // deleted.
    const LONG result = RegDeleteTreeW(HKEY_CURRENT_USER, PathOf(key).c_str());
    if (result != ERROR_FILE_NOT_FOUND)
        Check(result, key);
}

QStringList WindowsRegistry::ValueNames(const QString& key) const
{
    QStringList names;
    const KeyHandle handle = Open(key);
    if (!handle)
        return names;
    DWORD count = 0;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(handle.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    // The longest length leaves out the terminating null, which RegEnumValueW needs room for: a
    // longest name of 10 characters takes 11.
    std::vector<wchar_t> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i) {
        // Set anew on each pass, because the call replaces the buffer's size with the length of
        // the name it copied.
        DWORD length = static_cast<DWORD>(buffer.size());
        if (RegEnumValueW(handle.get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            names.append(QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length)));
    }
    return names;
}

Registry::ValueType WindowsRegistry::TypeOf(const QString& key, const QString& name) const
{
    const KeyHandle handle = Open(key);
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer the query returns just the type and the size.
    if (!handle ||
        RegQueryValueExW(handle.get(), name.toStdWString().c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return ValueType::Missing;
    if (type == REG_DWORD && size == sizeof(DWORD))
        return ValueType::Integer;
    if (type == REG_SZ)
        return ValueType::Text;
    return ValueType::Other;
}

std::optional<std::uint32_t> WindowsRegistry::ReadInteger(const QString& key, const QString& name) const
{
    const KeyHandle handle = Open(key);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // Data longer than four bytes makes the query itself fail; shorter data succeeds and is turned
    // away by the size check below.
    if (!handle || RegQueryValueExW(handle.get(), name.toStdWString().c_str(), nullptr, &type,
                                    reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void WindowsRegistry::WriteInteger(const QString& key, const QString& name, std::uint32_t value)
{
    const KeyHandle handle = OpenForWriting(key);
    const DWORD data = value;
    Check(RegSetValueExW(handle.get(), name.toStdWString().c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                         sizeof data),
          name);
}

void WindowsRegistry::WriteText(const QString& key, const QString& name, const QString& text)
{
    const KeyHandle handle = OpenForWriting(key);
    const std::wstring data = text.toStdWString();
    // The size is in bytes and counts the terminating null: "Rynek" is (5 + 1) * 2 = 12 bytes.
    Check(RegSetValueExW(handle.get(), name.toStdWString().c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
          name);
}

bool WindowsRegistry::DeleteValue(const QString& key, const QString& name)
{
    // Open, unlike OpenForWriting, does not create a missing key, so deleting from one returns
    // false and leaves no empty key behind.
    const KeyHandle handle = Open(key, KEY_SET_VALUE);
    return handle && RegDeleteValueW(handle.get(), name.toStdWString().c_str()) == ERROR_SUCCESS;
}
