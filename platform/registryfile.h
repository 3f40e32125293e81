#pragma once
// The store in a settings file of QSettings' INI format, which QSettings
// parses and writes on a private copy, never on the file itself. It is the
// current user's store wherever there is no registry, and the store of tests
// on every platform.
//
// QSettings cannot keep such values as they are: it splits key names at "/"
// and "\" into groups, and its INI files lose the type of an integer. So a
// value name is never a QSettings key: each key of the store is a QSettings
// array under the group "2.0" (the root), each element holding the value's
// name as a text and its data as a typed text:
//
//   [2.0]
//   Kolory\1\name=Standardowe
//   Kolory\1\data=dword:00000000
//   Kolory\2\name=TekstPrzed
//   Kolory\2\data=dword:0000ffff
//   Kolory\size=2
//   Ulubione\1\name=Rynek Główny
//   Ulubione\1\data=dword:00000000
//   Ulubione\2\name="Plac/Targ = 1%"
//   Ulubione\2\data=dword:00000000
//   Ulubione\size=2
//
// - "size" is the number of values, and marks the key as existing even when
//   it is 0 (an empty key); elements past it are not read, and without it
//   (its line lost) every element there counts;
// - "data" is "dword:" and 1 to 8 hexadecimal digits for a 32-bit integer,
//   "sz:" and the text for a text, anything else a value of another type;
// - names compare without regard to case; when a hand-edited file holds one
//   name twice, the first element counts and the next write drops the rest;
//   an element without a name is dropped too;
// - a key name is found without regard to case.
//
// Every operation reads the file afresh and every change writes it back at
// once, so two stores on one file, or a store of a later run, see the same
// values. A change reads and writes under the store's lock and alters only
// the value it writes (platform/storefile.h says how the file is read and
// replaced). A file that cannot be read is an empty store and is never
// written over. A file that holds anything else than the keys above (another
// section, lines that are no element, bytes that are not UTF-8, comments) is
// read as far as it goes: bytes that are not UTF-8 as Windows-1250, and
// values of the store's shape under another section (cut off from the root
// by a stray section line) as the root's. Before a change is written, its
// bytes are kept in a backup beside it ("Tramrok.ini.bak", then
// "Tramrok.ini.bak.2", …; platform/storefile.h), and TakeNotice names it.

#include <QByteArray>
#include <functional>
#include <memory>

#include "platform/registry.h"

struct StoreContents;

class FileRegistry final : public Registry {
public:
    explicit FileRegistry(QString path);

    QString Location() const override { return m_path; }

    bool KeyExists(const QString& key) const override;
    void CreateKey(const QString& key) override;
    void DeleteKey(const QString& key) override;

    QStringList ValueNames(const QString& key) const override;
    ValueType TypeOf(const QString& key, const QString& name) const override;
    std::optional<std::uint32_t> ReadInteger(const QString& key, const QString& name) const override;
    void WriteInteger(const QString& key, const QString& name, std::uint32_t value) override;
    void WriteText(const QString& key, const QString& name, const QString& text) override;
    bool DeleteValue(const QString& key, const QString& name) override;
    void WriteIntegers(const QString& key, const std::vector<std::pair<QString, std::uint32_t>>& values) override;
    QString TakeNotice() override;

private:
    // Reads the whole store.
    StoreContents Read() const;
    // Under the store's lock, reads the store afresh, lets the change alter
    // it and writes it back when the change says it altered something.
    void Change(const std::function<bool(StoreContents&)>& change);
    void Write(const QString& key, const QString& name, const QString& data);

    QString m_path;  // the settings file
    // The file's bytes as last read, and what they hold: start-up reads the
    // file a dozen times, and parses it once.
    mutable QByteArray m_readBytes;
    mutable std::shared_ptr<const StoreContents> m_read;
    QString m_notice;  // what TakeNotice gives: the backup made by the last change that made one
};
