#pragma once
// The program's own per-user store: keys under the root
// "\Software\Vostan\Tramrok\2.0\" of the current user, each key holding named
// values. On Windows it is the registry itself (HKEY_CURRENT_USER); elsewhere
// it is the per-user settings file that Qt chooses for the organisation
// "Vostan" and the application "Tramrok" (layout in platform/registryfile.h).
//
// What holds on every platform, as in the registry:
// - a value is a 32-bit integer (REG_DWORD), a text (REG_SZ) or of some
//   other type; reading an integer from a missing value or from a value of
//   another type fails;
// - value names are unique within a key without regard to case: writing
//   "RYNEK" where "Rynek" is overwrites that value, which keeps its first
//   spelling, and either spelling finds or deletes it;
// - a value name is kept exactly as given, whatever characters it holds
//   ("/", "\", "=", "%", spaces, Polish letters);
// - key names are plain names below the root (no separators).
//
// Reading never fails: a store that cannot be read reads as empty, and the
// callers fall back to their built-in values. Reading writes nothing. A write
// that does not reach the store throws std::runtime_error with a Polish text,
// which the application's error report shows.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Registry {
public:
    enum class ValueType { Missing, Integer, Text, Other };

    // The current user's store of the program.
    static std::unique_ptr<Registry> ForCurrentUser();
    // A store kept in the given settings file, whatever the platform; tests
    // use one of their own.
    static std::unique_ptr<Registry> InFile(const QString& path);

    virtual ~Registry() = default;

    // Where the store lives: a file path, or the registry key of the root.
    virtual QString Location() const = 0;

    virtual bool KeyExists(const QString& key) const = 0;
    // Opens the key, creating it (empty) when it does not exist.
    virtual void CreateKey(const QString& key) = 0;
    // Removes the key with all its values; nothing when it does not exist.
    virtual void DeleteKey(const QString& key) = 0;

    // The names of all values of the key, in no particular order; none when
    // the key does not exist.
    virtual QStringList ValueNames(const QString& key) const = 0;
    virtual ValueType TypeOf(const QString& key, const QString& name) const = 0;
    // The value as a 32-bit integer; nothing when it is missing or of another type.
    virtual std::optional<std::uint32_t> ReadInteger(const QString& key, const QString& name) const = 0;
    // Writes a 32-bit integer value, creating the key when needed.
    virtual void WriteInteger(const QString& key, const QString& name, std::uint32_t value) = 0;
    // Writes a text value, creating the key when needed.
    virtual void WriteText(const QString& key, const QString& name, const QString& text) = 0;
    // Deletes the value; false when there was none.
    virtual bool DeleteValue(const QString& key, const QString& name) = 0;
    // Writes 32-bit integer values as one change, creating the key when
    // needed: another copy of the program reads all of them or none. (The
    // registry writes them one by one.)
    virtual void WriteIntegers(const QString& key, const std::vector<std::pair<QString, std::uint32_t>>& values);

    // What the user should be told of the changes since the last call, once,
    // beyond the values they wrote: the backup that a change kept of a store
    // that held what the program cannot understand. Empty when nothing.
    virtual QString TakeNotice() { return {}; }

protected:
    Registry() = default;
    Registry(const Registry&) = default;
    Registry& operator=(const Registry&) = default;
};
