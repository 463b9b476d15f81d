// A row of two or more buttons of which exactly one is chosen (Customers / Suppliers, MONEY IN /
// MONEY OUT). Each segment is a checkable button with its own object name, so tests click it by
// name; choosing one by hand emits chosen(). A segment may have a tone of its own for its chosen
// look (green for money in, red for money out); without one it takes the theme's primary colour.
#pragma once

#include <QList>
#include <QWidget>

#include "core/row_card.h"

class QButtonGroup;
class QToolButton;

class SegmentedSwitch : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedSwitch(QWidget* parent = nullptr);

    QToolButton* addSegment(
        const QString& objectName, std::optional<AppIcons::Name> icon = std::nullopt, Tone chosenTone = Tone::Accent);
    void setSegmentText(int index, const QString& text);
    QToolButton* segment(int index) const { return _buttons.value(index); }
    int count() const { return int(_buttons.size()); }

    int current() const;
    void setCurrent(int index); // without emitting chosen()

signals:
    void chosen(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _restyle();

    QButtonGroup* _group = nullptr;
    QList<QToolButton*> _buttons;
    QList<std::optional<AppIcons::Name>> _icons;
    QList<Tone> _tones;
    bool _restyling = false;
};
