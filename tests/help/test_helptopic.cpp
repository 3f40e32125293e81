// The compiled help pages: every topic that the program names has its page
// and anchor, every link between the pages resolves, and a topic is found
// where the help file would have it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "help/helptopic.h"
#include "tests/support/qt_print.h"

using namespace Qt::StringLiterals;

namespace {

// A page that can't be opened is recorded as a failure but still comes back as empty text, so
// callers go on with a page without title, anchors or links. An ASSERT can't be used here, since
// it needs a function that returns void.
QString ReadPage(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The anchors of a page: <a name="x">.
QSet<QString> Anchors(const QString& html)
{
    QSet<QString> names;
    // The class [^>]* lets other attributes stand before name but keeps the match inside one tag.
    // Only names in double quotes are found; an id attribute doesn't count as an anchor.
    static const QRegularExpression anchor(uR"re(<a\s[^>]*name="([^"]+)")re"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    for (const auto& match : anchor.globalMatch(html))
        names.insert(match.captured(1));
    return names;
}

// Whether the page and anchor of a resource address exist ("qrc:/pomoc/html/x.htm#a").
bool Resolves(const QUrl& url, QString* why)
{
    // The path of "qrc:/pomoc/html/x.htm" is "/pomoc/html/x.htm"; with the colon in front it
    // becomes the form that QFile and QFileInfo open as a resource.
    const QString path = u':' + url.path();
    if (!QFileInfo(path).isFile()) {
        *why = u"no page "_s + path;
        return false;
    }
    // An address without a fragment needs only its page. The fragment must match the anchor's name
    // in case too, although the tag itself is found in either case.
    if (!url.fragment().isEmpty() && !Anchors(ReadPage(path)).contains(url.fragment())) {
        *why = u"no anchor "_s + url.fragment() + u" in "_s + path;
        return false;
    }
    return true;
}

// Every help topic that a source file of the program names, with the file
// that names it: the literals "tramrok.chm…".
QMap<QString, QString> TopicsInSources()
{
    // Keyed by topic, so a topic named in several files keeps just the last one visited; the file
    // serves only the failure messages.
    QMap<QString, QString> topics;
    // The capture runs from the opening quote to the next quote, so a topic joined from several
    // literals would be seen only as its first piece.
    static const QRegularExpression literal(uR"re("(tramrok\.chm[^"]*)")re"_s);
    const QString root = QString::fromUtf8(TRB_SOURCE_DIR);
    QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative to the root, so the prefixes below are tested against top-level names, wherever
        // the tree itself lies. The prefix "build" also covers names such as "build-debug".
        const QString relative = QDir(root).relativeFilePath(path);
        // The tests name topics to compare with; a build tree has copies.
        if (relative.startsWith(u"tests/"_s) || relative.startsWith(u"build"_s) || relative.startsWith(u'.'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const auto& match : literal.globalMatch(QString::fromUtf8(file.readAll())))
            topics.insert(match.captured(1), relative);
    }
    return topics;
}

}  // namespace

TEST(HelpTopic, EveryTopicTheProgramNamesHasItsPageAndAnchor)
{
    const QMap<QString, QString> topics = TopicsInSources();
    // The scan must see the windows' topics, or it proves nothing.
    for (const QString& known :
         {u"tramrok.chm"_s, u"tramrok.chm::/html/blendy.htm"_s, u"tramrok.chm::/html/blendy.htm#2"_s,
          u"tramrok.chm::/html/okno_s.htm"_s, u"tramrok.chm::/html/okno_k.htm"_s, u"tramrok.chm::/html/okno_d.htm"_s,
          u"tramrok.chm::/html/okno_wg.htm"_s, u"tramrok.chm::/html/podroz.htm#druk"_s})
        EXPECT_TRUE(topics.contains(known)) << known.toStdString();
    for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
        const QUrl url = HelpTopic::PageUrl(it.key());
        QString why;
        EXPECT_FALSE(url.isEmpty()) << it.key().toStdString() << " (" << it.value().toStdString() << ")";
        // An empty address has already failed the check above; the first half of the condition
        // keeps it from failing twice and from being looked up.
        EXPECT_TRUE(url.isEmpty() || Resolves(url, &why))
            << it.key().toStdString() << " (" << it.value().toStdString() << "): " << why.toStdString();
    }
}

TEST(HelpTopic, EveryLinkBetweenThePagesResolvesAndEveryPageIsInTheContents)
{
    const QStringList pages = HelpTopic::PagePaths();
    // With an empty list the loops below would pass without checking a page, so the test stops
    // here.
    ASSERT_GE(pages.size(), 7);
    static const QRegularExpression link(uR"re(<a\s[^>]*href="([^"]*)")re"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression title(u"<title>([^<]+)</title>"_s);
    QSet<QString> linkedFromContents;
    for (const QString& page : pages) {
        const QString html = ReadPage(page);
        EXPECT_TRUE(title.match(html).hasMatch()) << "no title: " << page.toStdString();
        // The page paths start with ":", so ":/pomoc/html/x.htm" becomes "qrc:/pomoc/html/x.htm".
        // Relative links resolve against it, and a bare "#2" resolves to an anchor of the same
        // page.
        const QUrl base = QUrl(u"qrc"_s + page);
        for (const auto& match : link.globalMatch(html)) {
            const QUrl target = base.resolved(QUrl(match.captured(1)));
            EXPECT_EQ(target.scheme(), u"qrc"_s) << page.toStdString() << ": " << match.captured(1).toStdString();
            QString why;
            EXPECT_TRUE(Resolves(target, &why)) << page.toStdString() << ": " << why.toStdString();
            // The fragment is dropped, so a link to an anchor inside a page also counts as listing
            // that page.
            if (page == u':' + HelpTopic::ContentsUrl().path())
                linkedFromContents.insert(u':' + target.path());
        }
    }
    const QString contents = u':' + HelpTopic::ContentsUrl().path();
    // A loop of its own, because the set is complete only once the contents page has been read,
    // wherever it stands in the list.
    for (const QString& page : pages)
        EXPECT_TRUE(page == contents || linkedFromContents.contains(page))
            << "not in the contents: " << page.toStdString();
}

TEST(HelpTopic, TopicsPointAtTheirPageAndAnchor)
{
    const struct {
        QString topic;
        QString url;  // empty: no page
    } cases[] = {
        {u"tramrok.chm"_s, u"qrc:/pomoc/html/okno_g.htm"_s},
        {u"TRAMROK.CHM::/html/okno_s.htm"_s, u"qrc:/pomoc/html/okno_s.htm"_s},
        {u"tramrok.chm::/html/blendy.htm#2"_s, u"qrc:/pomoc/html/blendy.htm#2"_s},
        {u"tramrok.chm::html/okno_k.htm"_s, u"qrc:/pomoc/html/okno_k.htm"_s},
        {u"tramrok.chm::/html/brak.htm"_s, QString()},
        {u"tramrok.chm::/html/../html/okno_s.htm"_s, QString()},
        {u"tramrok.chm::/"_s, QString()},
        {u"inny.chm::/html/okno_s.htm"_s, QString()},
        {QString(), QString()},
    };
    // A null and an empty QString compare equal, so QString() in the table matches the text of an
    // empty address. The table also fixes that the file name ignores case, that the slash after
    // "::" is optional, and that a path with ".." gets no page even when it would lead to one.
    for (const auto& c : cases)
        EXPECT_EQ(HelpTopic::PageUrl(c.topic).toString(), c.url) << c.topic.toStdString();
}
