// A document still being built when the program quits (a print asked for just before the window
// closed) is finished before the application goes: the build lays its text out with the
// application's fonts, which go with it.
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <unistd.h>

#include "services/document_hand_over.h"
#include "services/pdf_fonts.h"

namespace {

std::binary_semaphore quitting{0};
void letTheBuildGoOn() { quitting.release(); }

// Quits the application (its destructor, as at the end of main) while a build is under way, then
// leaves with 0 when the build had finished by then.
[[noreturn]] void quitWhileABuildRuns()
{
    std::atomic<bool> built{false};
    DocumentHandOver::pool();
    // Clean-up routines run last-added first: the build is let go on as the application goes,
    // before anything the pool itself does then.
    qAddPostRoutine(letTheBuildGoOn);
    const QFuture<double> build = DocumentHandOver::build([&built] {
        quitting.acquire();
        QFont font(PdfFonts::families().first());
        const QString line = QStringLiteral("Ravi Traders, 12 x Basmati Rice 5 kg @ ₹ 1,180.00 ").repeated(8);
        double width = 0;
        for (int i = 0; i < 4000; ++i) {
            font.setPointSizeF(8 + i % 7);
            width += QFontMetricsF(font).horizontalAdvance(line + QString::number(i));
        }
        built = width > 0;
        return width;
    });
    qApp->~QCoreApplication(); // the test program's application, never touched again: _exit follows
    _exit(built ? 0 : 3);
}

} // namespace

TEST(DocumentBuilds, ABuildUnderWayWhenTheProgramQuitsIsFinishedFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitWhileABuildRuns(), ::testing::ExitedWithCode(0), "");
}
