// A figure is what was typed or it is refused: every number field of the program, given the
// figures of kFineTexts, refuses under the field one finer than it holds (a quantity finer than a
// thousandth, money or a percentage finer than a hundredth) with a message that names the field as
// the screen labels it and says how many decimals it takes, and writes nothing; it takes every
// other as typed. The checkout's add-to-cart dialog (quantity, rate, discount in rupees and in
// percent), the cart's quantity, the payment dialog (discount, amount received), the item form,
// both party forms and the cashbook entry. A figure too large to hold is refused in the item form
// naming its field in the user's language, never a column.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_list_model.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/parties/screens/add_party_screen.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_list_screen.h"
#include "generated/app_localizations_own.h"
#include "number_texts.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

class TypedFiguresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
        QVariantMap saffron = Records::item(QStringLiteral("saffron"), QStringLiteral("Saffron"), 10, 800, 5);
        saffron.insert(QStringLiteral("unit"), QStringLiteral("kg"));
        h.db().insertItem(saffron);
    }

    QString error(const char* field) { return h.find<FormField>(QLatin1String(field))->error(); }
    // The button pressed as the user can: a form whose field refuses a figure may have turned its
    // button off, and then pressing does nothing.
    void press(const char* button)
    {
        auto* b = h.find<QPushButton>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        if (b->isEnabled()) h.click(QLatin1String(button));
    }
    int rows(const char* table) { return h.db().database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    AppLocalizations l10n() { return h.scope().l10n(); }

    // The item form for a new item, pushed by route as the inventory opens it, loaded.
    AddItemScreen* openItemForm()
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QStringLiteral("/add_item"));
        auto* form = qobject_cast<AddItemScreen*>(h.top());
        if (!form || !TestEnv::waitUntil([&] { return !form->controller().isLoading(); })) return nullptr;
        h.settle();
        return form;
    }
    // The checkout of a new sale with its party chosen.
    void openCheckout()
    {
        ASSERT_NE(ScreenSteps::openCheckout(h), nullptr);
        ScreenSteps::choosePartyNamed(h, QStringLiteral("Ravi Traders"));
    }
    // The add-to-cart dialog of the saffron.
    void openAddToCart()
    {
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("Saffron"));
        auto* list = h.find<QListView>(QStringLiteral("searchResultsList"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        h.settle();
        ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
    }

    // Each text finer than `decimals` typed into the field and the form tried: refused under the
    // field, and nothing changed. (A text the field takes is not tried: the form would close.)
    void eachFinerFigure(const char* field, int decimals, const QString& label, const std::function<void()>& attempt,
                         const std::function<bool()>& nothingChanged)
    {
        for (const FineText& c : kFineTexts) {
            if (c.decimals <= decimals) continue;
            SCOPED_TRACE(c.text);
            h.type(QLatin1String(field), QString::fromUtf8(c.text));
            attempt();
            EXPECT_EQ(error(field), fineRefusal(c, decimals, label));
            EXPECT_TRUE(nothingChanged());
        }
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

} // namespace

TEST_F(TypedFiguresTest, TheAddToCartDialogTakesAQuantityToTheThousandthAndTheRateAndDiscountToTheHundredth)
{
    ASSERT_NO_FATAL_FAILURE(openCheckout());
    ASSERT_NO_FATAL_FAILURE(openAddToCart());
    auto* dialog = h.dialog<AddToCartDialog>();
    const auto tryAdd = [&] { press("addToCartButton"); };
    const auto stillOpenAndEmpty = [&] { return h.dialog<AddToCartDialog>() == dialog && h.find<QListView>("cartList")->model()->rowCount() == 0; };
    // One figure at a time; the others stay as the dialog proposes them. A figure taken is not
    // added here (the button is not pressed for it): only the field's answer is looked at.
    for (const auto& [field, decimals, label] : {std::tuple{"quantityField", 3, l10n().quantityWithUnit("kg")},
                                                 std::tuple{"rateField", 2, l10n().rateWithSymbol()},
                                                 std::tuple{"discountField", 2, l10n().itemDiscountWithSymbol("₹")}}) {
        SCOPED_TRACE(field);
        for (const FineText& c : kFineTexts) {
            SCOPED_TRACE(c.text);
            h.type(QLatin1String(field), QString::fromUtf8(c.text));
            const QString refusal = fineRefusal(c, decimals, label);
            EXPECT_EQ(error(field), refusal);
            if (refusal.isEmpty()) continue;
            tryAdd();
            EXPECT_TRUE(stillOpenAndEmpty()) << "nothing is added";
        }
        h.type(QLatin1String(field), field == QLatin1String("quantityField") ? "1" : field == QLatin1String("rateField") ? "800" : "0");
    }
    // A percentage discount is taken to the hundredth of a percent too.
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("0.0005"));
    EXPECT_EQ(error("discountField"), l10n().itemDiscountWithSymbol("%") + " takes at most 2 digits after the decimal point.");
    tryAdd();
    EXPECT_TRUE(stillOpenAndEmpty());
    h.type(QStringLiteral("discountField"), QStringLiteral("12.5"));

    // What is taken is billed as typed: 0.001 kg at ₹800 is ₹0.80.
    h.type(QStringLiteral("quantityField"), QStringLiteral("0.001"));
    tryAdd();
    ASSERT_EQ(h.dialog<AddToCartDialog>(), nullptr) << h.find<QLabel>("addToCartMessage")->text().toStdString();
    ASSERT_EQ(h.find<QListView>("cartList")->model()->rowCount(), 1);
}

TEST_F(TypedFiguresTest, TheCartQuantityIsTakenToTheThousandth)
{
    ASSERT_NO_FATAL_FAILURE(openCheckout());
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Saffron"), QStringLiteral("0.25")));
    auto* screen = qobject_cast<CheckoutScreen*>(h.top());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(QuantityDialog::open(screen, screen->controller(), 0), nullptr);
    h.settle();
    eachFinerFigure("quantityField", 3, l10n().quantityWithUnit("kg"), [&] { press("updateButton"); },
                    [&] { return h.dialog<QuantityDialog>() && screen->controller().cart().at(0).quantity == 0.25; });
}

TEST_F(TypedFiguresTest, ThePaymentDialogTakesTheDiscountAndTheAmountReceivedToThePaisa)
{
    ASSERT_NO_FATAL_FAILURE(openCheckout());
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Saffron"), QStringLiteral("2")));
    h.type(QStringLiteral("billNumberField"), QStringLiteral("S-1"));
    h.click(QStringLiteral("confirmBillButton"));
    PaymentDialog* dialog = h.dialog<PaymentDialog>();
    ASSERT_NE(dialog, nullptr) << h.snack().toStdString();
    const auto tryConfirm = [&] { press("confirmPaymentButton"); };
    const auto nothingSaved = [&] { return h.dialog<PaymentDialog>() == dialog && rows("transactions") == 0; };
    eachFinerFigure("discountField", 2, l10n().globalDiscount() + " (₹)", tryConfirm, nothingSaved);
    h.type(QStringLiteral("discountField"), QStringLiteral("0"));
    eachFinerFigure("amountField", 2, QStringLiteral("Amount Received Now (₹)"), tryConfirm, nothingSaved);
    h.type(QStringLiteral("amountField"), QStringLiteral("1600.50"));
    tryConfirm();
    ASSERT_EQ(rows("transactions"), 1) << h.snack().toStdString();
    EXPECT_DOUBLE_EQ(h.db().database().scalar("SELECT amount FROM payments").toDouble(), 1600.5);
}

TEST_F(TypedFiguresTest, TheItemFormTakesStocksToTheThousandthAndRatesToTheHundredth)
{
    AddItemScreen* form = openItemForm();
    ASSERT_NE(form, nullptr);
    h.type(QStringLiteral("itemNameField"), QStringLiteral("Cardamom"));
    h.type(QStringLiteral("hsnCodeField"), QStringLiteral("0908"));
    const int items = rows("items");
    const auto trySave = [&] { press("saveItemButton"); };
    const auto nothingWritten = [&] { return h.top() == form && rows("items") == items; };
    const std::tuple<const char*, int, QString, const char*> fields[] = {
        {"sellingRateField", 2, l10n().sellingRate() + " (₹)", "120"},
        {"openingStockField", 3, l10n().openingStock(), "4"},
        {"minStockField", 3, l10n().minStockAlertLevel(), "5"},
        {"taxRateField", 2, l10n().taxRate(), "5"},
    };
    for (const auto& [field, decimals, label, fine] : fields) {
        SCOPED_TRACE(field);
        eachFinerFigure(field, decimals, label, trySave, nothingWritten);
        h.type(QLatin1String(field), QLatin1String(fine));
    }
    // Figures as fine as each field holds are stored as typed.
    h.type(QStringLiteral("sellingRateField"), QStringLiteral("10.05"));
    h.type(QStringLiteral("openingStockField"), QStringLiteral("0.125"));
    trySave();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return rows("items") == items + 1; })) << h.snack().toStdString();
    const QVariantMap stored = *h.db().database().queryFirst("SELECT * FROM items WHERE name = 'Cardamom'");
    EXPECT_DOUBLE_EQ(stored.value("default_rate").toDouble(), 10.05);
    EXPECT_DOUBLE_EQ(stored.value("current_stock").toDouble(), 0.125);
}

// Too large to hold to the paisa: refused under the field, named as the form labels it, in the
// user's language; no column name anywhere.
TEST_F(TypedFiguresTest, AFigureTooLargeForTheItemFormIsRefusedNamingTheFieldInTheUsersLanguage)
{
    h.setLanguage(QStringLiteral("hi"));
    AddItemScreen* form = openItemForm();
    ASSERT_NE(form, nullptr);
    h.type(QStringLiteral("itemNameField"), QStringLiteral("केसर"));
    h.type(QStringLiteral("hsnCodeField"), QStringLiteral("0910"));
    h.type(QStringLiteral("sellingRateField"), QStringLiteral("99999999999999"));
    press("saveItemButton");
    const AppLocalizations hi = l10n();
    ASSERT_EQ(hi.languageCode(), "hi");
    EXPECT_EQ(error("sellingRateField"), hi.sellingRate() + " (₹) बहुत बड़ा है, पैसे तक हिसाब नहीं हो सकता।");
    EXPECT_FALSE(h.snack().contains("default_rate")) << h.snack().toStdString();
    EXPECT_EQ(rows("items"), 1) << "only the saffron";

    h.type(QStringLiteral("sellingRateField"), QStringLiteral("120"));
    h.type(QStringLiteral("openingStockField"), QStringLiteral("9999999999999"));
    press("saveItemButton");
    EXPECT_EQ(error("openingStockField"), hi.openingStock() + " बहुत बड़ा है, पैसे तक हिसाब नहीं हो सकता।");
    h.type(QStringLiteral("openingStockField"), QStringLiteral("0.0005"));
    press("saveItemButton");
    EXPECT_EQ(error("openingStockField"), hi.openingStock() + " में दशमलव के बाद अधिकतम 3 अंक दिए जा सकते हैं।");
    EXPECT_EQ(rows("items"), 1);
}

TEST_F(TypedFiguresTest, BothPartyFormsTakeTheOpeningBalanceToThePaisa)
{
    // The quick form.
    h.show(new QWidget);
    h.navigator().pushNamed(QStringLiteral("AddPartyScreen"), {{"isSupplier", false}});
    h.settle();
    ASSERT_TRUE(qobject_cast<AddPartyScreen*>(h.top()));
    h.type(QStringLiteral("partyNameField"), QStringLiteral("Asha Stores"));
    eachFinerFigure("openingBalanceField", 2, l10n().openingBalance() + " (₹)", [&] { press("savePartyButton"); },
               [&] { return qobject_cast<AddPartyScreen*>(h.top()) && rows("parties") == 1; });

    // The party dialog.
    auto* list = new PartyListScreen(h.scope());
    h.show(list);
    h.settle();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    h.click(QStringLiteral("newPartyButton"));
    PartyDialog* dialog = h.dialog<PartyDialog>();
    ASSERT_NE(dialog, nullptr);
    h.type(QStringLiteral("partyNameField"), QStringLiteral("Gita Agencies"));
    h.find<QComboBox>("stateFieldInput")->setCurrentText("Goa");
    const int parties = rows("parties");
    eachFinerFigure("openingBalanceField", 2, l10n().openingBalance() + " (₹)", [&] { press("savePartyButton"); },
                    [&] { return h.dialog<PartyDialog>() == dialog && rows("parties") == parties; });
}

TEST_F(TypedFiguresTest, TheCashbookEntryTakesTheAmountToThePaisa)
{
    h.show(new QWidget);
    h.navigator().pushNamed(QStringLiteral("LedgerScreen"));
    h.settle();
    auto* ledger = qobject_cast<LedgerScreen*>(h.top());
    ASSERT_NE(ledger, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !ledger->controller().isLoading(); }));
    h.click(QStringLiteral("addEntryButton"));
    ASSERT_NE(h.dialog<CashbookEntryDialog>(), nullptr);
    eachFinerFigure("amountField", 2, l10n().amountRs(), [&] { press("saveEntryButton"); },
                    [&] { return h.dialog<CashbookEntryDialog>() && rows("expenses") + rows("payments") == 0; });
    h.type(QStringLiteral("amountField"), QStringLiteral("10.50"));
    press("saveEntryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return rows("expenses") == 1; }));
}

// A rate an older version kept finer than a paisa is offered, shown and billed as it is charged.
TEST_F(TypedFiguresTest, AStoredRateFinerThanAPaisaIsShownInTheCartAsItIsCharged)
{
    h.db().database().execute(QStringLiteral("UPDATE items SET default_rate = 10.005 WHERE id = 'saffron'"));
    ASSERT_NO_FATAL_FAILURE(openCheckout());
    ASSERT_NO_FATAL_FAILURE(openAddToCart());
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("rateFieldInput"))->text(), "10.01");
    EXPECT_EQ(error("rateField"), "");
    h.type(QStringLiteral("quantityField"), QStringLiteral("3"));
    h.click(QStringLiteral("addToCartButton"));
    ASSERT_EQ(h.dialog<AddToCartDialog>(), nullptr) << h.find<QLabel>("addToCartMessage")->text().toStdString();
    const QVariantMap row = h.find<QListView>("cartList")->model()->index(0, 0).data(RowListModel::RowRole).toMap();
    EXPECT_TRUE(row.value("subtitle").toString().startsWith("Rate: ₹10.01")) << row.value("subtitle").toString().toStdString();
    EXPECT_EQ(row.value("amount"), "₹30.03");
}
