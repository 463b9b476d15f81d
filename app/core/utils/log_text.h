// How text that came from outside (a cloud document, an imported sheet, a server's error) appears
// in a log line: quoted and cut to a short prefix, so a huge value cannot make a huge line and a
// line break inside it cannot start a line of its own.
#pragma once

#include <QString>

class LogText {
public:
    static constexpr qsizetype kDefaultLength = 64;

    // The first `length` characters between double quotes, with line breaks and other control
    // characters shown as escapes; a longer text is marked as cut and gives its full length:
    // "abc…" (10485760 characters).
    static QString quoted(const QString& text, qsizetype length = kDefaultLength);

    // The same prefix without the quotes, for a message of a server or an exception's text.
    static QString excerpt(const QString& text, qsizetype length = 240);
};
