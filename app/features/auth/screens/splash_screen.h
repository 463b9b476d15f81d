// The first screen of the application: on white whatever the theme, the animation (300 x 300,
// scaled to fit without cropping) and below it the product name in bold teal. It plays the
// animation once and then puts the sign-in check in its place (the whole stack, so going back
// never returns here). When the animation cannot be played the check follows at once and the
// reason shows in the snack bar. While the animation plays, the sign-in screen is drawn once,
// unseen, so that its first frame after the splash does not pay for first-time look-ups.
#pragma once

#include <QString>

#include "core/widgets/screen.h"
#include "features/auth/controllers/splash_controller.h"

class QLabel;

class SplashScreen : public Screen {
    Q_OBJECT
public:
    explicit SplashScreen(
        AppScope& scope, const QString& animationPath = SplashAnimation::kDefaultPath, QWidget* parent = nullptr);

    SplashController& controller() { return _controller; }
    QWidget* animationView() const { return _animationView; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _over();
    void _prepareNext();

    SplashController _controller;
    QWidget* _animationView = nullptr;
    QLabel* _name = nullptr;
    bool _preparedNext = false;
};
