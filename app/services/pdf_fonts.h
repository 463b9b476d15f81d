// The faces that bill documents are set in, shipped with the program and embedded into every
// document: Nimbus Sans, a sans face with Helvetica's metrics, for Latin text (from
// data/fonts/documents), then Noto Sans and the Noto faces of the Indian scripts and of Urdu
// (from data/fonts, shared with the interface), which Qt falls back to, glyph by glyph, for party
// names written in those scripts and for the rupee sign.
//
// The font folder is found beside the application library itself (data/libapp.so next to
// data/fonts), so documents come out the same whether the engine or a test loaded the library.
// A missing file is logged once and its face is then looked up among the system's fonts.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class PdfFonts {
public:
    // Family names in fallback order, the Helvetica-metric face first. Registers the shipped
    // files with the font database on first use; safe to call from any thread.
    static const QStringList& families();

    // The family made for a script, to be tried before the others for text in it; empty for
    // the scripts the Helvetica-metric face draws (Latin) and for those no shipped face covers.
    static QString familyFor(QChar::Script script);

    // The data/fonts folder beside the application library.
    static QString fontFolder();

    // Paths of the files registered, relative to fontFolder().
    static const QStringList& fileNames();
};
