/*
 * Keeps the chosen zoom in the per-user store and turns it into Qt's scale variable. Stored values
 * go through Step, so the readers work with a member of kZoomSteps or 0, and ZoomOf turns that 0
 * into 100. On Windows the read before the start asks the Registry object; elsewhere it parses the
 * store's text with ZoomInStoreText.
 */
#include "platform/zoom.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/registry.h"
#include "platform/storefile.h"

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"Widok"_s;
const QString kValue = u"Powiekszenie"_s;

// The step of a stored value; 0 for none.
int Step(std::optional<std::uint32_t> value)
{
    if (!value)
        return 0;
    // Compared in 64 bits, so a stored value above the range of int matches no step instead of
    // wrapping to a negative number.
    const auto found = std::find(kZoomSteps.begin(), kZoomSteps.end(), static_cast<std::int64_t>(*value));
    return found != kZoomSteps.end() ? *found : 0;
}

}  // namespace

int ZoomInStoreText(const QByteArray& bytes)
{
    // Lines "Widok\<n>\name=Powiekszenie" and "Widok\<n>\data=dword:<hex>",
    // in any order; the first element of that name counts.
    const QString key = kKey + u'\\';
    std::optional<int> element;
    // Data lines are held until the whole text is read, as one may precede the name line that
    // makes its index count.
    QList<std::pair<int, QString>> data;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(key, Qt::CaseInsensitive))
            continue;
        // In "Widok\3\data=dword:96" the key takes 6 characters, the slash is at 7 and the equals
        // sign at 12, giving index 3 and field "data"; hex 96 is 150.
        const qsizetype slash = line.indexOf(u'\\', key.size());
        const qsizetype equals = line.indexOf(u'=');
        if (slash < 0 || equals < slash)
            continue;
        bool number = false;
        const int index = QStringView(line).mid(key.size(), slash - key.size()).toInt(&number);
        if (!number)
            continue;
        const QStringView field = QStringView(line).mid(slash + 1, equals - slash - 1).trimmed();
        const QString text = line.mid(equals + 1).trimmed();
        if (field.compare(u"name", Qt::CaseInsensitive) == 0) {
            if (!element && text.compare(kValue, Qt::CaseInsensitive) == 0)
                element = index;
        } else if (field.compare(u"data", Qt::CaseInsensitive) == 0) {
            data.append({index, text});
        }
    }
    if (!element)
        return 0;
    for (const auto& [index, text] : data) {
        if (index != *element || !text.startsWith(u"dword:"))
            continue;
        bool number = false;
        const uint value = QStringView(text).mid(6).toUInt(&number, 16);
        return number ? Step(value) : 0;
    }
    return 0;
}

int StoredZoomBeforeStart()
{
#ifdef _WIN32
    return Step(Registry::ForCurrentUser()->ReadInteger(kKey, kValue));
#else
    const StoreFile file = ReadStoreFile(Registry::ForCurrentUser()->Location());
    return file.state == StoreFile::State::Regular ? ZoomInStoreText(file.bytes) : 0;
#endif
}

void ApplyZoomBeforeStart(int percent)
{
    // This also covers 0, the answer when no zoom is stored.
    if (percent <= 100 || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
}

int ZoomOf(const Registry& store)
{
    const int zoom = Step(store.ReadInteger(kKey, kValue));
    return zoom == 0 ? 100 : zoom;
}

int ZoomForDesktopFont(double desktopPixels)
{
    constexpr double kProgramPixels = 11;
    int zoom = 100;
    // The steps ascend, so the last one that passes is the largest: for 14 pixels 1400 reaches
    // 1375 (125) but not 1650 (150).
    for (const int step : kZoomSteps)
        if (desktopPixels * 100 >= kProgramPixels * step)
            zoom = step;
    return zoom;
}

void SetZoom(Registry& store, int percent)
{
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end())
        return;
    store.WriteInteger(kKey, kValue, static_cast<std::uint32_t>(percent));
}
