// In Urdu the pages run right to left, while amounts, quantities with their units, dates and bill
// numbers still read exactly as in English. Checked on what the screens draw, in the order the eye
// meets it on a phone and a tablet (drawn_text.h), not on the texts the controllers hand out: a
// text can be right while its drawing puts the sign or the day at the wrong end.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "../../unit/history/history_fixture.h"
#include "../../unit/report_screens/report_world.h"
#include "core/widgets/form_field.h"
#include "core/widgets/plain_label.h"
#include "drawn_text.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

struct Page {
    const char* name;
    std::function<QWidget*(ScreenHarness&)> open;
    std::function<bool(QWidget*)> ready;
    QStringList figures; // each drawn exactly so, left to right
};

template <typename S> std::function<bool(QWidget*)> loaded()
{
    return [](QWidget* w) { return !static_cast<S*>(w)->controller().isLoading(); };
}

QString joined(const QList<DrawnLine>& lines)
{
    QStringList texts;
    for (const DrawnLine& line : lines) texts << line.text;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

TEST(RightToLeftFigures, AmountsQuantitiesAndDatesReadAsInEnglishOnUrduPages)
{
    const Page pages[] = {
        {"item list",
         [](ScreenHarness& h) { return new ItemListScreen(h.scope()); },
         loaded<ItemListScreen>(),
         {"-17 NOS", "240 NOS", "Ball Pen Blue"}},
        {"party ledger",
         [](ScreenHarness& h) {
             for (const QVariantMap& row : h.db().queryAllParties())
                 if (row.value("id") == "c-anita") return new PartyLedgerScreen(h.scope(), Party::fromMap(row));
             return static_cast<PartyLedgerScreen*>(nullptr);
         },
         [](QWidget* w) { return !static_cast<PartyLedgerScreen*>(w)->view()->controller().isLoading(); },
         {"- ₹500", "+ ₹1180", "- ₹88", "02 Mar 2026, 11:15 AM", "Sale Bill (QU/2526/1)", "Phone: 9876501234"}},
        {"cashbook",
         [](ScreenHarness& h) { return new LedgerScreen(h.scope()); },
         loaded<LedgerScreen>(),
         {"- ₹8000", "+ ₹650", "Bank Transfer • 09 Mar 2026, 01:00 PM"}},
        {"stock summary",
         [](ScreenHarness& h) { return new StockSummaryScreen(h.scope()); },
         loaded<StockSummaryScreen>(),
         {"-17 NOS", "20 NOS", "42.5 KGS"}},
        {"audit log",
         [](ScreenHarness& h) {
             h.db().saveAuditLog({{"id", "a1"}, {"action_type", "delete"}, {"target_type", "transaction"},
                                  {"target_id", "t1"}, {"description", "Deleted sale INV-0042 of ₹1,250.00"},
                                  {"timestamp", "2026-03-15T09:12:00.000"}, {"user_id", "uid-8f3a9c"}});
             return new AuditLogsScreen(h.scope());
         },
         loaded<AuditLogsScreen>(),
         {"15 Mar 2026, 09:12 AM", "Deleted sale INV-0042 of ₹1,250.00"}},
    };
    for (const QSize size : {ScreenHarness::kPhone, ScreenHarness::kTablet})
    for (const Page& page : pages) {
        SCOPED_TRACE(std::string(page.name) + " at width " + std::to_string(size.width()));
        ScreenHarness h(HarnessOptions{size, false, QStringLiteral("ur")});
        StockRecords::seedShop(h.db());
        QWidget* screen = h.show(page.open(h));
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->layoutDirection(), Qt::RightToLeft);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return page.ready(screen); }));
        const QList<DrawnLine> lines = drawnLines(screen);
        for (const QString& figure : page.figures)
            EXPECT_FALSE(drawnLinesContaining(screen, figure).isEmpty()) << figure.toStdString() << " is not drawn as written; drawn: " << joined(lines).toStdString();
    }
}

TEST(RightToLeftFigures, TheCashbookEntryDialogShowsItsDateAndBalancesAsInEnglish)
{
    ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QStringLiteral("ur")});
    StockRecords::seedShop(h.db());
    auto* cashbook = static_cast<LedgerScreen*>(h.show(new LedgerScreen(h.scope())));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !cashbook->controller().isLoading(); }));
    CashbookEntryDialog* dialog = cashbook->addEntry();
    ASSERT_NE(dialog, nullptr);
    dialog->controller().chooseParty(QStringLiteral("c-ravi"));
    dialog->controller().setAmountText(QStringLiteral("1200"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog->isVisible(); }));
    for (const char* figure : {"15 Mar 2026", "₹5100.00", "₹3900.00", "-- No Category --"})
        EXPECT_FALSE(drawnLinesContaining(dialog, figure).isEmpty()) << figure << "; drawn: " << joined(drawnLines(dialog)).toStdString();
}

namespace {

// Where two texts drawn on one line stand: true when `first` is drawn to the right of `second`.
bool standsRightOf(QWidget* screen, const QString& first, const QString& second)
{
    const QList<DrawnLine> a = drawnLinesContaining(screen, first), b = drawnLinesContaining(screen, second);
    if (a.isEmpty() || b.isEmpty()) {
        ADD_FAILURE() << first.toStdString() << " or " << second.toStdString() << " not drawn: " << joined(drawnLines(screen)).toStdString();
        return false;
    }
    return a.first().box.left() >= b.first().box.right();
}

} // namespace

// A right-to-left row is mirrored as a whole: what leads an English row (a caption, a name, a
// bill number) stands at its right, the figure it goes with at its left.
TEST(RightToLeftFigures, RowsAreMirroredAsAWholeOnUrduPages)
{
    struct Row {
        const char* page;
        std::function<QWidget*(ScreenHarness&)> open;
        std::function<bool(QWidget*)> ready;
        const char* leading; // leads the row in English
        const char* figure;  // at the row's end in English
    };
    const Row rows[] = {
        {"GST summary",
         [](ScreenHarness& h) {
             ReportWorld w(h);
             w.party("c", "Walk-in");
             w.bill({.id = "S-1", .party = "c", .total = 1180, .date = "2026-03-02T09:00:00.000", .tax = 180, .cgst = 90,
                     .sgst = 90});
             return new GstReportScreen(h.scope());
         },
         loaded<GstReportScreen>(), "Taxable Value", "₹1000.00"},
        {"history",
         [](ScreenHarness& h) {
             HistoryShop::seed(h);
             return new TransactionsListScreen(h.scope());
         },
         loaded<TransactionsListScreen>(), "INV/2526/3", "₹500.00"},
        {"due reminders",
         [](ScreenHarness& h) {
             ReportWorld w(h);
             w.party("anita", "Anita Sharma");
             w.bill({.id = "S-old", .party = "anita", .total = 2300, .date = "2026-02-02T10:00:00.000", .pending = 2300,
                     .due = "2026-02-20T00:00:00.000"});
             return new DueRemindersScreen(h.scope());
         },
         loaded<DueRemindersScreen>(), "Anita Sharma", "₹2300.00"},
    };
    for (const Row& row : rows) {
        for (const char* language : {"en", "ur"}) {
            SCOPED_TRACE(std::string(row.page) + " in " + language);
            ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QString::fromLatin1(language)});
            QWidget* screen = h.show(row.open(h));
            ASSERT_TRUE(TestEnv::waitUntil([&] { return row.ready(screen); }));
            const bool urdu = QLatin1String(language) == QLatin1String("ur");
            EXPECT_EQ(standsRightOf(screen, row.leading, row.figure), urdu);
            EXPECT_EQ(standsRightOf(screen, row.figure, row.leading), !urdu);
        }
    }
}

// What is typed in a field (a figure, an e-mail address) stands at the page's start like the rest
// of the form: at the right of the field on an Urdu page, still reading left to right; a field a
// screen centred keeps its place, and turning the page back to English brings the text back left.
TEST(RightToLeftFigures, TypedTextStandsAtThePagesStartOfItsField)
{
    ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QStringLiteral("ur")});
    auto* page = new QWidget();
    auto* form = new QVBoxLayout(page);
    auto* email = new TextField(QStringLiteral("emailField"), QStringLiteral("Email"), page);
    auto* pin = new TextField(QStringLiteral("pinField"), QStringLiteral("PIN"), page);
    pin->lineEdit()->setAlignment(Qt::AlignCenter);
    form->addWidget(email);
    form->addWidget(pin);
    form->addStretch(1);
    h.show(page);
    email->setText(QStringLiteral("42"));
    pin->setText(QStringLiteral("8251"));
    h.settle();
    // Where the text begins, as the field draws it (the cursor before its first character).
    const auto textStart = [](QLineEdit* edit) {
        edit->setCursorPosition(0);
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    };
    QLineEdit* emailEdit = email->lineEdit();
    EXPECT_GT(textStart(emailEdit), emailEdit->width() / 2) << "the figure stands at the right";
    emailEdit->setCursorPosition(2);
    const double end = emailEdit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    EXPECT_GT(end, textStart(emailEdit)) << "and reads left to right";
    const int pinMiddle = pin->lineEdit()->width() / 2;
    EXPECT_LT(std::abs(textStart(pin->lineEdit()) - pinMiddle), pinMiddle / 2) << "the centred field stays centred";

    h.setLanguage(QStringLiteral("en"));
    h.settle();
    ASSERT_EQ(emailEdit->layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(textStart(emailEdit), emailEdit->width() / 2) << "back at the left in English";
}

// A label the user may select (an account's e-mail on the super administrator's dialog, a store
// error's reason) is laid out as a document rather than through the style's text drawing. On an
// Urdu page its English text still stands where a plain label's does, at the page's start.
TEST(RightToLeftFigures, SelectableLabelsStandWherePlainLabelsStand)
{
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        const bool urdu = QLatin1String(language) == QLatin1String("ur");
        ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)});
        auto* page = new QWidget();
        auto* column = new QVBoxLayout(page);
        QLabel* plain = plainLabel(page, "plainEmail");
        QLabel* selectable = plainLabel(page, "selectableEmail");
        for (QLabel* label : {plain, selectable}) {
            label->setText(QStringLiteral("Email: ravi@shop.in"));
            column->addWidget(label);
        }
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addStretch(1);
        h.show(page);
        h.settle();
        // The columns of the label that hold ink, as the window shows it.
        const auto ink = [&h](QLabel* label) {
            const QImage shot = h.window().grab(QRect(label->mapTo(&h.window(), QPoint(0, 0)), label->size())).toImage();
            const QColor paper = h.window().palette().color(QPalette::Window);
            int left = shot.width(), right = -1;
            for (int x = 0; x < shot.width(); ++x)
                for (int y = 0; y < shot.height(); ++y) {
                    const QColor c = shot.pixelColor(x, y);
                    if (std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) + std::abs(c.blue() - paper.blue()) > 90) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            return std::make_pair(left, right);
        };
        const auto [plainLeft, plainRight] = ink(plain);
        const auto [left, right] = ink(selectable);
        ASSERT_GE(right, 0) << "the selectable label drew nothing";
        EXPECT_NEAR(left, plainLeft, 6);
        EXPECT_NEAR(right, plainRight, 6);
        if (urdu) EXPECT_GT(left, selectable->width() / 3) << "at the right, where the page starts";
        else EXPECT_LT(left, selectable->width() / 3);
    }
}
