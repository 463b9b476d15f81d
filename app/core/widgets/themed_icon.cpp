#include "themed_icon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include "tone.h"

namespace {

// Sets the icon again when the application's palette changes (a new theme).
class Follower : public QObject {
public:
    Follower(QWidget* watched, AppIcons::Name name, Tone tone, std::function<void(const QIcon&)> set)
        : QObject(watched), _name(name), _tone(tone), _set(std::move(set))
    {
        watched->installEventFilter(this);
        apply();
    }
    void apply() { _set(AppIcons::icon(_name, ToneColor::of(_tone, QApplication::palette()))); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) apply();
        return QObject::eventFilter(watched, event);
    }

private:
    AppIcons::Name _name;
    Tone _tone;
    std::function<void(const QIcon&)> _set;
};

} // namespace

void ThemedIcon::follow(QWidget* watched, AppIcons::Name name, Tone tone, std::function<void(const QIcon&)> set)
{
    new Follower(watched, name, tone, std::move(set));
}

void ThemedIcon::follow(QAbstractButton* button, AppIcons::Name name, Tone tone)
{
    follow(button, name, tone, [button](const QIcon& icon) { button->setIcon(icon); });
}

void ThemedIcon::follow(QLabel* label, AppIcons::Name name, Tone tone, int size)
{
    follow(label, name, tone, [label, size](const QIcon& icon) { label->setPixmap(icon.pixmap(size, size)); });
}

void ThemedIcon::follow(QWidget* owner, QAction* action, AppIcons::Name name, Tone tone)
{
    QPointer<QAction> guarded(action);
    follow(owner, name, tone, [guarded](const QIcon& icon) {
        if (guarded) guarded->setIcon(icon);
    });
}
