// The quick party form and the return bill picker for the screenshot tool: the customer form with
// a GSTIN refused under its field, the supplier form as it opens, the sale bills to return against
// with a search under way, and the purchase side with nothing to list.
#include <QLineEdit>

#include "core/database/database_helper.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "features/billing/screens/select_transaction_screen.h"
#include "features/parties/screens/add_party_screen.h"
#include "gallery.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

void typeInto(QWidget* screen, const char* field, const QString& text)
{
    QLineEdit* edit = screen->findChild<FormField*>(QLatin1String(field))->findChild<QLineEdit*>();
    edit->setText(text);
    emit edit->textEdited(text);
}

const GalleryRegistration customerForm({
    QStringLiteral("add_party_customer"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new AddPartyScreen(h.scope(), false);
        typeInto(screen, "partyNameField", QStringLiteral("Lakshmi Textiles"));
        typeInto(screen, "whatsappField", QStringLiteral("9845012345"));
        typeInto(screen, "gstinField", QStringLiteral("29ABCDE5678F1Z5"));
        typeInto(screen, "openingBalanceField", QStringLiteral("1500"));
        typeInto(screen, "creditDaysField", QStringLiteral("30"));
        return screen;
    },
    [](ScreenHarness& h) {
        auto* form = h.top()->findChild<Form*>();
        if (form->isValid()) form->submit(); // the GSTIN's check character is wrong
        return !form->isValid();
    },
});

const GalleryRegistration supplierForm({
    QStringLiteral("add_party_supplier"),
    [](ScreenHarness& h) -> QWidget* { return new AddPartyScreen(h.scope(), true); },
    {},
});

void seedSales(ScreenHarness& h)
{
    h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
    h.db().insertParty(Records::party(QStringLiteral("lakshmi"), QStringLiteral("Lakshmi Textiles")));
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 30));
    const struct {
        const char* party;
        double total;
        TransactionType type;
    } bills[] = {
        {"ravi", 1180, TransactionType::sale},
        {"lakshmi", 25480.5, TransactionType::sale},
        {"ravi", 499, TransactionType::saleReturn},
        {"lakshmi", 3720, TransactionType::sale},
        {"ravi", 12999, TransactionType::sale},
        {"lakshmi", 640, TransactionType::sale},
    };
    int n = 0;
    for (const auto& b : bills) {
        ++n;
        const bool isReturn = b.type == TransactionType::saleReturn;
        const QString number = isReturn ? QStringLiteral("CN/2526/%1").arg(n) : QStringLiteral("QU/2526/%1").arg(n);
        h.db().saveTransaction(Records::bill(QStringLiteral("b%1").arg(n), QLatin1String(b.party), number,
                                   start.addDays(n).addSecs(n * 2400), b.total, 0, b.type)
                                   .toMap(),
            {});
    }
}

bool pickerLoaded(ScreenHarness& h)
{
    auto* screen = qobject_cast<SelectTransactionScreen*>(h.top());
    return screen && !screen->controller().isLoading();
}

const GalleryRegistration saleBills({
    QStringLiteral("select_sale_bill"),
    [](ScreenHarness& h) -> QWidget* {
        seedSales(h);
        return new SelectTransactionScreen(h.scope(), false);
    },
    pickerLoaded,
});

const GalleryRegistration saleBillsSearched({
    QStringLiteral("select_sale_bill_search"),
    [](ScreenHarness& h) -> QWidget* {
        seedSales(h);
        return new SelectTransactionScreen(h.scope(), false);
    },
    [](ScreenHarness& h) {
        if (!pickerLoaded(h)) return false;
        auto* edit = h.find<QLineEdit>(QStringLiteral("billSearchField"));
        if (edit->text().isEmpty()) edit->setText(QStringLiteral("laksh"));
        return true;
    },
});

const GalleryRegistration purchaseBillsEmpty({
    QStringLiteral("select_purchase_bill_empty"),
    [](ScreenHarness& h) -> QWidget* { return new SelectTransactionScreen(h.scope(), true); },
    pickerLoaded,
});

} // namespace
