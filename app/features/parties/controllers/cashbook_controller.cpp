#include "cashbook_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "models/expense_record.h"
#include "models/payment_record.h"
#include "core/widgets/kit_texts.h"

namespace {

struct CashbookRead {
    CashbookEntryController::Parties parties;
    QList<QVariantMap> entries;
};

CashbookRead readCashbook(DatabaseHelper& db)
{
    CashbookRead out;
    struct Dated {
        QDateTime at;
        QVariantMap row;
    };
    QList<Dated> entries;
    for (const QVariantMap& row : db.queryAllExpenses()) {
        const ExpenseRecord e = ExpenseRecord::fromMap(row);
        QVariantMap entry = e.toMap();
        entry.insert(QStringLiteral("kind"), QStringLiteral("expense"));
        entry.insert(QStringLiteral("at"), e.date);
        entries.append({e.date, entry});
    }
    QList<Party> parties;
    for (const QVariantMap& row : db.queryAllParties())
        parties.append(Party::fromMap(row));
    out.parties = CashbookEntryController::Parties(std::move(parties));
    // One read of the business's payments instead of one per party; the same rows.
    for (const QVariantMap& row : db.queryAllPayments()) {
        const PaymentRecord p = PaymentRecord::fromMap(row);
        if (!out.parties.find(p.partyId)) continue;
        const QVariantMap entry{{QStringLiteral("kind"), QStringLiteral("payment")},
            {QStringLiteral("id"), row.value(QStringLiteral("id"))}, {QStringLiteral("party_id"), p.partyId},
            {QStringLiteral("amount"), p.amount}, {QStringLiteral("payment_type"), p.paymentType},
            {QStringLiteral("payment_mode"), p.paymentMode}, {QStringLiteral("at"), p.date}};
        entries.append({p.date, entry});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Dated& a, const Dated& b) { return a.at > b.at; });
    out.entries.reserve(entries.size());
    for (Dated& d : entries)
        out.entries.append(std::move(d.row));
    return out;
}

} // namespace

CashbookController::CashbookController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    // A payment recorded with a bill or in a party's ledger, an expense from anywhere.
    reloadOnStoreChanges({QLatin1String("payments"), QLatin1String("expenses")}, [this] { load(); });
}

CashbookController::~CashbookController()
{
    _parties.release();
}

void CashbookController::load()
{
    _read.start(this, "Load cashbook", scope().storeReader().read<CashbookRead>(readCashbook),
        [this](const CashbookRead& read) {
            // The parties come indexed with the read; the old ones are freed on a pool thread.
            std::exchange(_parties, read.parties).release();
            _entries.setRows(read.entries);
        });
}

RowCard CashbookController::card(const QVariantMap& entry, const AppLocalizations& l10n) const
{
    const double amount = entry.value(QStringLiteral("amount")).toDouble();
    const QString when = DisplayText::dateTime(entry.value(QStringLiteral("at")).toDateTime());
    bool in = false;
    RowCard c;
    c.titleBold = true;
    if (entry.value(QStringLiteral("kind")).toString() == QLatin1String("expense")) {
        in = amount < 0;
        c.title = entry.value(QStringLiteral("description")).toString();
        c.subtitle << (in ? l10n.income() : KitTexts::text(KitTexts::Word::Expense, l10n.languageCode())) + QStringLiteral(" • ") + when;
    } else {
        in = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        const Party* party = _parties.find(entry.value(QStringLiteral("party_id")).toString());
        c.title = party ? party->name : l10n.unknownParty();
        c.subtitle << entry.value(QStringLiteral("payment_mode")).toString() + QStringLiteral(" • ") + when;
    }
    c.icon = in ? AppIcons::Name::ArrowIn : AppIcons::Name::ArrowOut;
    c.iconTone = in ? Tone::Positive : Tone::Negative;
    c.trailing = (in ? QStringLiteral("+ ") : QStringLiteral("- ")) + DisplayText::wholeRupees(std::fabs(amount));
    c.trailingTone = c.iconTone;
    return c;
}
