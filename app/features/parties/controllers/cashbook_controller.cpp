/*
 * Reads the cashbook on the store reader in pages of kPageSize rows and turns each stored row into
 * a display map. readCashbook builds the indexed parties and the first page together for load().
 * readPage alone serves each later page, which _readNextPage asks for when the list model wants
 * more. The cursor of the last stored row of a full page is kept in _next, and a shorter page ends
 * the list. Each next page is tied to the load it continues, so a page that arrives after a newer
 * load has begun is dropped. card() draws an entry, taking its sign and tone from the entry's
 * kind.
 */
#include "cashbook_controller.h"

#include <cmath>
#include <utility>

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "models/expense_record.h"
#include "models/payment_record.h"
#include "core/widgets/kit_texts.h"

namespace {

using Cursor = DatabaseHelper::CashbookCursor;

// One page of display rows and the cursor to continue from; next stays empty when the store
// returned less than a full page.
struct CashbookPage {
    QList<QVariantMap> entries;
    std::optional<Cursor> next;
};

// What one load brings back from a single read: the parties, already indexed off the UI thread,
// and the first page.
struct CashbookRead {
    CashbookEntryController::Parties parties;
    CashbookPage page;
};

// Entry rows: "kind", "at" (the date decoded) and the record's own keys; a payment's party name
// as "party_name".
CashbookPage readPage(DatabaseHelper& db, const std::optional<Cursor>& after)
{
    // An empty cursor reads from the start; otherwise the store continues past the given cursor.
    const QList<QVariantMap> rows = db.queryCashbookPage(after, CashbookController::kPageSize);
    CashbookPage out;
    out.entries.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        // Any kind other than "expense" is taken as a payment.
        if (row.value(QStringLiteral("kind")).toString() == QLatin1String("expense")) {
            const ExpenseRecord e = ExpenseRecord::fromMap(row);
            // The expense keeps its own keys, with "kind" and "at" added on top.
            QVariantMap entry = e.toMap();
            entry.insert(QStringLiteral("kind"), QStringLiteral("expense"));
            entry.insert(QStringLiteral("at"), e.date);
            out.entries.append(std::move(entry));
        } else {
            const PaymentRecord p = PaymentRecord::fromMap(row);
            // A payment row is built key by key so that the row's id and the joined party_name,
            // taken straight from the stored row, travel with the decoded fields.
            out.entries.append({{QStringLiteral("kind"), QStringLiteral("payment")},
                {QStringLiteral("id"), row.value(QStringLiteral("id"))}, {QStringLiteral("party_id"), p.partyId},
                {QStringLiteral("party_name"), row.value(QStringLiteral("party_name"))},
                {QStringLiteral("amount"), p.amount}, {QStringLiteral("payment_type"), p.paymentType},
                {QStringLiteral("payment_mode"), p.paymentMode}, {QStringLiteral("at"), p.date}});
        }
    }
    // The cursor is the stored row as the store ordered it, not the decoded one.
    if (rows.size() == CashbookController::kPageSize) {
        // Only a full page can have more behind it. With kPageSize 100, a page of 100 rows sets
        // the cursor from the hundredth row, while 99 rows leave next empty. A store holding
        // exactly 100 rows costs one more read, which returns none.
        const QVariantMap& last = rows.last();
        // The cursor's fields are the date, kind and id, read as strings from the stored row.
        out.next = Cursor{last.value(QStringLiteral("date")).toString(), last.value(QStringLiteral("kind")).toString(),
            last.value(QStringLiteral("id")).toString()};
    }
    return out;
}

CashbookRead readCashbook(DatabaseHelper& db)
{
    CashbookRead out;
    QList<Party> parties;
    // Every party row is decoded here, and the Parties constructor then indexes them, all still on
    // the reader.
    for (const QVariantMap& row : db.queryAllParties())
        parties.append(Party::fromMap(row));
    out.parties = CashbookEntryController::Parties(std::move(parties));
    out.page = readPage(db, std::nullopt);
    return out;
}

} // namespace

CashbookController::CashbookController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    // A payment recorded with a bill or in a party's ledger, an expense from anywhere.
    reloadOnStoreChanges({QLatin1String("payments"), QLatin1String("expenses")}, [this] { load(); });
    connect(&_entries, &RowListModel::moreWanted, this, &CashbookController::_readNextPage);
}

CashbookController::~CashbookController()
{
    _parties.release();
}

void CashbookController::load()
{
    // The whole first read, parties and page together, runs on the store reader; the callback
    // swaps the results in on the UI thread.
    _read.start(this, "Load cashbook", scope().storeReader().read<CashbookRead>(readCashbook),
        [this](const CashbookRead& read) {
            // The parties come indexed with the read; the old ones are freed on a pool thread.
            std::exchange(_parties, read.parties).release();
            _next = read.page.next;
            // The second argument tells the model whether another page can be asked for.
            _entries.setRows(read.page.entries, _next.has_value());
        });
}

void CashbookController::_readNextPage()
{
    // Copied before the checks, so the read captures a fixed cursor even if a load replaces _next
    // meanwhile.
    const std::optional<Cursor> after = _next;
    // With no cursor the list is at its end, and while a load runs its own first page will replace
    // the list; either way the model's request is answered with pageFailed().
    if (!after || _read.isLoading()) {
        _entries.pageFailed(); // a load under way brings a first page of its own
        return;
    }
    // The handlers compare this number with isNewest(), so a page of an older load never lands
    // after a newer first page.
    const int load = _read.newest(); // the next page belongs to this load
    QFuture<CashbookPage> future;
    // When run() returns false, no read was started and the model's request is answered with
    // pageFailed().
    if (!run("Load more cashbook entries", [&] {
            future = scope().storeReader().read<CashbookPage>([after](DatabaseHelper& db) { return readPage(db, after); });
        })) {
        _entries.pageFailed();
        return;
    }
    onSettled(
        future, this,
        [this, load](const CashbookPage& page) {
            // Example: a save reloads the list while page two is in flight; the load number has
            // moved on, so page two would continue a list that was replaced, and it is dropped.
            if (!_read.isNewest(load)) return;
            _next = page.next;
            // The rows go after those shown, and the model learns whether yet another page
            // follows.
            _entries.appendRows(page.entries, _next.has_value());
        },
        [this, load](const AppError& error) {
            if (!_read.isNewest(load)) return;
            _entries.pageFailed();
            // A cancelled read only answers the model; any other error is also reported.
            if (!error.isCancellation()) report("Load more cashbook entries", error);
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
        // Income uses the localized income word and an expense uses the kit's word in the current
        // language; the date and time follow a bullet.
        c.subtitle << (in ? l10n.income() : KitTexts::text(KitTexts::Word::Expense, l10n.languageCode())) + QStringLiteral(" • ") + when;
    } else {
        in = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        const QVariant name = entry.value(QStringLiteral("party_name"));
        // A null party_name shows the unknown-party text rather than an empty title.
        c.title = name.isNull() ? l10n.unknownParty() : name.toString();
        c.subtitle << entry.value(QStringLiteral("payment_mode")).toString() + QStringLiteral(" • ") + when;
    }
    c.icon = in ? AppIcons::Name::ArrowIn : AppIcons::Name::ArrowOut;
    c.iconTone = in ? Tone::Positive : Tone::Negative;
    // The sign carries the direction, so the figure is the magnitude: an expense stored as -250
    // shows as "+ " followed by 250 in whole rupees.
    c.trailing = (in ? QStringLiteral("+ ") : QStringLiteral("- ")) + DisplayText::wholeRupees(std::fabs(amount));
    c.trailingTone = c.iconTone;
    return c;
}
