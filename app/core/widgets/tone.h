// The colours of Tone (core/row_card.h) in the palette a widget is drawn with: green and red are
// dark shades on a light theme and light accents on a dark one; Accent is the theme's primary
// colour; Muted is the text colour faded. ToneLabel is a plain-text label in a tone that follows
// a change of theme by itself.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>

#include "core/row_card.h"

namespace ToneColor {
bool isDark(const QPalette& palette);
QColor of(Tone tone, const QPalette& palette);
} // namespace ToneColor

class ToneLabel : public QLabel {
    Q_OBJECT
public:
    explicit ToneLabel(QWidget* parent = nullptr, Tone tone = Tone::Normal);

    void setTone(Tone tone);
    Tone tone() const { return _tone; }
    // The colour the text is drawn in now.
    QColor color() const { return _applied; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _apply();

    Tone _tone = Tone::Normal;
    QColor _applied;
};
