// A dialog or a row of choices reads in one language. Where the catalogue translates some of the
// texts beside them (the "Sales" chip, the "Logout" title, "To Pay"), the program's own words in
// the same place (the returns chips, "All", "Cancel", the logout question, "To Receive",
// "Balance: ") are in the user's language too, not left in English. Checked in Hindi and Urdu on
// the screens as the user opens them.
#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/widgets/kit_texts.h"

#include "../../unit/history/history_fixture.h"
#include "../../unit/home/home_fixture.h"
#include "../../unit/report_screens/report_world.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/state_view.h"
#include "drawn_text.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/home/screens/home_screen.h"
#include "generated/app_localizations_own.h"
#include "features/parties/screens/party_dialog.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "core/database/pending_kinds.h"

namespace {

// The words as each language says them.
struct Words {
    const char* language;
    const char* all;
    const char* sales; // the catalogue's, beside the program's own
    const char* saleReturns;
    const char* purchaseReturns;
    const char* logout; // the catalogue's
    const char* logoutQuestion;
    const char* cancel;
    const char* toReceive;
    const char* toPay; // the catalogue's
    const char* balance;
};

const Words kWords[] = {
    {"hi", "सभी", "बिक्री", "बिक्री वापसी", "खरीद वापसी", "लॉगआउट", "क्या आप सचमुच लॉगआउट करना चाहते हैं?", "रद्द करें",
     "लेना है", "देना है", "बैलेंस: "},
    {"ur", "سب", "فروخت", "فروخت کی واپسی", "خریداری کی واپسی", "لاگ آؤٹ", "کیا آپ واقعی لاگ آؤٹ کرنا چاہتے ہیں؟",
     "منسوخ کریں", "وصولی کرنی ہے", "ادائیگی کرنی ہے", "بیلنس: "},
};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

HarnessOptions in(const char* language)
{
    return HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)};
}

} // namespace

TEST(OneLanguage, TheHistoryChipsReadInTheUsersLanguage)
{
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.language);
        ScreenHarness h(in(w.language));
        HistoryShop::seed(h);
        auto* screen = new TransactionsListScreen(h.scope());
        h.show(screen);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
        h.settle();
        EXPECT_EQ(h.find<QPushButton>("chip_all")->text(), u(w.all));
        EXPECT_EQ(h.find<QPushButton>("chip_sale")->text(), u(w.sales));
        EXPECT_EQ(h.find<QPushButton>("chip_saleReturn")->text(), u(w.saleReturns));
        EXPECT_EQ(h.find<QPushButton>("chip_purchaseReturn")->text(), u(w.purchaseReturns));
    }
}

TEST(OneLanguage, TheLogoutQuestionAndTheActingAsQuestionAreOneLanguage)
{
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.language);
        HeldFetches fetches; // the companion server is not asked
        ScreenHarness h(in(w.language));
        ShopFixture::seed(h.db());
        h.scope().businessProvider().loadBusinesses();
        auto* screen = new HomeScreen(h.scope());
        screen->controller().setPendingInwardsFetch(fetches.fetch());
        h.show(screen);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().hasFigures(); }));
        screen->controller().selectTab(HomeController::MoreTab);
        h.settle();
        h.click("menu_logout");
        ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
        EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), u(w.logout));
        // The shop's bills were never pushed, so the question also says, in the same language, how
        // many changes wait for the cloud.
        const WaitingWork waiting = PendingKinds::count(h.db());
        ASSERT_GT(waiting.bills, 0);
        const AppLocalizationsOwn own(AppLocalizations::lookupAppLocalizations(QLocale(QLatin1String(w.language))));
        EXPECT_EQ(h.find<QLabel>("dialogMessage")->text(), u(w.logoutQuestion) + "\n\n" + own.logoutWaiting(waiting));
        EXPECT_EQ(h.find<QPushButton>("confirmButton")->text(), u(w.logout));
        EXPECT_EQ(h.find<QPushButton>("cancelButton")->text(), u(w.cancel));
        h.click("cancelButton");
        h.settle();

        // The question before changes not in the cloud are lost: its message is the program's own
        // in every language, and so are its buttons, and so is the Cancel of the second question.
        emit screen->moreController().confirmLoss(3);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
        auto* first = h.dialog<ConfirmDialog>();
        EXPECT_EQ(h.find<QPushButton>("cancelButton")->text(), KitTexts::text(KitTexts::Word::TryLater, QString::fromUtf8(w.language)));
        EXPECT_EQ(h.find<QLabel>("dialogMessage")->text(),
                  KitTexts::counted(KitTexts::Word::UnpushedMessage, PendingKinds::countOr(h.db(), 3), QString::fromUtf8(w.language)));
        h.click("confirmButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] {
            auto* d = h.dialog<ConfirmDialog>();
            return d != nullptr && d != first;
        }));
        EXPECT_EQ(h.find<QPushButton>("cancelButton")->text(), u(w.cancel));
        EXPECT_FALSE(h.find<QLabel>("dialogMessage")->text().contains(QLatin1String("changes"))) << "not the English text";
        h.click("cancelButton");
        h.settle();
    }
}

TEST(OneLanguage, ThePartyFormsOpeningBalanceSidesAndTheSummarysBalanceLine)
{
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.language);
        ScreenHarness h(in(w.language));
        ReportWorld world(h);
        world.party("cus", "Meena");

        h.show(new QWidget);
        PartyDialog::open(h.top(), h.scope(), std::nullopt);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<PartyDialog>() != nullptr; }));
        auto* sides = h.dialog<PartyDialog>()->findChild<SegmentedSwitch*>("openingDirection");
        ASSERT_NE(sides, nullptr);
        EXPECT_EQ(sides->segment(0)->text(), u(w.toReceive));
        EXPECT_EQ(sides->segment(1)->text(), u(w.toPay));
        EXPECT_EQ(h.find<QPushButton>("cancelButton")->text(), u(w.cancel));
        h.dialog<PartyDialog>()->reject();
        h.settle();

        auto* summary = new PartySummaryReportScreen(h.scope());
        h.push(summary);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !summary->controller().isLoading(); }));
        h.settle();
        QListView* list = summary->list();
        // The drawn lines read as shown, left to right: a right-to-left word reads backwards.
        QString word = u(w.balance).remove(QLatin1Char(':')).trimmed();
        if (QLatin1String(w.language) == QLatin1String("ur")) std::reverse(word.begin(), word.end());
        EXPECT_FALSE(drawnLinesContaining(list->viewport(), word).isEmpty());
        EXPECT_TRUE(drawnLinesContaining(list->viewport(), QStringLiteral("Balance")).isEmpty());
    }
}

// A return in the checkout says so under the title, in the user's language.
TEST(OneLanguage, TheCheckoutsReturnLine)
{
    const struct {
        const char* language;
        TransactionType type;
        const char* line;
    } cases[] = {
        {"hi", TransactionType::saleReturn, "बिक्री वापसी"},
        {"hi", TransactionType::purchaseReturn, "खरीद वापसी"},
        {"ur", TransactionType::saleReturn, "فروخت کی واپسی"},
        {"ur", TransactionType::purchaseReturn, "خریداری کی واپسی"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        ScreenHarness h(in(k.language));
        CheckoutArgs args;
        args.isPurchase = k.type == TransactionType::purchaseReturn;
        args.transactionType = k.type;
        h.show(new CheckoutScreen(h.scope(), args));
        h.settle();
        auto* line = h.find<QLabel>("returnModeLine");
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), u(k.line));
    }
}
