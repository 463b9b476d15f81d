// The splash's rules: it plays its animation once over the animation's own length and is then
// over; an animation that cannot be loaded never holds start-up up.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "features/auth/controllers/splash_controller.h"
#include "screen_harness.h"

namespace {

// A Lottie file of `frames` frames at 60 per second: one square that grows.
QString writeAnimation(const QTemporaryDir& dir, int frames)
{
    // Tests SplashController and SplashAnimation using Lottie files that are written at test time
    // into a temporary directory. writeAnimation fills a fixed template with a frame count, and
    // opaquePixels judges a rendered frame by counting the pixels that show anything. The playback
    // tests go through start(), a QSignalSpy on over and TestEnv::waitUntil. The shipped-animation
    // test loads and renders the packaged file directly, with no controller.
    const QString path = dir.filePath(QStringLiteral("tiny.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // QString::arg replaces every %1 in the template, so the frame count goes into each place that
    // holds it.
    file.write(QStringLiteral(
        R"({"v":"5.7.0","fr":60,"ip":0,"op":%1,"w":40,"h":40,"layers":[{"ddd":0,"ind":1,"ty":4,"nm":"s","sr":1,)"
        R"("ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[20,20,0]},"a":{"a":0,"k":[0,0,0]},)"
        R"("s":{"a":1,"k":[{"t":0,"s":[10,10,100],"e":[100,100,100],"i":{"x":[1,1,1],"y":[1,1,1]},"o":{"x":[0,0,0],"y":[0,0,0]}},{"t":%1}]}},)"
        R"("shapes":[{"ty":"rc","d":1,"s":{"a":0,"k":[40,40]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0}},)"
        R"({"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1}],"ip":0,"op":%1,"st":0}]})")
                   .arg(frames)
                   .toUtf8());
    return path;
}

int opaquePixels(const QImage& image)
{
    int n = 0;
    // Any alpha above zero counts, so partly transparent edge pixels count as drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

TEST(SplashController, PlaysOnceOverTheAnimationsLengthThenIsOver)
{
    ScreenHarness h;
    QTemporaryDir dir;
    // 13 frames, numbered 0 to 12, make 12 steps; at 60 per second that is 12/60 s = 200 ms, the
    // duration checked below.
    SplashController splash(h.scope(), writeAnimation(dir, 13)); // 12 frame steps at 60 per second
    QSignalSpy over(&splash, &SplashController::over);
    QElapsedTimer clock;
    clock.start();
    splash.start();
    splash.start(); // a second start changes nothing
    ASSERT_NE(splash.animation(), nullptr);
    EXPECT_EQ(splash.animation()->duration().count(), 200);
    EXPECT_EQ(splash.animation()->frameCount(), 13);
    EXPECT_EQ(splash.state(), SplashController::State::Playing);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return over.count() > 0; }));
    // 190 leaves a 10 ms margin under the 200 ms length.
    EXPECT_GE(clock.elapsed(), 190) << "not before its own length";
    EXPECT_EQ(splash.state(), SplashController::State::Over);
    EXPECT_DOUBLE_EQ(splash.progress(), 1.0);
    EXPECT_TRUE(splash.error().isEmpty());
    // Settling after over lets any timer still pending fire, so a second over would show in the
    // count.
    h.settle();
    EXPECT_EQ(over.count(), 1) << "played once";
}

TEST(SplashController, AnAnimationThatCannotLoadEndsTheSplashAtOnceWithTheReason)
{
    ScreenHarness h;
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.json")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{ this is not an animation");
    junk.close();
    const struct {
        const char* what;
        QString path;
        const char* reasonHas;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("missing.json")), "missing.json"},
        {"not an animation", junk.fileName(), "not a vector animation"},
        {"no frames", writeAnimation(dir, 0), "no frames"},
    };
    for (const auto& c : cases) {
        SplashController splash(h.scope(), c.path);
        QSignalSpy over(&splash, &SplashController::over);
        splash.start();
        // A failure is reported later from the event loop, so the count is 0 when start() returns
        // and 1 after the wait.
        EXPECT_EQ(over.count(), 0) << c.what << ": never inside start()";
        ASSERT_TRUE(TestEnv::waitUntil([&] { return over.count() == 1; })) << c.what;
        EXPECT_EQ(splash.animation(), nullptr) << c.what;
        EXPECT_TRUE(splash.error().contains(QLatin1String(c.reasonHas)))
            << c.what << ": " << splash.error().toStdString();
    }
}

TEST(SplashController, TheShippedAnimationLoadsAndDrawsItsLastPicture)
{
    auto animation = SplashAnimation::load(SplashAnimation::kDefaultPath);
    EXPECT_GT(animation->duration().count(), 1000);
    EXPECT_LT(animation->duration().count(), 4000) << "the splash should not keep the user long";
    const QImage first = animation->render(0.0, QSize(150, 150));
    const QImage last = animation->render(1.0, QSize(150, 150));
    EXPECT_EQ(opaquePixels(first), 0) << "it starts from nothing";
    // 150 × 150 / 4 is 5625 pixels, a quarter of the box.
    EXPECT_GT(opaquePixels(last), 150 * 150 / 4) << "and ends on the full mark";
    // Scaled to fit without cropping: a wide box keeps the picture square, centred.
    const QImage wide = animation->render(1.0, QSize(300, 150));
    // Fitted into a 300 × 150 box, the square picture is 150 × 150 and centred over x 75 to 224,
    // so x 10 falls in the empty margin and x 150 at the middle.
    EXPECT_EQ(qAlpha(wide.pixel(10, 75)), 0);
    EXPECT_GT(qAlpha(wide.pixel(150, 75)), 0);
}
