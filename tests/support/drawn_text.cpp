/*
 * Renders a widget tree onto a paint device whose engine discards everything except text. Each
 * text item is kept with its box, mapped through the painter's current transform. drawnLines then
 * groups the items by the rounded bottom of their boxes and sorts each group left to right.
 * Neighbouring items are joined unless more than 24 pixels lie between them.
 */
#include "drawn_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// One text item as shown, with its box in the widget's coordinates.
struct Item {
    QString text;
    QRectF box;
};

// The Unicode embedding and override marks, the isolates and the left-to-right and right-to-left
// marks; they draw nothing and would spoil text comparisons.
bool directionalControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F;
}

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform is tracked, so that boxes drawn inside child widgets land where they sit
    // in the rendered widget.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) _transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QString text;
        for (const QChar c : item.text())
            if (!directionalControl(c)) text += c;
        if (text.isEmpty()) return;
        // A right-to-left run arrives in logical order, so "abc" is stored as "cba", the way the
        // eye reads it.
        if (item.renderFlags() & QTextItem::RightToLeft) std::reverse(text.begin(), text.end());
        // The item's origin lies on its baseline, so the box reaches up by the ascent and down by
        // the descent.
        const QRectF local(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        items.append({text, _transform.mapRect(local)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Item> items;

private:
    QTransform _transform;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : _size(size) {}
    // paintEngine() is const, which is why the engine is held mutable.
    QPaintEngine* paintEngine() const override { return &_engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return _size.width();
        case PdmHeight:
            return _size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi: 25.4 / 96 = 254 / 960, so 960 pixels give 254 mm.
            return _size.width() * 254 / 960;
        case PdmHeightMM:
            return _size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    QList<Item> items() const { return _engine.items; }

private:
    QSize _size;
    mutable RecordingEngine _engine;
};

} // namespace

QList<DrawnLine> drawnLines(QWidget* widget)
{
    RecordingDevice device(widget->size());
    {
        // The widgets paint through this one painter; it lays text out in the page's direction,
        // as each widget's own painter does on the screen.
        QPainter painter(&device);
        painter.setLayoutDirection(widget->layoutDirection());
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Items of one line share their baseline (rounded, to the pixel).
    std::map<int, QList<Item>> byBaseline;
    for (const Item& item : device.items())
        byBaseline[qRound(item.box.bottom())].append(item);
    QList<DrawnLine> lines;
    for (auto& [baseline, items] : byBaseline) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.box.left() < b.box.left(); });
        // Items far apart on one baseline are separate texts (two columns of a row).
        DrawnLine line{items.first().text, items.first().box};
        for (qsizetype i = 1; i < items.size(); ++i) {
            const Item& item = items.at(i);
            // If the previous text ends at x = 100, an item starting at 130 (gap 30) begins a new
            // line. One starting at 120 (gap 20) is appended with no space between.
            if (item.box.left() - line.box.right() > 24) {
                lines.append(line);
                line = {item.text, item.box};
                continue;
            }
            line.text += item.text;
            line.box = line.box.united(item.box);
        }
        lines.append(line);
    }
    return lines;
}

QList<DrawnLine> drawnLinesContaining(QWidget* widget, const QString& part)
{
    QList<DrawnLine> found;
    for (const DrawnLine& line : drawnLines(widget))
        if (line.text.contains(part)) found.append(line);
    return found;
}
