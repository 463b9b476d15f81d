// A small circular progress indicator without a known end: an arc that turns round a ring while
// the widget is shown (its timer runs only then); once told the share of the work done, the arc
// stands still and shows that share. Colour, diameter and stroke are the caller's, so it can sit
// on a coloured title bar as well as on a page.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <optional>

class BusyRing : public QWidget {
    Q_OBJECT
public:
    explicit BusyRing(const QColor& color, int diameter = 20, qreal stroke = 2, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    // A share of the work done (0 to 1): the ring stops turning and its arc grows clockwise from
    // the top to that share. None: it turns again.
    void setProgress(std::optional<double> done);
    std::optional<double> progress() const { return _progress; }
    // Where the arc begins, in degrees; it advances while the ring is shown.
    int angle() const { return _angle; }
    bool isTurning() const { return _timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _color;
    qreal _stroke;
    int _angle = 90;
    std::optional<double> _progress;
    QTimer _timer;
};
