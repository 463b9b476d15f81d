/*
 * Gives widgets icons tinted from the application palette and sets them again when the palette
 * changes. Each follow() overload makes a Follower that is a child of the watched widget, so it is
 * deleted with that widget. The Follower filters the widget's events and calls its setter with a
 * fresh icon at once and on each palette change. Followers for buttons, labels and actions also
 * track the widget's layout direction, so icons that point along the page are mirrored on a
 * right-to-left page.
 */
#include "themed_icon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include "glyph.h"
#include "tone.h"

namespace {

// Sets the icon again when the application's palette changes (a new theme).
class Follower : public QObject {
public:
    Follower(QWidget* watched, AppIcons::Name name, Tone tone, bool alongThePage, std::function<void(const QIcon&)> set)
        : QObject(watched), _watched(watched), _name(name), _tone(tone), _along(alongThePage), _set(std::move(set))
    {
        watched->installEventFilter(this);
        apply();
    }
    void apply()
    {
        // A follower that does not track the page always asks for the left-to-right icon, so its
        // arrows are never mirrored.
        const Qt::LayoutDirection direction = _along ? _watched->layoutDirection() : Qt::LeftToRight;
        _set(ThemedIcon::forPage(_name, ToneColor::of(_tone, QApplication::palette()), direction));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange
            || (_along && event->type() == QEvent::LayoutDirectionChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* _watched;
    AppIcons::Name _name;
    Tone _tone;
    bool _along;
    std::function<void(const QIcon&)> _set;
};

} // namespace

QIcon ThemedIcon::forPage(AppIcons::Name name, const QColor& color, Qt::LayoutDirection direction)
{
    // Only ChevronRight and Back are redrawn mirrored. Every other icon, and any icon on a
    // left-to-right page, is the plain AppIcons one.
    if (direction != Qt::RightToLeft || !pointsAlong(name)) return AppIcons::icon(name, color);
    return Glyph::icon([name](QPainter& p, const QRect& r, const QColor& c) {
        AppIcons::paintOnwards(p, r, name, c, Qt::RightToLeft);
    }, color, color);
}

bool ThemedIcon::pointsAlong(AppIcons::Name name)
{
    return name == AppIcons::Name::ChevronRight || name == AppIcons::Name::Back;
}

void ThemedIcon::follow(QWidget* watched, AppIcons::Name name, Tone tone, std::function<void(const QIcon&)> set)
{
    new Follower(watched, name, tone, false, std::move(set));
}

void ThemedIcon::follow(QAbstractButton* button, AppIcons::Name name, Tone tone)
{
    new Follower(button, name, tone, true, [button](const QIcon& icon) { button->setIcon(icon); });
}

void ThemedIcon::follow(QLabel* label, AppIcons::Name name, Tone tone, int size)
{
    new Follower(label, name, tone, true, [label, size](const QIcon& icon) { label->setPixmap(icon.pixmap(size, size)); });
}

void ThemedIcon::follow(QWidget* owner, QAction* action, AppIcons::Name name, Tone tone)
{
    // The Follower does not own the action, so a QPointer makes the setter skip an action deleted
    // before its owner widget.
    QPointer<QAction> guarded(action);
    new Follower(owner, name, tone, true, [guarded](const QIcon& icon) {
        if (guarded) guarded->setIcon(icon);
    });
}
