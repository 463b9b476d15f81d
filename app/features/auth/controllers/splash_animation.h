// SplashAnimation: a vector animation in the Lottie JSON form, drawn by rlottie. It knows its own
// length (frames over frame rate) and draws the picture at any point of its run into an image of
// the size asked for, keeping its proportions. Loading reads the whole file at once; a file that
// cannot be read or is not an animation fails with the reason.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <memory>

namespace rlottie {
class Animation;
}

class SplashAnimation {
public:
    // The animation shipped with the application.
    static const QString kDefaultPath; // ":/animations/splash_animation.json"

    // Throws AppException with the reason when the file cannot be read or holds no animation.
    static std::unique_ptr<SplashAnimation> load(const QString& path);
    ~SplashAnimation();

    std::chrono::milliseconds duration() const;
    int frameCount() const;
    // The picture at progress 0 (first frame) to 1 (last frame), centred in a transparent image of
    // the size given (device pixels).
    QImage render(double progress, QSize size) const;

private:
    explicit SplashAnimation(std::unique_ptr<rlottie::Animation> animation);
    std::unique_ptr<rlottie::Animation> _animation;
};
