#include "platform/registryfile.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/storefile.h"

using namespace Qt::StringLiterals;

struct StoreValue {
    QString name;
    QString data;  // typed text: "dword:0000ffff", "sz:…"
};

struct StoreKey {
    QString name;  // as the file spells it
    std::vector<StoreValue> values;

    // The value of that name set to `data` (its first spelling stays), or added.
    void Set(const QString& valueName, const QString& data);
};

struct StoreContents {
    std::vector<StoreKey> keys;
    // Whether the file holds nothing but these keys, so that writing them
    // back loses nothing of it.
    bool understood = true;
    // Whether the file could be read at all, and why not.
    bool readable = true;
    QString unreadable;

    StoreKey* Find(const QString& key);
    // The key, added at the end when it is not there.
    StoreKey& FindOrAdd(const QString& key);
};

namespace {

const QString kRoot = u"2.0"_s;
const QString kName = u"name"_s;
const QString kData = u"data"_s;
constexpr QStringView kIntegerTag = u"dword:";
constexpr QStringView kTextTag = u"sz:";

// Keys are plain names below the root; a separator would make QSettings
// nest groups.
void CheckKeyName(const QString& key)
{
    if (key.isEmpty() || key.contains(u'/') || key.contains(u'\\'))
        throw std::invalid_argument("registry key names are plain names");
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The elements of a key that the file holds, by their index (from 1), in
// order. Only these are read: the key's size is the file's word, and a
// spoilt or hand-edited file may claim two thousand million values.
std::vector<int> ElementIndexes(QSettings& settings, const QString& stored)
{
    settings.beginGroup(stored);
    const QStringList groups = settings.childGroups();
    settings.endGroup();
    std::vector<int> indexes;
    for (const QString& group : groups) {
        bool number = false;
        const int index = group.toInt(&number);
        // An element is spelt as QSettings writes it: "7", never "07" or "+7".
        if (number && index >= 1 && QString::number(index) == group)
            indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// Whether no name of the set is the same without regard to case; if so, the
// name joins the set. One look-up per name, however many a file holds.
bool Unseen(QSet<QString>& names, const QString& name)
{
    const QString folded = name.toCaseFolded();
    if (names.contains(folded))
        return false;
    names.insert(folded);
    return true;
}

QString IntegerData(std::uint32_t value)
{
    return kIntegerTag.toString() + QString::number(value, 16).rightJustified(8, u'0');
}

std::optional<std::uint32_t> IntegerOf(const QString& data)
{
    if (!data.startsWith(kIntegerTag))
        return std::nullopt;
    const QStringView digits = QStringView(data).mid(kIntegerTag.size());
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        std::uint32_t digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

Registry::ValueType TypeOfData(const QString& data)
{
    if (IntegerOf(data))
        return Registry::ValueType::Integer;
    if (data.startsWith(kTextTag))
        return Registry::ValueType::Text;
    return Registry::ValueType::Other;
}

// Whether the bytes are UTF-8 throughout, as QSettings reads and writes them:
// anything else would come back as U+FFFD.
bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Bytes that are not UTF-8 as UTF-8, which QSettings reads. They are
// those of a store written in the Windows-1250 code page of the program's
// data and its Polish names (every byte is a character there), and are
// read as such.
QByteArray AsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid())
        return bytes;
    return QString(decoder(bytes)).toUtf8();
}

// Whether a line of the file is a comment, which QSettings does not keep.
bool HasComments(const QByteArray& bytes)
{
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(';') || trimmed.startsWith('#'))
            return true;
    }
    return false;
}

// The values of the key stored under that spelling, in the file's order.
std::vector<StoreValue> ReadValues(QSettings& settings, const QString& stored, bool& understood)
{
    const std::vector<int> elements = ElementIndexes(settings, stored);
    const QString sizeKey = stored + u"/size"_s;
    const bool sized = settings.contains(sizeKey);
    std::vector<StoreValue> values;
    QSet<QString> known;  // the names taken so far, case-folded
    const int size = settings.beginReadArray(stored);
    // Without a size (its line lost, or a section line in between), every
    // element that is there counts.
    const int limit = sized ? size : std::numeric_limits<int>::max();
    for (const int element : elements) {
        if (element > limit)
            break;
        settings.setArrayIndex(element - 1);
        const QVariant name = settings.value(kName);
        if (name.typeId() != QMetaType::QString || !Unseen(known, name.toString())) {
            understood = false;
            continue;
        }
        // A list or a variant written by hand is a value of another type.
        const QVariant data = settings.value(kData);
        if (data.typeId() != QMetaType::QString)
            understood = false;
        values.push_back({name.toString(), data.typeId() == QMetaType::QString ? data.toString() : QString()});
    }
    settings.endArray();
    if (!sized || settings.value(sizeKey).toString() != QString::number(values.size()))
        understood = false;
    return values;
}

// Adds the values of a key found outside the root to the key of that name,
// after its own, but for names it has already.
void Merge(StoreContents& contents, StoreKey&& found)
{
    StoreKey* key = contents.Find(found.name);
    if (!key) {
        contents.keys.push_back(std::move(found));
        return;
    }
    QSet<QString> known;
    for (const StoreValue& value : key->values)
        Unseen(known, value.name);
    for (StoreValue& value : found.values)
        if (Unseen(known, value.name))
            key->values.push_back(std::move(value));
}

// What the file's bytes hold. QSettings reads them from a private copy: it
// must never open the store's own path (see platform/storefile.h).
StoreContents Parse(const QByteArray& original)
{
    StoreContents contents;
    if (original.isEmpty())
        return contents;
    const bool utf8 = IsUtf8(original);
    const QByteArray bytes = utf8 ? original : AsUtf8(original);
    contents.understood = utf8 && !HasComments(bytes);
    const QTemporaryDir folder;
    const QString copy = folder.filePath(u"store.ini"_s);
    {
        QFile file(copy);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return {{}, false, false, u"nie można go odczytać przez plik tymczasowy"_s};
    }
    QSettings settings(copy, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        contents.understood = false;
    qsizetype accounted = 0;  // the settings that the keys stand for
    settings.beginGroup(kRoot);
    for (const QString& group : settings.childGroups()) {
        // A line such as "\a" below the root makes a group without a name:
        // no key of the store's, and one that cannot be written back (its
        // elements would land on the root, and every key after it outside).
        if (group.isEmpty() || contents.Find(group)) {
            contents.understood = false;
            continue;
        }
        StoreKey key{group, ReadValues(settings, group, contents.understood)};
        accounted += 1 + 2 * static_cast<qsizetype>(key.values.size());
        contents.keys.push_back(std::move(key));
    }
    settings.endGroup();
    // Values of the store's shape under another section: the store's own,
    // cut off from the root by a section line that someone put among them
    // (QSettings reads every line after it into that section). They are
    // read as the root's, after its own, and written back there.
    for (const QString& section : settings.childGroups()) {
        if (section == kRoot)
            continue;
        contents.understood = false;
        settings.beginGroup(section);
        for (const QString& group : settings.childGroups()) {
            bool ignored = false;
            StoreKey key{group, ReadValues(settings, group, ignored)};
            if (!group.isEmpty() && !key.values.empty())
                Merge(contents, std::move(key));
        }
        settings.endGroup();
    }
    if (settings.allKeys().size() != accounted)
        contents.understood = false;
    return contents;
}

// The file's bytes for the contents, as QSettings writes them.
QByteArray Serialise(const StoreContents& contents, const QString& path)
{
    const auto fail = [&path] {
        throw std::runtime_error(
            StoreWriteError(path, u"nie można przygotować jego nowej treści w folderze tymczasowym"_s).toStdString());
    };
    const QTemporaryDir folder;
    if (!folder.isValid())
        fail();
    const QString copy = folder.filePath(u"store.ini"_s);
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.beginGroup(kRoot);
        for (const StoreKey& key : contents.keys) {
            settings.beginWriteArray(key.name, static_cast<int>(key.values.size()));
            for (std::size_t i = 0; i < key.values.size(); ++i) {
                settings.setArrayIndex(static_cast<int>(i));
                settings.setValue(kName, key.values[i].name);
                settings.setValue(kData, key.values[i].data);
            }
            settings.endArray();
        }
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            fail();
    }
    QFile file(copy);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        fail();
    return file.readAll();
}

const StoreValue* FindValue(const StoreKey* key, const QString& name)
{
    if (key)
        for (const StoreValue& value : key->values)
            if (SameName(value.name, name))
                return &value;
    return nullptr;
}

}  // namespace

StoreKey* StoreContents::Find(const QString& key)
{
    for (StoreKey& stored : keys)
        if (SameName(stored.name, key))
            return &stored;
    return nullptr;
}

void StoreKey::Set(const QString& valueName, const QString& data)
{
    for (StoreValue& value : values)
        if (SameName(value.name, valueName)) {
            value.data = data;
            return;
        }
    values.push_back({valueName, data});
}

StoreKey& StoreContents::FindOrAdd(const QString& key)
{
    if (StoreKey* stored = Find(key))
        return *stored;
    keys.push_back({key, {}});
    return keys.back();
}

FileRegistry::FileRegistry(QString path) : m_path(std::move(path)) {}

StoreContents FileRegistry::Read() const
{
    const StoreFile file = ReadStoreFile(m_path);
    if (file.state == StoreFile::State::Unusable)
        return {{}, false, false, file.reason};
    if (!m_read || file.bytes != m_readBytes) {
        m_read = std::make_shared<const StoreContents>(Parse(file.bytes));
        m_readBytes = file.bytes;
    }
    return *m_read;
}

void FileRegistry::Change(const std::function<bool(StoreContents&)>& change)
{
    const StoreLock lock(m_path);
    const StoreFile file = ReadStoreFile(m_path);
    StoreContents contents =
        file.state == StoreFile::State::Unusable ? StoreContents{{}, false, false, file.reason} : Parse(file.bytes);
    // What cannot be read cannot be kept, so it is not written over.
    if (!contents.readable)
        throw std::runtime_error(StoreWriteError(m_path, contents.unreadable).toStdString());
    if (!change(contents))
        return;
    const QByteArray bytes = Serialise(contents, m_path);
    QString backup;
    if (!contents.understood)
        backup = KeepStoreBackup(m_path, file.bytes);
    ReplaceStoreFile(m_path, bytes);
    if (!backup.isEmpty())
        m_notice = u"Plik ustawień „%1” zawierał zapisy, których program nie rozumie. Zapisując zmianę, program "
                   u"odczytał z niego, co umiał, a jego dotychczasową treść zachował w pliku „%2”."_s.arg(
                       QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(backup));
}

QString FileRegistry::TakeNotice()
{
    return std::exchange(m_notice, QString());
}

void FileRegistry::WriteIntegers(const QString& key, const std::vector<std::pair<QString, std::uint32_t>>& values)
{
    CheckKeyName(key);
    Change([&](StoreContents& contents) {
        StoreKey& stored = contents.FindOrAdd(key);
        for (const auto& [name, value] : values)
            stored.Set(name, IntegerData(value));
        return true;
    });
}

bool FileRegistry::KeyExists(const QString& key) const
{
    CheckKeyName(key);
    return Read().Find(key) != nullptr;
}

void FileRegistry::CreateKey(const QString& key)
{
    // Looked up first, so that opening a key that is there never writes.
    if (KeyExists(key))
        return;
    Change([&key](StoreContents& contents) {
        if (contents.Find(key))
            return false;
        contents.keys.push_back({key, {}});
        return true;
    });
}

void FileRegistry::DeleteKey(const QString& key)
{
    if (!KeyExists(key))
        return;
    Change([&key](StoreContents& contents) {
        const auto end = std::remove_if(contents.keys.begin(), contents.keys.end(),
                                        [&key](const StoreKey& stored) { return SameName(stored.name, key); });
        if (end == contents.keys.end())
            return false;
        contents.keys.erase(end, contents.keys.end());
        return true;
    });
}

QStringList FileRegistry::ValueNames(const QString& key) const
{
    CheckKeyName(key);
    StoreContents contents = Read();
    QStringList names;
    if (const StoreKey* stored = contents.Find(key))
        for (const StoreValue& value : stored->values)
            names.append(value.name);
    return names;
}

Registry::ValueType FileRegistry::TypeOf(const QString& key, const QString& name) const
{
    CheckKeyName(key);
    StoreContents contents = Read();
    const StoreValue* value = FindValue(contents.Find(key), name);
    return value ? TypeOfData(value->data) : ValueType::Missing;
}

std::optional<std::uint32_t> FileRegistry::ReadInteger(const QString& key, const QString& name) const
{
    CheckKeyName(key);
    StoreContents contents = Read();
    const StoreValue* value = FindValue(contents.Find(key), name);
    return value ? IntegerOf(value->data) : std::nullopt;
}

void FileRegistry::WriteInteger(const QString& key, const QString& name, std::uint32_t value)
{
    Write(key, name, IntegerData(value));
}

void FileRegistry::WriteText(const QString& key, const QString& name, const QString& text)
{
    Write(key, name, kTextTag.toString() + text);
}

void FileRegistry::Write(const QString& key, const QString& name, const QString& data)
{
    CheckKeyName(key);
    Change([&](StoreContents& contents) {
        contents.FindOrAdd(key).Set(name, data);
        return true;
    });
}

bool FileRegistry::DeleteValue(const QString& key, const QString& name)
{
    CheckKeyName(key);
    {
        StoreContents contents = Read();
        if (!FindValue(contents.Find(key), name))
            return false;
    }
    bool deleted = false;
    Change([&](StoreContents& contents) {
        StoreKey* stored = contents.Find(key);
        if (!stored)
            return false;
        const auto end = std::remove_if(stored->values.begin(), stored->values.end(),
                                        [&name](const StoreValue& value) { return SameName(value.name, name); });
        deleted = end != stored->values.end();
        stored->values.erase(end, stored->values.end());
        return deleted;
    });
    return deleted;
}
