// The questions that decide whether work is lost show their whole text in every language, on a
// phone and on a desktop window: the question about changes not in the cloud and its second
// confirmation, the questions before leaving a bill or a form with work not saved, and the
// sign-out question with changes waiting. For each, the ink of every glyph drawn (not only its
// advance: a matra or the tail of a bari ye reaches past it) lies inside its label, every
// character of the text is drawn, the labels and buttons lie inside the dialog, and the dialog
// inside the window.
#include <QAbstractButton>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QTextItem>

#include <gtest/gtest.h>

#include <functional>

#include "core/widgets/confirm_dialog.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/screen.h"
#include "generated/app_localizations.h"
#include "generated/app_localizations_own.h"
#include "screen_harness.h"

namespace {

// Characters that leave no ink and that a label may add, drop or turn into line breaks:
// whitespace, the bidi embeddings and overrides U+202A to U+202E, the isolates U+2066 to U+2069,
// and the LRM and RLM marks.
bool skipped(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F;
}

// The characters of a text that show, sorted: what a label must draw, in whatever order its lines
// put them.
QString shownCharacters(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!skipped(c)) out += c;
    // Sorting makes the comparison blind to order, because bidi reordering and wrapping change the
    // order in which runs are drawn; for example, "ab c" and "c ab" both give "abc".
    std::sort(out.begin(), out.end());
    return out;
}

// Where the glyphs of a run drawn at `origin` (its left end on the baseline) leave ink: the run is
// drawn again alone, in its font and direction, on a canvas with room all round, and the inked
// pixels measured.
QRectF inkOf(const QTextItem& item, const QPointF& origin)
{
    const QFontMetricsF metrics(item.font());
    // A padding of two line heights on every side leaves room for ink that reaches far past the
    // advance or above and below the line; with a line height of 20 the canvas is the advance plus
    // 80 wide and 100 high.
    const qreal pad = std::ceil(metrics.height() * 2);
    // The wider of the two advances keeps the canvas wide enough when the item's width and a fresh
    // measurement of its text disagree.
    const qreal advance = std::max<qreal>(item.width(), metrics.horizontalAdvance(item.text()));
    QImage canvas(QSize(int(advance + 2 * pad), int(metrics.height() + 2 * pad)), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(item.font());
        painter.setPen(Qt::black);
        // The run is redrawn in its own direction so that right-to-left text is shaped the same
        // way it was in the label.
        painter.setLayoutDirection((item.renderFlags() & QTextItem::RightToLeft) ? Qt::RightToLeft : Qt::LeftToRight);
        // The run starts at (pad, pad + ascent), so that canvas point stands for `origin`, the
        // run's left end on the baseline.
        painter.drawText(QPointF(pad, pad + metrics.ascent()), item.text());
    }
    int left = canvas.width(), right = -1, top = canvas.height(), bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            // Pixels with alpha under 40 are faint anti-aliased fringe and are not counted as ink.
            if (qAlpha(line[x]) < 40) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // No inked pixel, as for a space, gives an empty rectangle, which expectWholeTextInside skips.
    if (right < 0) return {};
    // The canvas box is moved back to `origin`. For example, with pad 40 and ascent 15, ink
    // starting at canvas row 50 lies at origin.y - 5, five pixels above the baseline. The +1 is
    // there because right and bottom are inclusive pixel indices.
    return QRectF(origin.x() + left - pad, origin.y() + top - pad - metrics.ascent(), right - left + 1, bottom - top + 1);
}

// One drawn run: its text, and its ink in the coordinates of the device it was drawn on.
struct Drawn {
    QString text;
    QRectF ink;
};

// A paint device that keeps, for every run of text drawn on it, the run and its ink.
class InkEngine : public QPaintEngine {
public:
    // The engine claims every feature, so the painter hands text to drawTextItem as text items
    // instead of emulating them some other way.
    InkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform is tracked; it carries the offsets that rendering applies, and the ink of
    // each run is mapped through it.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) _transform = state.transform();
    }
    // Every other primitive is dropped: only where text is inked matters here.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    // `p` is in the painter's current logical coordinates, so the ink is measured around `p` and
    // then mapped by the transform into device coordinates.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        runs.append({item.text(), _transform.mapRect(inkOf(item, p))});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Drawn> runs;

private:
    QTransform _transform;
};

// A paint device the size of the label, which does not draw pixels of its own but records the text
// runs drawn on it.
class InkDevice : public QPaintDevice {
public:
    explicit InkDevice(QSize size) : _size(size) {}
    // The engine is mutable because paintEngine is const but must hand out a pointer the painter
    // writes through.
    QPaintEngine* paintEngine() const override { return &_engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return _size.width();
        case PdmHeight: return _size.height();
        // Millimetres from pixels at 96 dpi, since 254/960 equals 25.4/96; for example, 960 pixels
        // give 254 mm.
        case PdmWidthMM: return _size.width() * 254 / 960;
        case PdmHeightMM: return _size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        // A fixed 96 dpi, so fonts resolve their sizes as they would on a 96-dpi screen.
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    // Returns a copy, read after the painter has finished.
    QList<Drawn> runs() const { return _engine.runs; }

private:
    QSize _size;
    mutable InkEngine _engine;
};

// The label is rendered with DrawChildren only, without its window background, and the painter
// takes the label's layout direction so its text lays out as it does on screen.
QList<Drawn> drawnRuns(QLabel* label)
{
    InkDevice device(label->size());
    {
        QPainter painter(&device);
        painter.setLayoutDirection(label->layoutDirection());
        label->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return device.runs();
}

// Fails with what went past which edge.
void expectWholeTextInside(QLabel* label, const char* what)
{
    SCOPED_TRACE(what);
    const QList<Drawn> runs = drawnRuns(label);
    QString drawn;
    // Half a pixel of slack on each side, because the ink is measured in whole pixels while the
    // label's rectangle is exact.
    const QRectF inside = QRectF(label->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const Drawn& run : runs) {
        // Runs without ink still add their text, so spaces and marks cannot make the character
        // check fail.
        drawn += run.text;
        if (run.ink.isEmpty()) continue; // a space, a directional mark: no ink
        EXPECT_TRUE(inside.contains(run.ink)) << "\"" << run.text.toStdString() << "\" inks " << run.ink.left() << ".."
                                              << run.ink.right() << " x " << run.ink.top() << ".." << run.ink.bottom()
                                              << " in a label of " << label->width() << " x " << label->height();
    }
    // Every visible character of the label's text must appear in some drawn run, whatever the
    // order of the lines.
    EXPECT_EQ(shownCharacters(drawn), shownCharacters(label->text())) << "every character drawn";
}

void expectInside(QWidget* part, QWidget* dialog, const char* what)
{
    // The part's rectangle, mapped into dialog coordinates, must lie wholly inside the dialog's
    // own rectangle.
    const QRect place(part->mapTo(dialog, QPoint(0, 0)), part->size());
    EXPECT_TRUE(dialog->rect().contains(place)) << what << " at " << place.x() << "," << place.y() << " " << place.width()
                                                << "x" << place.height() << " in a dialog of " << dialog->width() << "x"
                                                << dialog->height();
}

// A screen with typed work not saved: leaving it asks first.
class FormWithWork : public Screen {
public:
    using Screen::Screen;
    // Always reports unsaved work, so that leaving the screen (mayLeave) opens a question instead
    // of leaving at once.
    bool hasUnsavedWork() const override { return true; }
};

// A named way of opening one of the questions over a screen.
struct Question {
    const char* name;
    // Opens the question over the screen; the harness's language is set.
    std::function<void(ScreenHarness&, Screen*)> open;
};

const QList<Question>& questions()
{
    // Built once, on first use, and shared by every run of the parameterized test.
    static const QList<Question> list = {
        {"changes not in the cloud", [](ScreenHarness& h, Screen* on) {
             // WaitingWork is given as bills, payments and changes, going by the LossQuestion
             // cases; 12, 3 and 7 give the longest form of the message.
             ConfirmDialog::askAboutLoss(on, WaitingWork{12, 3, 7}, h.scope().l10n().languageCode());
         }},
        {"one change not in the cloud", [](ScreenHarness& h, Screen* on) {
             // A single change, so the singular wording is also fitted.
             ConfirmDialog::askAboutLoss(on, WaitingWork{0, 0, 1}, h.scope().l10n().languageCode());
         }},
        {"delete them for good", [](ScreenHarness& h, Screen* on) {
             // Confirms the first question and waits until a different ConfirmDialog, the second
             // confirmation, is open; that second dialog is the one the fit test checks.
             ConfirmDialog::askAboutLoss(on, WaitingWork{12, 3, 7}, h.scope().l10n().languageCode());
             ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
             QWidget* first = h.dialog<ConfirmDialog>();
             h.dialog<ConfirmDialog>()->confirmButton()->click();
             ASSERT_TRUE(TestEnv::waitUntil([&] {
                 return h.dialog<ConfirmDialog>() != nullptr && h.dialog<ConfirmDialog>() != first;
             }));
         }},
        {"leave a bill", [](ScreenHarness& h, Screen* on) {
             // The leave-a-bill texts come from the app's own localizations, and the cancel button
             // takes the focus.
             const AppLocalizationsOwn own(h.scope().l10n());
             ConfirmDialog::ask(on, own.leaveBillTitle(), own.leaveBillMessage(), own.leave(), own.stay(), true,
                                ConfirmDialog::Focus::Cancel);
         }},
        {"leave a form", [](ScreenHarness&, Screen* on) { on->mayLeave(); }},
        {"sign out with changes waiting", [](ScreenHarness& h, Screen* on) {
             // The sign-out message is the question, a blank line, and then the waiting-work text,
             // so the label has to fit two paragraphs.
             const AppLocalizations t = h.scope().l10n();
             const QString code = t.languageCode();
             ConfirmDialog::ask(on, t.logout(),
                                KitTexts::text(KitTexts::Word::LogoutQuestion, code) + QStringLiteral("\n\n")
                                    + AppLocalizationsOwn(t).logoutWaiting(WaitingWork{12, 3, 7}),
                                t.logout(), KitTexts::text(KitTexts::Word::Cancel, code), true);
         }},
    };
    return list;
}

// One test case: a language code and the window size of the harness.
struct Fit {
    const char* language;
    QSize window;
};

class QuestionFit : public ::testing::TestWithParam<Fit> {};

} // namespace

TEST_P(QuestionFit, EveryQuestionShowsItsWholeText)
{
    // Each case builds its own harness in the given language and window size, so every question is
    // fitted under exactly those conditions.
    const Fit fit = GetParam();
    HarnessOptions options;
    options.size = fit.window;
    options.language = QString::fromLatin1(fit.language);
    ScreenHarness h(options);
    for (const Question& question : questions()) {
        SCOPED_TRACE(question.name);
        // A fresh screen with unsaved work for each question, so one question cannot leave state
        // behind for the next.
        auto* screen = new FormWithWork(h.scope());
        h.show(screen);
        question.open(h, screen);
        // The dialog may open only after the event loop runs, so the test waits for it and then
        // settles its layout.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
        h.settle();
        ConfirmDialog* dialog = h.dialog<ConfirmDialog>();
        // The window's rectangle in global coordinates, to compare with the dialog's frame
        // geometry.
        const QRect window(h.window().mapToGlobal(QPoint(0, 0)), h.window().size());
        EXPECT_TRUE(window.contains(dialog->frameGeometry()))
            << "a dialog of " << dialog->width() << "x" << dialog->height() << " over a window of " << window.width()
            << "x" << window.height();
        // The title and message labels are found by object name; without them nothing else can be
        // checked.
        auto* title = dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"));
        ASSERT_TRUE(title && message);
        expectWholeTextInside(title, "title");
        expectWholeTextInside(message, "message");
        expectInside(title, dialog, "title");
        expectInside(message, dialog, "message");
        // The two buttons are cast to their common base only so that they can be looped over
        // together.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog->confirmButton()),
                                        static_cast<QAbstractButton*>(dialog->cancelButton())})
            expectInside(button, dialog, "button");
        // Close every question this one opened.
        while (ConfirmDialog* open = h.dialog<ConfirmDialog>()) {
            // Rejecting one question can leave another open, as after the second confirmation, so
            // the loop rejects and settles until no ConfirmDialog is left.
            open->reject();
            h.settle();
        }
    }
}

// Hindi, Urdu and English are checked at both sizes; the other languages at phone size, with
// Malayalam and Tamil also at desktop size.
INSTANTIATE_TEST_SUITE_P(Languages, QuestionFit,
                         ::testing::Values(Fit{"hi", ScreenHarness::kPhone}, Fit{"hi", ScreenHarness::kDesktop},
                                           Fit{"ur", ScreenHarness::kPhone}, Fit{"ur", ScreenHarness::kDesktop},
                                           Fit{"en", ScreenHarness::kPhone}, Fit{"en", ScreenHarness::kDesktop},
                                           Fit{"bn", ScreenHarness::kPhone}, Fit{"gu", ScreenHarness::kPhone},
                                           Fit{"kn", ScreenHarness::kPhone}, Fit{"ml", ScreenHarness::kPhone},
                                           Fit{"mr", ScreenHarness::kPhone}, Fit{"or", ScreenHarness::kPhone},
                                           Fit{"pa", ScreenHarness::kPhone}, Fit{"ta", ScreenHarness::kPhone},
                                           Fit{"te", ScreenHarness::kPhone}, Fit{"ml", ScreenHarness::kDesktop},
                                           Fit{"ta", ScreenHarness::kDesktop}),
                         [](const ::testing::TestParamInfo<Fit>& info) {
                             // Test names read like "hi_phone" or "ur_desktop".
                             return std::string(info.param.language) + (info.param.window == ScreenHarness::kPhone
                                                                           ? "_phone" : "_desktop");
                         });

// The question and its second confirmation agree with the number of changes: one change is one.
TEST(LossQuestion, SaysOneChangeForOneAndChangesForMore)
{
    // A language, the waiting work, and the exact texts expected of the first question and of its
    // second confirmation.
    struct Case {
        const char* language;
        WaitingWork changes;
        QString first, second;
    };
    // The English cases cover one change, two changes, one bill, and bills together with a
    // payment, so the wording must match the counts and the kinds of work.
    const QList<Case> cases = {
        {"en", {0, 0, 1},
         "1 change on this device is not in the cloud yet. Going on deletes it from this device for good. Try again "
         "later, when the cloud can be reached, or delete it.",
         "1 change that is only on this device will be lost and cannot be brought back."},
        {"en", {0, 0, 2},
         "2 changes on this device are not in the cloud yet. Going on deletes them from this device for good. Try "
         "again later, when the cloud can be reached, or delete them.",
         "2 changes that are only on this device will be lost and cannot be brought back."},
        {"en", {1, 0, 0},
         "1 bill on this device is not in the cloud yet. Going on deletes it from this device for good. Try again "
         "later, when the cloud can be reached, or delete it.",
         "1 bill that is only on this device will be lost and cannot be brought back."},
        {"en", {2, 1, 0},
         "2 bills and 1 payment on this device are not in the cloud yet. Going on deletes them from this device for "
         "good. Try again later, when the cloud can be reached, or delete them.",
         "2 bills and 1 payment that are only on this device will be lost and cannot be brought back."},
        {"hi", {0, 0, 1},
         QString::fromUtf8("इस डिवाइस का 1 बदलाव अभी क्लाउड में नहीं है। आगे बढ़ने पर वह इस डिवाइस से हमेशा के लिए हट "
                           "जाएगा। क्लाउड से जुड़ने पर बाद में फिर कोशिश करें, या उसे हटा दें।"),
         QString::fromUtf8("केवल इस डिवाइस पर मौजूद 1 बदलाव खो जाएगा और वापस नहीं लाया जा सकेगा।")},
        {"ur", {0, 0, 1},
         QString::fromUtf8("اس ڈیوائس کی 1 تبدیلی ابھی کلاؤڈ میں نہیں ہے۔ آگے بڑھنے سے وہ اس ڈیوائس سے ہمیشہ کے لیے حذف "
                           "ہو جائے گی۔ کلاؤڈ سے رابطہ ہونے پر بعد میں دوبارہ کوشش کریں، یا اسے حذف کریں۔"),
         QString::fromUtf8("صرف اس ڈیوائس پر موجود 1 تبدیلی ضائع ہو جائے گی اور واپس نہیں لائی جا سکے گی۔")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        HarnessOptions options;
        options.language = QString::fromLatin1(c.language);
        ScreenHarness h(options);
        auto* screen = new FormWithWork(h.scope());
        h.show(screen);
        // The language is passed as the harness option's code, so the texts are in that language.
        ConfirmDialog::askAboutLoss(screen, c.changes, options.language);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
        ConfirmDialog* first = h.dialog<ConfirmDialog>();
        // The message is compared exactly, checking the wording and not only the fit.
        EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), c.first);
        first->confirmButton()->click();
        // The second confirmation counts only when a dialog other than the first is open.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() && h.dialog<ConfirmDialog>() != first; }));
        EXPECT_EQ(h.dialog<ConfirmDialog>()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), c.second);
        // The dialog is closed and the loop settled before the next case builds its own harness.
        h.dialog<ConfirmDialog>()->reject();
        h.settle();
    }
}
