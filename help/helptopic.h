#pragma once
// Where a topic of the help file lies among the pages compiled into the
// program. The windows name their topics as the help file's
// ("tramrok.chm::/html/okno_s.htm", "tramrok.chm::/html/blendy.htm#2",
// "tramrok.chm" for its default topic); the pages are the resources
// ":/pomoc/html/*.htm".

#include <QString>
#include <QStringList>
#include <QUrl>

namespace HelpTopic {
// The page and anchor of a topic ("qrc:/pomoc/html/okno_s.htm#2"); the
// default page for the file alone. An empty address when the topic is not
// one of the help file or its page is not among the compiled pages.
QUrl PageUrl(const QString& topic);

// The default topic: the main window's page.
QUrl DefaultUrl();

// The contents page, which links every other.
QUrl ContentsUrl();

// The resource paths of all compiled pages (":/pomoc/html/okno_s.htm").
QStringList PagePaths();
}  // namespace HelpTopic
