/*
 * Plays a SplashAnimation by running a QVariantAnimation once from 0 to 1 over the animation's
 * length. Each step stores the progress and emits changed. Both the player's finished signal and a
 * failed load reach _finish, which emits over only once.
 */
#include "splash_controller.h"

#include <QDebug>
#include <QTimer>

SplashController::SplashController(AppScope& scope, const QString& animationPath, QObject* parent)
    : ScreenController(scope, parent), _path(animationPath)
{
    _player.setStartValue(0.0);
    _player.setEndValue(1.0);
    _player.setLoopCount(1);
    connect(&_player, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _progress = value.toDouble();
        emit changed();
    });
    connect(&_player, &QVariantAnimation::finished, this, &SplashController::_finish);
}

void SplashController::start()
{
    if (_state != State::Idle) return;
    _state = State::Playing;
    try {
        _animation = SplashAnimation::load(_path);
        // duration rounds to whole milliseconds, so an animation shorter than half a millisecond
        // reads as 0 and is refused here.
        if (_animation->duration().count() <= 0)
            throw AppException(_path + QStringLiteral(": the animation has no length"));
    } catch (...) {
        const AppError error = AppError::current();
        qWarning().noquote() << QStringLiteral("Splash animation not played: ") + error.logText();
        _animation.reset();
        _error = error.message();
        // The view hears about it on a later turn, once it has connected to this call's outcome.
        QTimer::singleShot(0, this, &SplashController::_finish);
        return;
    }
    _player.setDuration(int(_animation->duration().count()));
    _player.start();
}

void SplashController::_finish()
{
    // The Over state stops a second finish from emitting over again.
    if (_state == State::Over) return;
    _state = State::Over;
    // Progress is forced to 1 even after a failed load, so a view that draws it reaches the end.
    _progress = 1.0;
    emit changed();
    emit over();
}
