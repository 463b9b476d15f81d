#include "cashbook_controller.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "models/expense_record.h"
#include "models/payment_record.h"
#include "core/widgets/kit_texts.h"

namespace {

struct CashbookRead {
    QList<Party> parties;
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
    QSet<QString> partyIds;
    for (const QVariantMap& row : db.queryAllParties()) {
        out.parties.append(Party::fromMap(row));
        partyIds.insert(out.parties.last().id);
    }
    // One read of the business's payments instead of one per party; the same rows.
    for (const QVariantMap& row : db.queryAllPayments()) {
        const PaymentRecord p = PaymentRecord::fromMap(row);
        if (!partyIds.contains(p.partyId)) continue;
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

void CashbookController::load()
{
    _read.start(this, "Load cashbook", scope().storeReader().read<CashbookRead>(readCashbook),
        [this](const CashbookRead& read) {
            _parties = read.parties;
            _names.clear();
            for (const Party& p : _parties)
                _names.insert(p.id, p.name);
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
        c.title = _names.value(entry.value(QStringLiteral("party_id")).toString(), l10n.unknownParty());
        c.subtitle << entry.value(QStringLiteral("payment_mode")).toString() + QStringLiteral(" • ") + when;
    }
    c.icon = in ? AppIcons::Name::ArrowIn : AppIcons::Name::ArrowOut;
    c.iconTone = in ? Tone::Positive : Tone::Negative;
    c.trailing = (in ? QStringLiteral("+ ") : QStringLiteral("- ")) + DisplayText::wholeRupees(std::fabs(amount));
    c.trailingTone = c.iconTone;
    return c;
}
