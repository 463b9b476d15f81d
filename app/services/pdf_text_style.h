// How a run of text looks on a bill document: size in points, weight, slant, colour and extra
// space between letters. The face is always the documents' own (see PdfFonts); only these vary.
#pragma once

#include <QColor>

struct PdfTextStyle {
    double size = 7;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    double letterSpacing = 0; // points added after every character

    PdfTextStyle withColor(const QColor& c) const
    {
        PdfTextStyle s = *this;
        s.color = c;
        return s;
    }
    bool operator==(const PdfTextStyle& o) const
    {
        return size == o.size && bold == o.bold && italic == o.italic && color == o.color
               && letterSpacing == o.letterSpacing;
    }
};
