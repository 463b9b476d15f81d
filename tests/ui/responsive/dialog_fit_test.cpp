// The dialogs that scroll (party, payment, cashbook entry) on a phone, in a left-to-right and a
// right-to-left language: everything they hold can be brought into view whole inside what the
// dialog shows. Nothing runs past either side of the scrolling area (it has no horizontal bar to
// reach it), nothing lies under the vertical bar, the area never reaches under the button row,
// and the dialog scrolls only once it has taken all the height the window allows, also after
// refusals have added lines to it.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

#include "core/database/database_helper.h"
#include "core/widgets/form_field.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_list_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

QRect rectIn(const QWidget* w, const QWidget* dialog)
{
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

QString nameOf(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* at = w; at; at = at->parentWidget())
        if (!at->objectName().isEmpty()) return name + QStringLiteral(" in ") + at->objectName();
    return name;
}

void expectEverythingInside(QDialog* dialog)
{
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QRect area = rectIn(scroll->viewport(), dialog);
    EXPECT_TRUE(dialog->rect().contains(area)) << "the scrolling area runs past the dialog";
    // The row of buttons and whatever else stands outside the scrolling area (not the line drawn
    // along the dialog's edge, over everything, which takes no input).
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == scroll || !w->isVisibleTo(dialog) || w->isWindow() || w->size().isEmpty()
            || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRect at = rectIn(w, dialog);
        EXPECT_TRUE(dialog->rect().contains(at)) << nameOf(w).toStdString() << " runs past the dialog";
        EXPECT_FALSE(at.intersects(rectIn(scroll, dialog))) << nameOf(w).toStdString() << " lies over the scrolling area";
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    const bool scrolls = bar->isVisibleTo(dialog) && bar->maximum() > 0;
    if (scrolls)
        EXPECT_GE(dialog->height(), dialog->maximumHeight()) << "it scrolls while the window has room to show it all";
    const QRect barAt = bar->isVisibleTo(dialog) ? rectIn(bar, dialog) : QRect();

    for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || w->isWindow() || w->size().isEmpty()) continue;
        scroll->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        const QRect at = rectIn(w, dialog);
        const std::string name = nameOf(w).toStdString();
        EXPECT_TRUE(at.left() >= area.left() && at.right() <= area.right())
            << name << " runs past a side: " << at.left() << ".." << at.right() << " in " << area.left() << ".."
            << area.right();
        if (at.height() <= area.height())
            EXPECT_TRUE(area.contains(at)) << name << " cannot be brought into view whole: " << at.top() << ".."
                                           << at.bottom() << " in " << area.top() << ".." << area.bottom();
        if (barAt.isValid()) EXPECT_FALSE(at.intersects(barAt)) << name << " lies under the scroll bar";
    }
}

struct DialogCase {
    const char* name;
    std::function<QDialog*(ScreenHarness&)> open;
};

CheckoutController& checkoutOf(ScreenHarness& h)
{
    return qobject_cast<CheckoutScreen*>(h.top())->controller();
}

const DialogCase kDialogs[] = {
    {"new party",
        [](ScreenHarness& h) -> QDialog* {
            StockRecords::seedShop(h.db());
            auto* list = new PartyListScreen(h.scope());
            h.show(list);
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
            return list->addParty();
        }},
    // Refusals under the name, the state and the GSTIN: three more lines.
    {"party refused",
        [](ScreenHarness& h) -> QDialog* {
            StockRecords::seedShop(h.db());
            auto* list = new PartyListScreen(h.scope());
            h.show(list);
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
            PartyDialog* dialog = list->addParty();
            h.settle();
            h.type(QStringLiteral("gstinField"), QStringLiteral("27AAACR4837R1ZQ"));
            h.click(QStringLiteral("savePartyButton"));
            return dialog;
        }},
    // The amount received refused: a line under it, and the remaining balance below that.
    {"payment refused",
        [](ScreenHarness& h) -> QDialog* {
            h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
            h.db().insertItem(Records::item(QStringLiteral("jeans"), QStringLiteral("Jeans (32)"), 50, 1299, 12));
            h.show(new CheckoutScreen(h.scope(), CheckoutArgs{}));
            EXPECT_TRUE(TestEnv::waitUntil([&] {
                return checkoutOf(h).loadState() == CheckoutController::LoadState::ready && !checkoutOf(h).isRefreshing();
            }));
            CheckoutController& c = checkoutOf(h);
            const Item jeans = c.items().value(0);
            CheckoutController::CartEntry entry = c.startCartEntry(jeans);
            entry.quantityText = QStringLiteral("2");
            c.addToCart(jeans, entry);
            std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
            EXPECT_TRUE(draft.has_value());
            if (!draft) return nullptr;
            PaymentDialog* dialog = PaymentDialog::open(h.top(), c, *draft);
            h.settle();
            h.type(QStringLiteral("amountField"), QStringLiteral("5OOO"));
            h.click(QStringLiteral("confirmPaymentButton"));
            EXPECT_FALSE(dialog->findChild<FormField*>(QStringLiteral("amountField"))->error().isEmpty());
            return dialog;
        }},
    // A party chosen: the balance panel joins the form.
    {"cashbook entry for a party",
        [](ScreenHarness& h) -> QDialog* {
            StockRecords::seedShop(h.db());
            auto* ledger = new LedgerScreen(h.scope());
            h.show(ledger);
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !ledger->controller().isLoading(); }));
            CashbookEntryDialog* dialog = ledger->addEntry();
            h.settle();
            auto* party = dialog->findChild<FormField*>(QStringLiteral("partyChoice"))->findChild<QComboBox*>();
            party->setCurrentIndex(1);
            emit party->activated(1);
            return dialog;
        }},
};

} // namespace

TEST(DialogFit, OnAPhoneEveryScrollingDialogKeepsWhatItHoldsInsideInBothDirections)
{
    for (const char* language : {"en", "ur"})
        for (const DialogCase& c : kDialogs) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)});
            QDialog* dialog = c.open(h);
            ASSERT_TRUE(dialog);
            h.settle();
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->isRightToLeft(), QLatin1String(language) == QLatin1String("ur"));
            expectEverythingInside(dialog);
            dialog->close();
            h.settle();
        }
}
