/*
 * Doubling and undoubling are exact inverses: CaptionOfText(MenuCaption(s)) is s for every string.
 */
#include "platform/menutext.h"

using namespace Qt::StringLiterals;

QString MenuCaption(const QString& caption)
{
    QString text = caption;
    text.replace(u"&"_s, u"&&"_s);
    return text;
}

QString CaptionOfText(const QString& text)
{
    QString caption;
    caption.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows x (and "&&" shows "&"); a trailing "&" shows nothing.
        if (text[i] == u'&' && ++i == text.size())
            break;
        // After a "&", i already stands on the character behind it, so "A&&B" gives "A&B".
        caption.append(text[i]);
    }
    return caption;
}
