/*
 * Wraps an rlottie animation. load reads the whole file, parses it with caching off, and rejects
 * anything that has no frames or has no positive frame rate. render maps a progress from 0 to 1
 * onto a frame and draws that frame straight into a QImage's pixels.
 */
#include "splash_animation.h"

#include <QFile>

#include <rlottie.h>

#include <algorithm>
#include <cmath>

#include "core/utils/app_exception.h"

const QString SplashAnimation::kDefaultPath = QStringLiteral(":/animations/splash_animation.json");

std::unique_ptr<SplashAnimation> SplashAnimation::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw AppException(path + QStringLiteral(": ") + file.errorString());
    const QByteArray json = file.readAll();
    // No cache: the key would otherwise make a second load of a changed file answer the first.
    std::unique_ptr<rlottie::Animation> animation
        = rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), std::string(), false);
    if (!animation) throw AppException(path + QStringLiteral(": not a vector animation"));
    // Because the test is negated, it also rejects a frame rate that is NaN.
    if (animation->totalFrame() == 0 || !(animation->frameRate() > 0))
        throw AppException(path + QStringLiteral(": the animation has no frames"));
    return std::unique_ptr<SplashAnimation>(new SplashAnimation(std::move(animation)));
}

SplashAnimation::SplashAnimation(std::unique_ptr<rlottie::Animation> animation) : _animation(std::move(animation))
{
}

SplashAnimation::~SplashAnimation() = default;

std::chrono::milliseconds SplashAnimation::duration() const
{
    // rlottie gives the duration in seconds: 2.5 s rounds to 2500 ms.
    return std::chrono::milliseconds(std::llround(_animation->duration() * 1000.0));
}

int SplashAnimation::frameCount() const
{
    return static_cast<int>(_animation->totalFrame());
}

QImage SplashAnimation::render(double progress, QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty()) return image;
    const int last = frameCount() - 1;
    // Progress is clamped and then scaled onto the frame range: with 60 frames, last is 59, and a
    // progress of 0.5 gives lround(29.5) = 30.
    const size_t frame
        = static_cast<size_t>(std::clamp<long>(std::lround(std::clamp(progress, 0.0, 1.0) * last), 0, last));
    // The surface draws into the image's own pixel buffer, using the image's bytes per line as its
    // stride.
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), size_t(size.width()), size_t(size.height()),
        size_t(image.bytesPerLine()));
    _animation->renderSync(frame, surface, true);
    return image;
}
