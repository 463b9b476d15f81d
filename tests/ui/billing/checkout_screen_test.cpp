// The checkout screen driven through its controls in the screen harness: its route and the routes
// it opens, what it shows in each mode, the party row, dates, item search and browsing, the
// add-to-cart and quantity dialogs, the cart's controls, the quick-add forms and the demo data.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "features/inventory/screens/add_item_screen.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/tone.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/cart_delegate.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "features/parties/screens/add_party_screen.h"
#include "drawn_text.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

// Drives the checkout screen through its controls in a phone-sized screen harness, checking
// labels, visibility, drawn colours and the controller's state after each step. Every test starts
// from the same store: two customers, Ravi Traders (opening -500, 15 credit days) and Anu Stores,
// one supplier, Mill Supplies, and two items. `open` pushes the checkout route with its arguments
// and hands the top screen to `waitLoaded`, which blocks until the controller is ready and not
// refreshing. Any `find`, `text` or `shown` call reads the screen, so it must come after `open`.
// `clickRow` and `clickCart` click the centre of a row, or of one part of a cart row, in viewport
// coordinates.
class CheckoutScreenTest : public ::testing::Test {
protected:
    // The counts the tests assert rest on this data: two customers in a sale's drop-down, two
    // items, and three stored parties before any quick add.
    void SetUp() override
    {
        QVariantMap ravi
            = Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer, -500);
        // Fifteen credit days give Ravi's due date: bill date 15 Mar 2026 + 15 = 30 Mar 2026.
        ravi.insert(QStringLiteral("credit_days"), 15);
        h.db().insertParty(ravi);
        h.db().insertParty(Records::party(QStringLiteral("anu"), QStringLiteral("Anu Stores")));
        h.db().insertParty(
            Records::party(QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier));
        // Rate 499 at 5 % GST, and jeans at 1,299 and 12 %, as the add-to-cart dialog and the cart
        // row's subtitle show them.
        h.db().insertItem(Records::item(QStringLiteral("shirt"), QStringLiteral("T-Shirt (Large)"), 100, 499, 5));
        h.db().insertItem(Records::item(QStringLiteral("jeans"), QStringLiteral("Jeans (32)"), 50, 1299, 12));
    }

    // Each call pushes another checkout on top of the navigator. Tests that call it more than once
    // read the newest screen through `h.top()`.
    CheckoutScreen* open(const CheckoutArgs& args = {})
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QLatin1String(CheckoutArgs::kRoute), args.toMap());
        h.settle();
        return waitLoaded();
    }
    // Waits for the load, and for what a reload started by a returning screen brings (`also`).
    CheckoutScreen* waitLoaded(const std::function<bool(CheckoutController&)>& also = {})
    {
        auto* screen = qobject_cast<CheckoutScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        // On timeout the failure is recorded, but the screen is still returned, so the caller's
        // own checks still run.
        EXPECT_TRUE(TestEnv::waitUntil([&] {
            CheckoutController& c = screen->controller();
            return c.loadState() == CheckoutController::LoadState::ready && !c.isRefreshing() && (!also || also(c));
        }));
        h.settle();
        return screen;
    }
    QString text(const char* name) { return h.find<QLabel>(QLatin1String(name))->text(); }
    // A missing widget counts as not shown. `isVisibleTo` asks whether the widget would be visible
    // within the top screen, so a hidden ancestor hides it too.
    bool shown(const char* name)
    {
        QWidget* w = h.find(QLatin1String(name));
        return w && w->isVisibleTo(h.top());
    }
    // Clicks the middle of the row's rectangle, so the row must already be laid out in the view.
    void clickRow(const char* list, int row)
    {
        auto* view = h.find<QListView>(QLatin1String(list));
        ASSERT_NE(view, nullptr);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        h.settle();
    }
    // `partRect` places the part inside the row for the view's layout direction, so on a
    // right-to-left page the click lands on the mirrored control.
    void clickCart(int row, CartDelegate::Part part)
    {
        auto* view = h.find<QListView>(QStringLiteral("cartList"));
        const QRect rect = CartDelegate::partRect(view->visualRect(view->model()->index(row, 0)), part, view->layoutDirection());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        h.settle();
    }
    // Searches for the text and adds its first match with the quantity given.
    void addToCart(const QString& search, const QString& quantity)
    {
        h.type(QStringLiteral("itemSearchField"), search);
        clickRow("searchResultsList", 0);
        auto* dialog = h.dialog<AddToCartDialog>();
        ASSERT_NE(dialog, nullptr);
        h.type(QStringLiteral("quantityField"), quantity);
        h.click(QStringLiteral("addToCartButton"));
        h.settle();
    }

    // The phone layout is what makes a long item name give way to the figures in the mirrored-row
    // test.
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
};

} // namespace

// The routes of the checkout, the item and party forms it opens and the return bill picker that opens
// it are registered, and the checkout's route builds the screen with its arguments.
TEST_F(CheckoutScreenTest, RoutesOfTheBillingArea)
{
    RouteRegistry& routes = RouteRegistry::global();
    ASSERT_TRUE(routes.contains("CheckoutScreen"));
    for (const char* route : {"/add_item", "AddPartyScreen", "SelectTransactionScreen"}) {
        EXPECT_TRUE(routes.contains(route)) << route;
    }
    CheckoutArgs args;
    args.isPurchase = true;
    args.transactionType = TransactionType::purchaseReturn;
    args.transactionId = QStringLiteral("bill-9");
    // No bill "bill-9" is stored. The test only checks that the route carries its arguments into
    // the controller.
    CheckoutScreen* screen = open(args);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->controller().isPurchase());
    EXPECT_EQ(screen->controller().type(), TransactionType::purchaseReturn);
    EXPECT_EQ(screen->controller().args().transactionId, "bill-9");
}

TEST_F(CheckoutScreenTest, TitlesAndLabelsByMode)
{
    struct Case {
        bool purchase;
        std::optional<TransactionType> type;
        bool withId;
        const char* title;
        const char* party;
        const char* number;
        bool dueDate;
        const char* returnLine; // under the title; none on a sale or a purchase
    };
    // A return opened without a bill is still titled "New Sale Bill", and only the return line and
    // banner set it apart. Any transaction id makes the title "Edit …". The due date is offered
    // only on sales, new or edited.
    const Case cases[] = {
        {false, TransactionType::sale, false, "New Sale Bill", "Customer", "Sale Bill No", true, nullptr},
        {true, TransactionType::purchase, false, "Register Purchase", "Supplier", "Supplier Bill No (Required)", false,
            nullptr},
        {false, TransactionType::saleReturn, false, "New Sale Bill", "Customer", "Sale Bill No", false, "Sale Return"},
        {false, std::nullopt, true, "Edit Sale Bill", "Customer", "Sale Bill No", true, nullptr},
        {true, TransactionType::purchaseReturn, true, "Edit Purchase Bill", "Supplier", "Supplier Bill No (Required)",
            false, "Purchase Return"},
    };
    for (const Case& k : cases) {
        CheckoutArgs args;
        args.isPurchase = k.purchase;
        args.transactionType = k.type;
        // No stored bill has this id, so the title follows from the id being present and not from
        // a loaded bill.
        if (k.withId) args.transactionId = QStringLiteral("missing");
        open(args);
        SCOPED_TRACE(k.title);
        EXPECT_EQ(text("appBarTitle"), k.title);
        EXPECT_EQ(text("partyLabel"), k.party);
        EXPECT_EQ(h.find<FormField>("billNumberField")->label(), k.number);
        EXPECT_EQ(shown("dueDateLabel"), k.dueDate);
        EXPECT_EQ(h.find<QToolButton>("addPartyButton")->toolTip(), QString("Add New ") + k.party);
        // A return looks like its bill but for this line: the owner sees that stock and balance
        // move the other way.
        EXPECT_EQ(shown("returnModeLine"), k.returnLine != nullptr);
        if (k.returnLine) EXPECT_EQ(text("returnModeLine"), k.returnLine);
        // Unmistakable at a glance: the bar and the band under it in the return colour, and a
        // banner across the cart that says it again. A sale or a purchase keeps the page's bar.
        EXPECT_EQ(shown("returnBanner"), k.returnLine != nullptr);
        if (k.returnLine) EXPECT_EQ(text("returnBannerText"), k.returnLine);
        // The colour expected at the edge: the negative tone on a return, the page's window colour
        // otherwise.
        const QColor page = h.top()->palette().color(QPalette::Window);
        const QColor mark = k.returnLine ? ToneColor::of(Tone::Negative, h.top()->palette()) : page;
        // Samples each part three pixels in from its right edge at half its height. Comparing
        // `name()` strings compares colours as #rrggbb.
        for (const char* part : {"appBar", "returnModeLine", "returnBanner"}) {
            QWidget* w = h.find(QLatin1String(part));
            ASSERT_TRUE(w) << part;
            // The return line and banner are hidden on a sale or a purchase, so only the app bar
            // is sampled there.
            if (!w->isVisible()) continue;
            const QImage drawn = w->grab().toImage();
            const QColor edge = drawn.pixelColor(drawn.width() - 3, drawn.height() / 2);
            EXPECT_EQ(edge.name().toStdString(), mark.name().toStdString()) << part;
        }
    }
}

TEST_F(CheckoutScreenTest, PartyRowOutstandingWarningAndDueDate)
{
    // One bill of 100, made 40 days ago and due 10 days ago, gives Anu an outstanding of ₹100.00
    // and the overdue warning.
    TransactionRecord due = Records::bill("due", "anu", "OLD-1", h.clock.now().addDays(-40), 100, 100);
    due.dueDate = h.clock.now().addDays(-10);
    h.db().saveTransaction(due.toMap(), {});
    open();
    auto* combo = h.find<QComboBox>("partyCombo");
    // Only the two customers are listed. The supplier is left out of a sale.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Anu Stores");
    EXPECT_EQ(text("outstandingLabel"), "Current Outstanding: ₹100.00");
    EXPECT_TRUE(TestEnv::waitUntil([&] { return shown("overdueWarning"); }));
    EXPECT_EQ(text("overdueWarning"), "Warning: This customer has overdue bills!");
    EXPECT_EQ(text("dueDateLabel"), "No Due Date Set");
    EXPECT_EQ(h.find<QPushButton>("dueDateButton")->text(), "Set Due Date");
    // The harness clock stands at 15 Mar 2026, which is also the latest date the bill date picker
    // allows.
    EXPECT_EQ(text("billDateLabel"), "Bill Date: 15 Mar 2026");
    // The new number raises the trailing count of the newest sale's number: OLD-1 gives OLD-2.
    EXPECT_EQ(h.find<QLineEdit>("billNumberFieldInput")->text(), "OLD-2") << "after the newest sale's number";

    combo->setCurrentIndex(1);
    // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for a user's choice,
    // so the test emits it to take the user's path.
    emit combo->activated(1);
    h.settle();
    // Ravi's opening -500 is shown with its minus sign, and he has no overdue bill.
    EXPECT_EQ(text("outstandingLabel"), "Current Outstanding: ₹-500.00");
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !shown("overdueWarning"); }));
    EXPECT_EQ(text("dueDateLabel"), "Due Date: 30 Mar 2026");
    EXPECT_EQ(h.find<QPushButton>("dueDateButton")->text(), "Change");
}

// The checkout is the screen opened most, and its form is the largest: it is built where it stands,
// in the navigator that shows it, so that each of its controls is styled once as it is made, not
// again each time a finished part is moved into the next or the page into the window.
TEST_F(CheckoutScreenTest, TheFormIsStyledOnceAsItIsBuilt)
{
    h.show(new QWidget);
    // Counts style changes on the object named partyCombo, anywhere in the application.
    struct Restyles : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::StyleChange && watched->objectName() == QLatin1String("partyCombo")) ++count;
            return false;
        }
        int count = 0;
    } restyles;
    // The filter is installed only around the push, so only restyles during the screen's build are
    // counted.
    qApp->installEventFilter(&restyles);
    h.navigator().pushNamed(QLatin1String(CheckoutArgs::kRoute), {});
    qApp->removeEventFilter(&restyles);
    ASSERT_NE(h.find<QComboBox>("partyCombo"), nullptr);
    EXPECT_EQ(restyles.count, 1);
    // Waits for the load to finish before the test ends.
    waitLoaded();
}

// A shop's parties run to thousands: the drop-down opens as a list of a few rows around the chosen
// party, scrolling through the rest, instead of one as tall as the screen whose height and width
// were measured over every party in the turn it opened.
TEST_F(CheckoutScreenTest, TheDropDownOpensOnAFewRowsOfAShopsManyParties)
{
    // Inserts 400 customers, "Bulk 0001" to "Bulk 0400". The join on Anu's row copies her
    // business_id once for each generated number.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 400) "
        "INSERT INTO parties (id, business_id, party_type, name) "
        "SELECT 'bulk-' || n, business_id, 'customer', printf('Bulk %04d', n) FROM k, parties WHERE parties.id = 'anu'");
    open();
    auto* combo = h.find<QComboBox>("partyCombo");
    // 402 = the 400 bulk customers + Ravi + Anu.
    ASSERT_EQ(combo->count(), 402);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Bulk 0200")));
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return list->isVisible(); }));
    // The open list is at most one row taller than `maxVisibleItems` rows, instead of the full
    // 402.
    EXPECT_LE(list->viewport()->height(), (combo->maxVisibleItems() + 1) * list->sizeHintForRow(0));
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(combo->model()->index(combo->currentIndex(), 0))))
        << "the chosen party is among the rows shown";
    combo->hidePopup();
}

TEST_F(CheckoutScreenTest, TheDropDownListsTheBillsSideAfterAStoredBillsPartyOfTheOther)
{
    const TransactionRecord sale = Records::bill("s1", "ravi", "SH/2526/4", h.clock.now(), 499, 499);
    h.db().saveTransaction(sale.toMap(), {Records::line("l1", "s1", "shirt", 1, 499)});
    // Ravi, the party of stored sale s1, is turned into a supplier after the sale was made.
    h.db().database().execute(QStringLiteral("UPDATE parties SET party_type = 'supplier' WHERE id = 'ravi'"));
    // A customer sorted after the suppliers: its row among the customers is not its place among
    // all parties.
    h.db().insertParty(Records::party(QStringLiteral("zoya"), QStringLiteral("Zoya Fashions")));
    CheckoutArgs args;
    args.transactionId = QStringLiteral("s1");
    CheckoutScreen* screen = open(args);
    ASSERT_NE(screen, nullptr);
    auto* combo = h.find<QComboBox>("partyCombo");
    const auto entries = [&] {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    };
    const auto choose = [&](const QString& name) {
        const int index = combo->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    // Editing s1 offers Ravi first, ahead of the customers, though he is now a supplier.
    EXPECT_EQ(entries(), (QStringList{"Ravi Traders", "Anu Stores", "Zoya Fashions"}));
    EXPECT_EQ(combo->currentText(), "Ravi Traders");

    // Another chosen: the bill's old party stays offered until the lists are read again.
    choose(QStringLiteral("Zoya Fashions"));
    h.settle();
    EXPECT_EQ(screen->controller().selectedParty()->id, "zoya");
    // Choosing someone else does not drop Ravi from the list yet.
    EXPECT_EQ(entries(), (QStringList{"Ravi Traders", "Anu Stores", "Zoya Fashions"}));
    EXPECT_EQ(combo->currentText(), "Zoya Fashions");

    // Renamed in the store, and chosen again while the lists are read: the drop-down shows the
    // customers as stored now, on the choice.
    h.db().database().execute(QStringLiteral("UPDATE parties SET name = 'Zoya Fashions Hub' WHERE id = 'zoya'"));
    choose(QStringLiteral("Anu Stores"));
    // The refresh is started between two choices, so the second choice lands while the lists are
    // still being read.
    screen->controller().refreshLists();
    choose(QStringLiteral("Zoya Fashions"));
    waitLoaded();
    // Once loaded, the list holds only the stored customers, under their new names. Ravi has gone,
    // and the choice of Zoya survives under her new name.
    EXPECT_EQ(entries(), (QStringList{"Anu Stores", "Zoya Fashions Hub"}));
    EXPECT_EQ(combo->currentText(), "Zoya Fashions Hub");
    // Zoya has no bills, so her outstanding is zero.
    EXPECT_EQ(text("outstandingLabel"), "Current Outstanding: ₹0.00");
    EXPECT_EQ(screen->controller().selectedParty()->name, "Zoya Fashions Hub");
}

TEST_F(CheckoutScreenTest, BillDatePickerMovesTheNumberIntoItsYear)
{
    CheckoutScreen* screen = open();
    h.click("billDateButton");
    auto* picker = h.dialog<DatePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2026, 3, 15));
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    // 31 Mar 2025 falls in the year coded 2425, so the number restarts at 1 under that code.
    picker->calendar()->setSelectedDate(QDate(2025, 3, 31));
    h.click("datePickerOk");
    EXPECT_EQ(text("billDateLabel"), "Bill Date: 31 Mar 2025");
    EXPECT_EQ(h.find<QLineEdit>("billNumberFieldInput")->text(), "SH/2425/1");

    h.click("dueDateButton");
    picker = h.dialog<DatePickerDialog>();
    ASSERT_NE(picker, nullptr);
    // A due date may be no earlier than the bill date and no later than one year after today (15
    // Mar 2027), not one year after the bill date.
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2025, 3, 31));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2027, 3, 15));
    picker->calendar()->setSelectedDate(QDate(2025, 5, 1));
    // Cancel discards the selected date, so no due date is set.
    h.click("datePickerCancel");
    EXPECT_EQ(text("dueDateLabel"), "No Due Date Set");
    EXPECT_FALSE(screen->controller().dueDate());
}

// A cart row on a right-to-left page is the mirror image of itself on a left-to-right one: the
// item at the right, its amount and the controls at the left, each control answering where it is
// drawn. Its figures are whole on a phone: the name gives way.
TEST_F(CheckoutScreenTest, CartRowsAreMirroredRightToLeftAndKeepTheirFiguresWhole)
{
    // A very long name at a five-figure rate, so the name has to give way for the figures to fit.
    h.db().insertItem(Records::item(QStringLiteral("long"),
        QStringLiteral("Extra Long Premium Basmati Rice Family Pack Special Edition"), 10, 45075.5, 0));
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        h.setLanguage(QLatin1String(language));
        CheckoutScreen* screen = open();
        addToCart(QStringLiteral("basmati"), QStringLiteral("1000.25"));
        ASSERT_EQ(screen->controller().cart().size(), 1);
        auto* cart = h.find<QListView>("cartList");
        const QRect row = cart->visualRect(cart->model()->index(0, 0));
        const QVariantMap shown = cart->model()->index(0, 0).data(RowListModel::RowRole).toMap();
        const QString amount = shown.value("amount").toString();
        // The rate is read from the subtitle's first " | " section, after its ₹ sign.
        const QString rate = shown.value("subtitle").toString().section(QStringLiteral(" | "), 0, 0).section(QStringLiteral("₹"), 1);
        const QList<DrawnLine> amounts = drawnLinesContaining(cart->viewport(), amount);
        ASSERT_EQ(amounts.size(), 1) << "the amount is drawn whole";
        EXPECT_EQ(drawnLinesContaining(cart->viewport(), QStringLiteral("₹") + rate).size(), 1) << "the rate is drawn whole";
        EXPECT_EQ(drawnLinesContaining(cart->viewport(), QStringLiteral(" x 1000.25")).size(), 1) << "the quantity is drawn whole";
        // The name and the amount share the top line, read as shown from left to right: the
        // name first on a left-to-right page, the amount first on a right-to-left one.
        const QList<DrawnLine> names = drawnLinesContaining(cart->viewport(), QStringLiteral("Extra"));
        ASSERT_EQ(names.size(), 1);
        // Urdu is the right-to-left language of the two.
        const bool rtl = QLatin1String(language) == QLatin1String("ur");
        const int middle = row.center().x();
        const QString& top = names[0].text;
        ASSERT_GE(top.indexOf(amount), 0) << top.toStdString();
        // On the shared top line the amount comes before the name only when the page is
        // right-to-left.
        EXPECT_EQ(top.indexOf(amount) < top.indexOf(QStringLiteral("Extra")), rtl) << top.toStdString();
        EXPECT_EQ(CartDelegate::partRect(row, CartDelegate::Part::plus, cart->layoutDirection()).center().x() < middle, rtl);
        clickCart(0, CartDelegate::Part::plus);
        // Plus adds one to the fractional quantity: 1000.25 becomes 1001.25.
        EXPECT_NEAR(screen->controller().cart()[0].quantity, 1001.25, 1e-9) << "plus answers where it is drawn";
        clickCart(0, CartDelegate::Part::remove);
        EXPECT_TRUE(screen->controller().cart().isEmpty()) << "delete answers where it is drawn";
        // The screen is closed so that the next language opens a fresh checkout.
        h.navigator().popScreen(screen);
        h.settle();
    }
}

TEST_F(CheckoutScreenTest, SearchAddToCartAndTheCartsControls)
{
    CheckoutScreen* screen = open();
    EXPECT_FALSE(shown("searchResultsList")) << "no list without a search";
    EXPECT_TRUE(shown("emptyCartView"));
    // "jea" matches only the jeans.
    h.type("itemSearchField", "jea");
    ASSERT_TRUE(shown("searchResultsList"));
    EXPECT_EQ(h.find<QListView>("searchResultsList")->model()->rowCount(), 1);

    clickRow("searchResultsList", 0);
    auto* dialog = h.dialog<AddToCartDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Add Jeans (32)");
    EXPECT_EQ(h.find<QLineEdit>("rateFieldInput")->text(), "1299.0");
    EXPECT_EQ(h.find<FormField>("quantityField")->label(), "Quantity (pcs)");
    h.type("quantityField", "0");
    EXPECT_EQ(h.find<QLabel>("addToCartMessage")->text(), "Quantity must be more than 0");
    EXPECT_FALSE(h.find<QPushButton>("addToCartButton")->isEnabled());
    h.type("quantityField", "2");
    h.click("discountPercentButton");
    EXPECT_EQ(h.find<FormField>("discountField")->label(), "Item Discount (%)");
    h.type("discountField", "10");
    h.key("discountFieldInput", Qt::Key_Return);
    EXPECT_EQ(h.dialog<AddToCartDialog>(), nullptr) << "Enter adds and closes";
    ASSERT_EQ(screen->controller().cart().size(), 1);
    // 10 % of 1,299 is a discount of 129.90, kept on the cart line.
    EXPECT_NEAR(screen->controller().cart()[0].discount, 129.9, 1e-9);
    EXPECT_EQ(h.find<QLineEdit>("itemSearchField")->text(), "") << "the search is cleared";
    EXPECT_FALSE(shown("emptyCartView"));
    // 2 × (1,299.00 − 129.90) = 2,338.20. The total label shows no 12 % GST on top.
    EXPECT_EQ(text("totalAmountLabel"), "₹2338.20");
    auto* cart = h.find<QListView>("cartList");
    const QVariantMap row = cart->model()->index(0, 0).data(RowListModel::RowRole).toMap();
    EXPECT_EQ(row.value("title"), "Jeans (32) x 2");
    EXPECT_EQ(row.value("subtitle"), "Rate: ₹1299.00 | Disc: ₹129.90 | GST: 12%");
    EXPECT_EQ(row.value("amount"), "₹2338.20");

    clickCart(0, CartDelegate::Part::plus);
    EXPECT_EQ(screen->controller().cart()[0].quantity, 3);
    clickCart(0, CartDelegate::Part::minus);
    EXPECT_EQ(screen->controller().cart()[0].quantity, 2);
    clickCart(0, CartDelegate::Part::quantity);
    ASSERT_NE(h.dialog<QuantityDialog>(), nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Set Quantity for Jeans (32)");
    EXPECT_EQ(h.find<QLineEdit>("quantityFieldInput")->text(), "2");
    // A negative quantity disables Update instead of showing an error after the click.
    h.type("quantityField", "-1");
    EXPECT_FALSE(h.find<QPushButton>("updateButton")->isEnabled());
    h.type("quantityField", "4.5");
    h.click("updateButton");
    EXPECT_EQ(h.dialog<QuantityDialog>(), nullptr);
    // Fractional quantities are accepted as typed.
    EXPECT_EQ(screen->controller().cart()[0].quantity, 4.5);
    clickCart(0, CartDelegate::Part::remove);
    EXPECT_TRUE(screen->controller().cart().isEmpty());
    EXPECT_TRUE(shown("emptyCartView"));
    EXPECT_EQ(text("totalAmountLabel"), "₹0.00");
}

TEST_F(CheckoutScreenTest, BrowsingTheCategories)
{
    h.db().insertCategory({{"id", "wear"}, {"name", "Wear"}});
    h.db().database().execute(QStringLiteral("UPDATE items SET category_id = 'wear' WHERE id = 'jeans'"));
    CheckoutScreen* screen = open();
    h.click("browseModeButton");
    EXPECT_TRUE(shown("browseItemsList"));
    EXPECT_FALSE(shown("itemSearchField"));
    EXPECT_EQ(text("categoryTitle"), "All Categories");
    EXPECT_FALSE(shown("categoryBackButton"));
    // At the top level one category row and one uncategorised item are listed, since the jeans
    // have moved into Wear.
    EXPECT_EQ(h.find<QListView>("categoryList")->model()->rowCount(), 1);
    EXPECT_EQ(h.find<QListView>("browseItemsList")->model()->rowCount(), 1);
    clickRow("categoryList", 0);
    // Opening a category loads its items in the background, so the test waits for the category id
    // to be set and for the controller to stop being busy.
    ASSERT_TRUE(
        TestEnv::waitUntil([&] { return screen->controller().currentCategoryId() && !screen->controller().isBusy(); }));
    ASSERT_EQ(screen->controller().browseItems().size(), 1);
    EXPECT_EQ(screen->controller().browseItems()[0].id, "jeans");
    h.settle();
    EXPECT_EQ(text("categoryTitle"), "Wear");
    EXPECT_TRUE(shown("categoryBackButton"));
    EXPECT_FALSE(shown("categoryList"));

    // Quick add from inside a category hands that category to the item form.
    h.click("quickAddCategoryItemButton");
    auto* form = qobject_cast<AddItemScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !form->controller().isLoading(); }));
    EXPECT_EQ(form->controller().selectedCategoryId(), "wear") << "the category being shown is preselected";
    EXPECT_EQ(form->controller().categoryPathText(), "Wear");
    h.navigator().pop();
    h.settle();

    h.click("categoryBackButton");
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return !screen->controller().currentCategoryId() && !screen->controller().isBusy(); }));
    h.settle();
    EXPECT_EQ(text("categoryTitle"), "All Categories");

    // Emptying the store and refreshing makes the browse view show its empty label.
    h.db().database().execute(QStringLiteral("DELETE FROM items"));
    h.db().database().execute(QStringLiteral("DELETE FROM categories"));
    screen->refresh();
    waitLoaded([](CheckoutController& c) { return c.items().isEmpty(); });
    EXPECT_TRUE(shown("browseEmptyLabel"));
    EXPECT_EQ(text("browseEmptyLabel"), "No items or sub-categories");
}

TEST_F(CheckoutScreenTest, QuickAddedItemIsOfferedForTheCart)
{
    CheckoutScreen* screen = open();
    h.click("newItemButton");
    auto* form = qobject_cast<AddItemScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !form->controller().isLoading(); }));
    EXPECT_EQ(form->controller().selectedCategoryId(), std::nullopt) << "no category at the top level";
    h.type(QStringLiteral("itemNameField"), QStringLiteral("Cotton Cap"));
    h.type(QStringLiteral("sellingRateField"), QStringLiteral("149"));
    h.type(QStringLiteral("openingStockField"), QStringLiteral("10"));
    h.type(QStringLiteral("taxRateField"), QStringLiteral("18"));
    h.type(QStringLiteral("hsnCodeField"), QStringLiteral("6505"));
    h.click(QStringLiteral("saveItemButton"));
    // Three items = the two seeded + the new cap. Saving returns to the checkout, searches for the
    // cap and opens its add-to-cart dialog.
    waitLoaded([](CheckoutController& c) { return c.items().size() == 3; });
    EXPECT_EQ(h.top(), screen);
    ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Add Cotton Cap");
    EXPECT_EQ(h.find<QLineEdit>("itemSearchField")->text(), "Cotton Cap");
    EXPECT_EQ(h.find<QListView>("searchResultsList")->model()->rowCount(), 1);
    h.click("addToCartButton");
    ASSERT_EQ(screen->controller().cart().size(), 1);
    EXPECT_EQ(screen->controller().cart()[0].item.name, "Cotton Cap");
    EXPECT_EQ(screen->controller().cart()[0].item.taxRatePercent, 18);
}

TEST_F(CheckoutScreenTest, QuickAddedPartyIsChosen)
{
    CheckoutArgs args;
    args.isPurchase = true;
    // A purchase checkout opens the party form as a supplier form.
    CheckoutScreen* screen = open(args);
    h.click("addPartyButton");
    auto* form = qobject_cast<AddPartyScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().isSupplier());
    h.type("partyNameField", "Zeta Wholesale");
    h.click("savePartyButton");
    // Two suppliers: Mill Supplies and the new Zeta Wholesale, which is chosen.
    waitLoaded([](CheckoutController& c) { return c.parties().size() == 2; });
    EXPECT_EQ(h.top(), screen);
    EXPECT_EQ(screen->controller().selectedParty()->name, "Zeta Wholesale");
    EXPECT_EQ(h.find<QComboBox>("partyCombo")->currentText(), "Zeta Wholesale");
    EXPECT_EQ(h.find<QComboBox>("partyCombo")->count(), 2);

    // Left without a party: nothing changes.
    h.click("addPartyButton");
    ASSERT_NE(qobject_cast<AddPartyScreen*>(h.top()), nullptr);
    h.navigator().pop();
    h.settle();
    EXPECT_EQ(screen->controller().selectedParty()->name, "Zeta Wholesale");
    // Four parties in the store: the three seeded and Zeta. Leaving the form without saving adds
    // none.
    EXPECT_EQ(h.db().queryAllParties().size(), 4);
}

TEST_F(CheckoutScreenTest, AQuickAddedCustomerSetsTheDueDateFromItsCreditDays)
{
    CheckoutScreen* screen = open();
    h.click("addPartyButton");
    auto* form = qobject_cast<AddPartyScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->controller().isSupplier());
    h.type("partyNameField", "Neha Boutique");
    h.type("creditDaysField", "10");
    h.click("savePartyButton");
    // Three customers: the two seeded and Neha Boutique.
    waitLoaded([](CheckoutController& c) { return c.parties().size() == 3; });
    ASSERT_TRUE(screen->controller().selectedParty());
    EXPECT_EQ(screen->controller().selectedParty()->name, "Neha Boutique");
    ASSERT_TRUE(screen->controller().dueDate());
    // The new customer's ten credit days set the due date ten days after the bill date.
    EXPECT_EQ(screen->controller().billDate().daysTo(*screen->controller().dueDate()), 10);
}

TEST_F(CheckoutScreenTest, DemoDataFromTheEmptyCart)
{
    // With no parties stored, the drop-down is empty.
    h.db().database().execute(QStringLiteral("DELETE FROM parties"));
    CheckoutScreen* screen = open();
    EXPECT_EQ(h.find<QComboBox>("partyCombo")->count(), 0);
    h.click("emptyCartSeedButton");
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Seed Demo Data?");
    h.click("cancelButton");
    // Cancel seeds nothing, and the two seeded items remain.
    EXPECT_EQ(screen->controller().items().size(), 2);
    h.click("seedDemoDataAction");
    h.click("confirmButton");
    // After the seed there are four items and a "Local Customer" is chosen.
    waitLoaded([](CheckoutController& c) { return c.items().size() == 4; });
    EXPECT_EQ(screen->controller().items().size(), 4);
    EXPECT_EQ(h.find<QComboBox>("partyCombo")->currentText(), "Local Customer");
}

TEST_F(CheckoutScreenTest, ConfirmChecksThePartyAndTheCart)
{
    // With no customers and an empty cart, the party is what the snack bar names.
    h.db().database().execute(QStringLiteral("DELETE FROM parties WHERE party_type = 'customer'"));
    open();
    h.click("confirmBillButton");
    EXPECT_EQ(h.snack(), "Please select a party");
}

TEST_F(CheckoutScreenTest, ALanguageChangeRetranslatesTheScreen)
{
    open();
    h.setLanguage("hi");
    const AppLocalizations hi = AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("hi")));
    EXPECT_EQ(h.find<QPushButton>("searchModeButton")->text(), hi.search());
    // Guards against the Hindi text falling back to English, which would let the checks above pass
    // without any translation.
    EXPECT_NE(hi.search(), "Search");
    EXPECT_EQ(text("appBarTitle"), hi.newSaleBill());
    EXPECT_EQ(text("partyLabel"), hi.customer());
    EXPECT_EQ(h.find<QPushButton>("confirmBillButton")->text(), hi.confirmBill());
}
