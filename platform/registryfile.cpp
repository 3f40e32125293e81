#include "platform/registryfile.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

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

// The spelling of the key in the file; empty when it is not there. The
// settings must be in the root group.
QString StoredKey(const QSettings& settings, const QString& key)
{
    for (const QString& group : settings.childGroups())
        if (SameName(group, key))
            return group;
    return {};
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

// Writes the changes to the file at once. A file that was malformed when read
// is written over; only a file that cannot be written is a failure.
void Commit(QSettings& settings)
{
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        throw std::runtime_error(
            u"Nie można zapisać ustawień w pliku „%1”."_s.arg(settings.fileName()).toUtf8().toStdString());
}

Registry::ValueType TypeOfData(const QString& data)
{
    if (IntegerOf(data))
        return Registry::ValueType::Integer;
    if (data.startsWith(kTextTag))
        return Registry::ValueType::Text;
    return Registry::ValueType::Other;
}

}  // namespace

FileRegistry::FileRegistry(QString path) : m_path(std::move(path)) {}

std::optional<FileRegistry::Values> FileRegistry::Load(const QString& key) const
{
    CheckKeyName(key);
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(kRoot);
    const QString stored = StoredKey(settings, key);
    if (stored.isEmpty())
        return std::nullopt;
    const std::vector<int> elements = ElementIndexes(settings, stored);
    Values values;
    QSet<QString> known;  // the names taken so far, case-folded
    const int size = settings.beginReadArray(stored);
    for (const int element : elements) {
        if (element > size)
            break;
        settings.setArrayIndex(element - 1);
        const QVariant name = settings.value(kName);
        if (name.typeId() != QMetaType::QString)
            continue;
        if (!Unseen(known, name.toString()))
            continue;
        // A list or a variant written by hand is a value of another type.
        const QVariant data = settings.value(kData);
        values.push_back({name.toString(), data.typeId() == QMetaType::QString ? data.toString() : QString()});
    }
    settings.endArray();
    return values;
}

void FileRegistry::Save(const QString& key, const Values& values)
{
    CheckKeyName(key);
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(kRoot);
    QString stored = StoredKey(settings, key);
    if (stored.isEmpty())
        stored = key;
    settings.remove(stored);
    settings.beginWriteArray(stored, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(kName, values[i].name);
        settings.setValue(kData, values[i].data);
    }
    settings.endArray();
    settings.endGroup();
    Commit(settings);
}

bool FileRegistry::KeyExists(const QString& key) const
{
    return Load(key).has_value();
}

void FileRegistry::CreateKey(const QString& key)
{
    if (!Load(key))
        Save(key, {});
}

void FileRegistry::DeleteKey(const QString& key)
{
    CheckKeyName(key);
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(kRoot);
    const QString stored = StoredKey(settings, key);
    if (stored.isEmpty())
        return;
    settings.remove(stored);
    settings.endGroup();
    Commit(settings);
}

QStringList FileRegistry::ValueNames(const QString& key) const
{
    QStringList names;
    for (const Value& value : Load(key).value_or(Values{}))
        names.append(value.name);
    return names;
}

std::optional<QString> FileRegistry::DataOf(const QString& key, const QString& name) const
{
    for (const Value& value : Load(key).value_or(Values{}))
        if (SameName(value.name, name))
            return value.data;
    return std::nullopt;
}

Registry::ValueType FileRegistry::TypeOf(const QString& key, const QString& name) const
{
    const std::optional<QString> data = DataOf(key, name);
    return data ? TypeOfData(*data) : ValueType::Missing;
}

std::optional<std::uint32_t> FileRegistry::ReadInteger(const QString& key, const QString& name) const
{
    const std::optional<QString> data = DataOf(key, name);
    return data ? IntegerOf(*data) : std::nullopt;
}

void FileRegistry::Write(const QString& key, const QString& name, const QString& data)
{
    Values values = Load(key).value_or(Values{});
    bool found = false;
    for (Value& value : values)
        if (SameName(value.name, name)) {
            value.data = data;  // the first spelling stays
            found = true;
        }
    if (!found)
        values.push_back({name, data});
    Save(key, values);
}

void FileRegistry::WriteInteger(const QString& key, const QString& name, std::uint32_t value)
{
    Write(key, name, IntegerData(value));
}

void FileRegistry::WriteText(const QString& key, const QString& name, const QString& text)
{
    Write(key, name, kTextTag.toString() + text);
}

bool FileRegistry::DeleteValue(const QString& key, const QString& name)
{
    std::optional<Values> values = Load(key);
    if (!values)
        return false;
    const auto end = std::remove_if(values->begin(), values->end(),
                                    [&name](const Value& value) { return SameName(value.name, name); });
    if (end == values->end())
        return false;
    values->erase(end, values->end());
    Save(key, *values);
    return true;
}
