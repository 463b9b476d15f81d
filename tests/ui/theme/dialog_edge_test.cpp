// Dialogs and sheets stand out from what lies behind them: a dialog's background is the screen's
// own colour, so without a drawn edge a dialog over a screen (or a dialog over a dialog) reads as
// one panel, in the dark theme most of all. These read the pixels a user sees at the dialog's
// edge and compare them with the backdrop, plain and dimmed as the screenshots show it. And on a
// desktop every sheet that rises from the bottom sits in the same place.
#include <QImage>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "core/widgets/bottom_sheet.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/notice_dialog.h"
#include "features/billing/screens/attachment_source_sheet.h"
#include "features/marketing/screens/item_picker_sheet.h"
#include "features/settings/screens/legal_document_sheet.h"
#include "screen_harness.h"

namespace {

// What the screenshot tool lays over the window under an open dialog.
QColor dimmed(const QColor& c)
{
    const double a = 96.0 / 255.0;
    return QColor::fromRgbF(float(c.redF() * (1 - a)), float(c.greenF() * (1 - a)), float(c.blueF() * (1 - a)));
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A difference of colour a reader sees at a glance (the dark theme's dialog on its dimmed backdrop,
// #0F172A on #090E1A, is 31).
constexpr int kVisible = 60;

struct Opened {
    const char* name;
    std::function<QDialog*(ScreenHarness&, QWidget*)> open;
};

const Opened kDialogs[] = {
    {"confirm",
        [](ScreenHarness& h, QWidget* screen) -> QDialog* {
            ConfirmDialog::ask(screen, "Delete bill?", "This will revert stock and party balance.", "Delete", "Cancel");
            return h.dialog<ConfirmDialog>();
        }},
    {"notice",
        [](ScreenHarness& h, QWidget* screen) -> QDialog* {
            NoticeDialog::show(screen, "Save Failed", "The bill was not saved.", "OK");
            return h.dialog<NoticeDialog>();
        }},
    {"bottom sheet",
        [](ScreenHarness& h, QWidget* screen) -> QDialog* {
            (new BottomSheet(screen, 0.4, "Attach Purchase Bill", "Close"))->open();
            return h.dialog<BottomSheet>();
        }},
    // Its tinted header reaches the sheet's edges.
    {"legal document sheet",
        [](ScreenHarness& h, QWidget* screen) -> QDialog* {
            LegalDocumentSheet::show(screen, "Terms & Conditions", "1. Use of the app.\n2. Your data.", "Close");
            return h.dialog<LegalDocumentSheet>();
        }},
};

} // namespace

TEST(DialogEdge, EveryDialogHasAVisibleEdgeOverItsBackdropInBothThemes)
{
    for (bool dark : {true, false}) {
        for (const Opened& d : kDialogs) {
            SCOPED_TRACE(std::string(d.name) + (dark ? " dark" : " light"));
            ScreenHarness h(HarnessOptions{ScreenHarness::kDesktop, dark});
            auto* screen = new QWidget;
            h.show(screen);
            QDialog* dialog = d.open(h, screen);
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog->isVisible() && dialog->width() > 0; }, 5000));
            h.settle();
            const QImage shown = dialog->grab().toImage();
            const QImage behind = h.window().grab().toImage();
            const QColor backdrop = behind.pixelColor(behind.width() / 2, behind.height() / 2);
            const int w = shown.width(), hgt = shown.height();
            const QPoint sides[] = {{w / 2, 0}, {0, hgt / 2}, {w - 1, hgt / 2}, {w / 2, hgt - 1}};
            for (const QPoint& at : sides) {
                const QColor edge = shown.pixelColor(at);
                EXPECT_GE(distance(edge, backdrop), kVisible)
                    << "edge " << edge.name().toStdString() << " at " << at.x() << "," << at.y() << " on "
                    << backdrop.name().toStdString();
                EXPECT_GE(distance(edge, dimmed(backdrop)), kVisible)
                    << "edge " << edge.name().toStdString() << " at " << at.x() << "," << at.y() << " on dimmed "
                    << dimmed(backdrop).name().toStdString();
            }
        }
    }
}

// Every sheet rises from the bottom the same way: on a desktop window the kit's sheets, the item
// picker and a legal document take the same width, centred, and stand on the window's bottom edge,
// also when their content needs more than their share of the height (the attachment sheet's three
// choices on a 720-pixel window).
TEST(DialogEdge, SheetsOnADesktopSitWhereTheKitsSheetSits)
{
    ScreenHarness h(HarnessOptions{ScreenHarness::kDesktop});
    auto* screen = new QWidget;
    h.show(screen);
    const QRect window = h.window().geometry();
    const struct {
        const char* name;
        double share;
        std::function<QDialog*()> open;
    } sheets[] = {
        {"attachment", AttachmentSourceSheet::kHeightShare,
            [&]() -> QDialog* { return AttachmentSourceSheet::open(screen, h.scope().l10n()); }},
        {"legal", LegalDocumentSheet::kHeightShare,
            [&]() -> QDialog* { return LegalDocumentSheet::show(screen, "Privacy Policy", "Text.", "Close"); }},
        {"item picker", ItemPickerSheet::kHeightShare,
            [&]() -> QDialog* {
                return ItemPickerSheet::show(screen, {QVariantMap{{"id", "rice"}, {"name", "Basmati Rice"}}}, nullptr);
            }},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        QDialog* sheet = s.open();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return sheet->isVisible(); }, 5000));
        h.settle();
        const QRect expected = BottomSheet::placeIn(window, s.share);
        EXPECT_EQ(sheet->x(), expected.x());
        EXPECT_EQ(sheet->width(), expected.width());
        EXPECT_LE(sheet->width(), BottomSheet::kMaxWidth);
        EXPECT_EQ(sheet->geometry().bottom(), window.bottom());
        EXPECT_GE(sheet->height(), expected.height());
        sheet->reject();
        h.settle();
    }
    ItemPickerSheet* picker = ItemPickerSheet::show(screen, {QVariantMap{{"id", "rice"}, {"name", "Basmati Rice"}}}, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return picker->isVisible(); }, 5000));
    picker->setHeightShare(ItemPickerSheet::kMaxHeightShare);
    EXPECT_EQ(picker->geometry(), BottomSheet::placeIn(window, ItemPickerSheet::kMaxHeightShare));
    picker->reject();
}
