// See pdf_canvas.h.
#include "pdf_canvas.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QPen>

#include "services/pdf_fonts.h"

namespace {

// The top and bottom of Helvetica's font bounding box, in units of the font size: a line this
// tall holds every glyph of the face, accents included, without touching the next.
constexpr double kHelveticaAscender = 0.931;
constexpr double kHelveticaDescender = 0.225;

// Scripts with no font of their own (digits, punctuation, spaces, combining marks), which join the
// run around them.
bool isShared(QChar::Script script)
{
    return script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
}
} // namespace

// Device units per point, e.g. 1200 dpi gives 1200 / 72, about 16.67; metrics in device units are
// divided by it to give points.
PdfCanvas::PdfCanvas(QPdfWriter& writer) : _writer(writer), _scale(writer.resolution() / 72.0) {}

PdfCanvas::~PdfCanvas()
{
    end();
}

QList<PdfCanvas::ScriptRun> PdfCanvas::scriptRuns(const QString& text)
{
    QList<ScriptRun> runs;
    QString leading; // shared characters before the first letter of any script
    // Walks code points: a surrogate pair is read as one character so that its script is known.
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const QString piece = text.mid(i, pair ? 2 : 1);
        i += piece.size();
        const QChar::Script script = QChar::script(c);
        // Shared characters before any letter are held back and prepended to the first run; later
        // ones join the current run.
        if (isShared(script)) {
            if (runs.isEmpty()) leading += piece;
            else runs.last().text += piece;
        } else if (runs.isEmpty()) {
            runs << ScriptRun{leading + piece, script};
        } else if (PdfFonts::familyFor(script) == PdfFonts::familyFor(runs.last().script)) {
            runs.last().text += piece;
        } else {
            runs << ScriptRun{piece, script};
        }
    }
    // Text made only of shared characters becomes one Latin run; empty text gives no runs.
    if (runs.isEmpty() && !leading.isEmpty()) runs << ScriptRun{leading, QChar::Script_Latin};
    return runs;
}

const PdfCanvas::Face& PdfCanvas::face(const PdfTextStyle& style, QChar::Script script) const
{
    const QString first = PdfFonts::familyFor(script);
    // Faces are cached per size, spacing, weight, slant and first family; other style fields, such
    // as colour, make no new face.
    const FaceKey key{style.size, style.letterSpacing, style.bold, style.italic, first};
    auto it = _faces.find(key);
    if (it != _faces.end()) return it->second;
    QStringList families = PdfFonts::families();
    // The script's family first, the rest after it as fallbacks.
    if (!first.isEmpty()) {
        families.removeAll(first);
        families.prepend(first);
    }
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(style.size); // the writer's resolution turns points into device units
    f.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures in Latin text (they would read back as one ligature character), while the
    // Indian scripts, which need shaping to be legible, are still shaped.
    f.setStyleStrategy(QFont::PreferNoShaping);
    if (style.letterSpacing > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    // Metrics are taken for the writer's device, so they come in device units.
    return _faces.emplace(key, Face{f, QFontMetricsF(f, &_writer)}).first->second;
}

bool PdfCanvas::isLatinOnly(const QString& text)
{
    // Every UTF-16 unit below U+0250 (Latin up to Latin Extended-B); surrogates fail the test, so
    // any text beyond the BMP takes the script path.
    for (const QChar c : text)
        if (c.unicode() >= 0x250) return false;
    return true;
}

double PdfCanvas::advance(const PdfTextStyle& style, const QString& text) const
{
    if (isLatinOnly(text)) return face(style).metrics.horizontalAdvance(text) / _scale;
    double total = 0;
    for (const ScriptRun& run : scriptRuns(text)) total += face(style, run.script).metrics.horizontalAdvance(run.text);
    return total / _scale;
}

QPair<double, double> PdfCanvas::verticalMetrics(const PdfTextStyle& style, const QString& text) const
{
    // Starts from the Helvetica box and only grows: a taller or deeper script font raises it, and
    // runs whose script has no family keep the Helvetica figures.
    QPair<double, double> value{kHelveticaAscender * style.size, kHelveticaDescender * style.size};
    if (isLatinOnly(text)) return value;
    for (const ScriptRun& run : scriptRuns(text)) {
        if (PdfFonts::familyFor(run.script).isEmpty()) continue;
        const QFontMetricsF& m = face(style, run.script).metrics;
        value.first = std::max(value.first, m.ascent() / _scale);
        value.second = std::max(value.second, m.descent() / _scale);
    }
    return value;
}

void PdfCanvas::begin()
{
    // Calling begin twice does nothing more; if the painter cannot begin, none is kept and every
    // draw call does nothing.
    if (_painter) return;
    _painter = std::make_unique<QPainter>();
    if (!_painter->begin(&_writer)) {
        _painter.reset();
        return;
    }
    _painter->setRenderHint(QPainter::Antialiasing);
    // A new painter has its own font and pen, so the cached ones are forgotten.
    _paintedFace = nullptr;
    _textPenSet = false;
}

void PdfCanvas::newPage()
{
    _writer.newPage();
}

void PdfCanvas::end()
{
    if (_painter) {
        _painter->end();
        _painter.reset();
    }
}

void PdfCanvas::drawText(const PdfTextStyle& style, double x, double baseline, const QString& text)
{
    if (!_painter || text.isEmpty()) return;
    // The pen is set only when the colour changes; line() clears _textPenSet because it sets a pen
    // of its own.
    if (!_textPenSet || _textPen != style.color) {
        _painter->setPen(style.color);
        _textPen = style.color;
        _textPenSet = true;
    }
    const auto draw = [&](const Face& f, const QString& piece) {
        if (&f != _paintedFace) {
            _painter->setFont(f.font);
            _paintedFace = &f;
        }
        _painter->drawText(dev(x, baseline), piece);
    };
    if (isLatinOnly(text)) {
        draw(face(style), text);
        return;
    }
    // Each script run is drawn in its face at x, then x moves on by that run's advance.
    for (const ScriptRun& run : scriptRuns(text)) {
        const Face& f = face(style, run.script);
        draw(f, run.text);
        x += f.metrics.horizontalAdvance(run.text) / _scale;
    }
}

void PdfCanvas::fillRect(const QRectF& rect, const QColor& color)
{
    if (!_painter) return;
    _painter->fillRect(QRectF(dev(rect.left(), rect.top()), dev(rect.right(), rect.bottom())), color);
}

void PdfCanvas::line(double x1, double y1, double x2, double y2, double width, const QColor& color, double dash)
{
    if (!_painter || width <= 0) return;
    QPen pen(color, width * _scale);
    // Flat caps, so the line ends exactly at its two points.
    pen.setCapStyle(Qt::FlatCap);
    // Dash and gap of equal length; the pattern counts in pen widths, so e.g. dash 3 with width
    // 0.5 gives 6 and 6.
    if (dash > 0) pen.setDashPattern({dash / width, dash / width}); // pattern counts in pen widths
    _painter->setPen(pen);
    _textPenSet = false;
    _painter->drawLine(dev(x1, y1), dev(x2, y2));
}

void PdfCanvas::drawImage(const QRectF& target, const QImage& image)
{
    if (!_painter || image.isNull()) return;
    // The hint stays set for all later drawing.
    _painter->setRenderHint(QPainter::SmoothPixmapTransform);
    _painter->drawImage(QRectF(dev(target.left(), target.top()), dev(target.right(), target.bottom())), image);
}
