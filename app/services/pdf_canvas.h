// Drawing surface of the bill documents: a QPainter on a QPdfWriter, addressed in PDF points
// from the top-left corner of the page. The writer runs at a high resolution and every
// coordinate and font size is scaled here, so text is measured and placed with sub-point
// precision instead of being snapped to a 72 dpi grid.
//
// A canvas can measure before it paints: documents whose page size follows their content
// (the roll receipt) measure first, then set the page size and begin painting.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>

#include <memory>
#include <unordered_map>

#include "services/pdf_text_style.h"

class PdfCanvas {
public:
    explicit PdfCanvas(QPdfWriter& writer);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Measuring (valid before and while painting).
    double advance(const PdfTextStyle& style, const QString& text) const;
    // Vertical metrics of a line of `text`. Latin text takes Helvetica's (the font bounding box,
    // 0.931 above and 0.225 below the baseline), which the documents are laid out for; text in an Indian
    // script takes the larger metrics of its own face, so its marks above and below the
    // letters keep clear of the lines around it.
    double ascent(const PdfTextStyle& style, const QString& text = QString()) const
    {
        return verticalMetrics(style, text).first;
    }
    double descent(const PdfTextStyle& style, const QString& text = QString()) const
    {
        return verticalMetrics(style, text).second;
    }
    double lineHeight(const PdfTextStyle& style, const QString& text = QString()) const
    {
        const auto m = verticalMetrics(style, text);
        return m.first + m.second;
    }

    // Painting. begin() starts the first page; newPage() moves to the next.
    void begin();
    void newPage();
    void end();
    bool isPainting() const { return _painter != nullptr; }

    void drawText(const PdfTextStyle& style, double x, double baseline, const QString& text);
    void fillRect(const QRectF& rect, const QColor& color);
    void line(double x1, double y1, double x2, double y2, double width, const QColor& color,
              double dash = 0); // dash > 0: dashes and gaps of that length
    void drawImage(const QRectF& target, const QImage& image);

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
    };
    struct FaceKey {
        double size;
        double letterSpacing;
        bool bold;
        bool italic;
        QString family;
        bool operator==(const FaceKey& o) const
        {
            return size == o.size && letterSpacing == o.letterSpacing && bold == o.bold && italic == o.italic && family == o.family;
        }
    };
    struct FaceKeyHash {
        size_t operator()(const FaceKey& k) const
        {
            return qHashMulti(0, k.size, k.letterSpacing, k.bold, k.italic, k.family);
        }
    };
    // The face of a style for text in one script: the script's own family first, so that Qt
    // shapes the text with it instead of trying (and warning about) every family before it.
    const Face& face(const PdfTextStyle& style, QChar::Script script = QChar::Script_Latin) const;
    // Text that is all in the documents' Latin face (letters, digits and signs below U+0250): one
    // run, measured and drawn without being cut by script.
    static bool isLatinOnly(const QString& text);
    struct ScriptRun {
        QString text;
        QChar::Script script;
    };
    // Text cut where it changes between scripts; spaces, digits and marks stay with their run.
    static QList<ScriptRun> scriptRuns(const QString& text);
    QPair<double, double> verticalMetrics(const PdfTextStyle& style, const QString& text) const; // ascent, descent
    QPointF dev(double x, double y) const { return {x * _scale, y * _scale}; }

    QPdfWriter& _writer;
    double _scale; // device units per point
    std::unique_ptr<QPainter> _painter;
    // By style, so fonts and metrics are made once; a face stays where it is while more are made.
    mutable std::unordered_map<FaceKey, Face, FaceKeyHash> _faces;
    // What the painter was last given, so that a run of cells in one style sets it once.
    const Face* _paintedFace = nullptr;
    QColor _textPen;
    bool _textPenSet = false;
};
