// The rules of the splash: load the animation, play it once from the start over its own length,
// then say that the splash is over. An animation that cannot be loaded does not hold start-up up:
// the splash is over at once and error() says why (the view shows it on the screen that follows).
//
//   idle --start--> playing --(its length has passed)--> over
//            \--(cannot load)------------------------------^   (error set)
#pragma once

#include <QString>
#include <QVariantAnimation>

#include <memory>

#include "core/screen_controller.h"
#include "splash_animation.h"

class SplashController : public ScreenController {
    Q_OBJECT
public:
    enum class State { Idle, Playing, Over };

    SplashController(AppScope& scope, const QString& animationPath, QObject* parent = nullptr);

    State state() const { return _state; }
    double progress() const { return _progress; }
    // The animation, once loaded (null before and when it could not be loaded).
    const SplashAnimation* animation() const { return _animation.get(); }
    // Why the animation could not be played; empty when it played.
    const QString& error() const { return _error; }

    // Loads and plays; a second call does nothing. "over" comes on a later turn of the event
    // loop, never inside this call.
    void start();

signals:
    void over(); // once

private:
    void _finish();

    const QString _path;
    std::unique_ptr<SplashAnimation> _animation;
    QVariantAnimation _player;
    State _state = State::Idle;
    double _progress = 0;
    QString _error;
};
