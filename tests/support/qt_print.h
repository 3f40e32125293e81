/*
 * GoogleTest finds these overloads through the argument's namespace, so they stay in the global
 * one beside the Qt types.
 */
#pragma once
// Readable QString and QStringList in test failures.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    // Two texts print as {"a", "b"}.
    for (qsizetype i = 0; i < texts.size(); ++i)
        *out << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *out << '}';
}
