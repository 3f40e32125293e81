/*
 * Translates topic names of the help file into addresses of compiled pages. PageUrl splits a topic
 * into file, page and anchor and returns an address only when the page exists as a resource; the
 * fixed pages skip that test and go straight to ResourceUrl.
 */
#include "help/helptopic.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kHelpFile = u"tramrok.chm";  // the file the topics name
// QFileInfo and QDirIterator take this ":/" form, while a QUrl needs the qrc scheme; the path in
// ResourceUrl names the same root and must change with it.
constexpr auto kRoot = u":/pomoc";          // where its pages are compiled in

QUrl ResourceUrl(const QString& page, const QString& anchor = {})
{
    QUrl url;
    url.setScheme(u"qrc"_s);
    url.setPath(u"/pomoc"_s + page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}
}  // namespace

QUrl HelpTopic::PageUrl(const QString& topic)
{
    // "file.chm::/page.htm#anchor": the file before "::", the page after it.
    const qsizetype separator = topic.indexOf(u"::"_s);
    const QString file = separator < 0 ? topic : topic.left(separator);
    if (file.compare(QString::fromUtf16(kHelpFile), Qt::CaseInsensitive) != 0)
        return {};
    if (separator < 0)
        return DefaultUrl();
    QString page = topic.mid(separator + 2);
    QString anchor;
    // The anchor comes off before the file test: "/html/blendy.htm#2" is looked up as
    // "/html/blendy.htm".
    if (const qsizetype hash = page.indexOf(u'#'); hash >= 0) {
        anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (!page.startsWith(u'/'))
        page.prepend(u'/');
    // A page is a plain name under the root: no "..", no empty step.
    if (page.contains(u"/../"_s) || page.contains(u"//"_s) || page.endsWith(u"/.."_s) ||
        !QFileInfo(QString::fromUtf16(kRoot) + page).isFile())
        return {};
    return ResourceUrl(page, anchor);
}

QUrl HelpTopic::DefaultUrl()
{
    return ResourceUrl(u"/html/okno_g.htm"_s);
}

QUrl HelpTopic::ContentsUrl()
{
    return ResourceUrl(u"/html/spis.htm"_s);
}

QStringList HelpTopic::PagePaths()
{
    QStringList paths;
    QDirIterator it(QString::fromUtf16(kRoot), {u"*.htm"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // QDirIterator promises no order, so sorting makes the list repeatable.
    paths.sort();
    return paths;
}
