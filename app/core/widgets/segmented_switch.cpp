/*
 * Keeps a row of checkable buttons in an exclusive QButtonGroup whose ids are the buttons'
 * indexes, so current(), setCurrent() and chosen() all use indexes. _buttons, _icons and _tones
 * grow together in addSegment() and are read by the same index in _restyle(). _restyle() rebuilds
 * each segment's style sheet and icon from the palette, the checked state and the layout
 * direction. It runs after each click, each setCurrent(), each added segment and each palette or
 * direction change.
 */
#include "segmented_switch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include "themed_icon.h"
#include "tone.h"

SegmentedSwitch::SegmentedSwitch(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _group = new QButtonGroup(this);
    _group->setExclusive(true);
    // idClicked comes only from a user click, so setCurrent() emits nothing.
    connect(_group, &QButtonGroup::idClicked, this, [this](int id) {
        _restyle();
        emit chosen(id);
    });
}

QToolButton* SegmentedSwitch::addSegment(const QString& objectName, std::optional<AppIcons::Name> icon, Tone chosenTone)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setToolButtonStyle(!icon ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(40);
    button->setFocusPolicy(Qt::StrongFocus);
    // The id is the index the button takes in _buttons: the third segment added gets id 2.
    _group->addButton(button, int(_buttons.size()));
    _buttons << button;
    _icons << icon;
    _tones << chosenTone;
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    // The first segment starts checked, so the group has a choice from the start; later segments
    // start unchecked.
    if (_buttons.size() == 1) button->setChecked(true);
    _restyle();
    return button;
}

void SegmentedSwitch::setSegmentText(int index, const QString& text)
{
    if (QToolButton* b = segment(index)) {
        b->setText(text);
        b->setAccessibleName(text);
    }
}

int SegmentedSwitch::current() const
{
    // Gives -1 when no button is checked, as before any segment is added.
    return _group->checkedId();
}

void SegmentedSwitch::setCurrent(int index)
{
    // segment() returns null for an index out of range, so a bad index changes nothing.
    if (QToolButton* b = segment(index)) {
        b->setChecked(true);
        _restyle();
    }
}

void SegmentedSwitch::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::LayoutDirectionChange)
        _restyle();
}

void SegmentedSwitch::_restyle()
{
    // The flag keeps a change event raised during restyling from starting a second pass.
    if (_restyling) return;
    _restyling = true;
    const QPalette pal = QApplication::palette(this);
    QColor line = pal.color(QPalette::Text);
    // The border is the text colour at a quarter opacity.
    line.setAlphaF(0.25f);
    for (int i = 0; i < _buttons.size(); ++i) {
        QToolButton* b = _buttons[i];
        const bool on = b->isChecked();
        const QColor tone = ToneColor::of(_tones[i], pal);
        QColor fill = tone;
        fill.setAlphaF(0.16f);
        // The first segment stands at the start of the row: at its right end on a right-to-left page.
        const QString startSide = isRightToLeft() ? QStringLiteral("right") : QStringLiteral("left");
        const QString endSide = isRightToLeft() ? QStringLiteral("left") : QStringLiteral("right");
        const auto rounded = [](const QString& side) {
            return QStringLiteral("border-top-%1-radius: 18px; border-bottom-%1-radius: 18px;").arg(side);
        };
        // Only the outer ends get rounded corners. A lone segment is both first and last, so it is
        // rounded on both sides.
        const QString radius = (i == 0 ? rounded(startSide) : QString())
            + (i == _buttons.size() - 1 ? rounded(endSide) : QString());
        b->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid %1; %2 padding: 6px 14px; color: %3;"
                           " background-color: %4; font-weight: %5; }")
                .arg(line.name(QColor::HexArgb), radius, (on ? tone : pal.color(QPalette::Text)).name(QColor::HexArgb),
                    on ? fill.name(QColor::HexArgb) : QStringLiteral("transparent"),
                    on ? QStringLiteral("bold") : QStringLiteral("normal")));
        if (_icons[i]) b->setIcon(AppIcons::icon(*_icons[i], on ? tone : pal.color(QPalette::Text)));
    }
    _restyling = false;
}
