/*
 * Shows one party's ledger: the entries read from the store, the balance, and the subset that
 * matches a search, with an opening-balance row put first when the opening balance is not zero.
 * load() reads the entries on the store reader and fills a shared Index of lowercase search keys;
 * setSearch matches against that Index, also on the reader. Each read bumps Index::generation, and
 * a search result is shown only when its generation and text are current. A read whose search text
 * went stale waits in _held until its matching search arrives. _show lays the opening row out
 * again when the opening balance changed during a read.
 */
#include "party_ledger_controller.h"

#include <utility>

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

namespace {

// The key that tells transaction, payment and opening-balance rows apart.
const QString kLedgerType = QStringLiteral("ledger_type");

} // namespace

PartyLedgerController::PartyLedgerController(AppScope& scope, const Party& party, QObject* parent)
    : ScreenController(scope, parent), _party(party)
{
    // A bill, return, payment or deletion made anywhere changes the entries shown.
    reloadOnStoreChanges({QLatin1String("transactions"), QLatin1String("payments")}, [this] {
        // Store changes reload the ledger only after a first load has been asked for.
        if (_loads > 0) load();
    });
}

QVariantMap PartyLedgerController::openingRow(double openingBalance)
{
    // The opening row is shaped like a payment with an unsigned amount: a positive opening (to
    // receive) is typed "out", so card() shows it with a plus like money paid.
    return {{kLedgerType, QStringLiteral("opening_balance")}, {QStringLiteral("amount"), std::fabs(openingBalance)},
        {QStringLiteral("date"), QStringLiteral("2000-01-01T00:00:00.000")},
        {QStringLiteral("payment_type"), openingBalance > 0 ? QStringLiteral("out") : QStringLiteral("in")}};
}

double PartyLedgerController::runningBalance(double openingBalance, const QList<QVariantMap>& rows)
{
    // Summed first and the opening added last: the reader sums without knowing the opening that
    // the hand-over adds, and both give the same figure to the last bit.
    double balance = 0;
    // Example: a sale of 1000, a payment in of 400 and a purchase of 300 give 300; an opening of
    // 200 then makes 500 to receive.
    for (const QVariantMap& row : rows) {
        const QString kind = row.value(kLedgerType).toString();
        if (kind == QLatin1String("transaction")) {
            const QString type = row.value(QStringLiteral("transaction_type")).toString();
            const double total = row.value(QStringLiteral("total_amount")).toDouble();
            // Sales and purchase returns raise what the party owes; any other transaction type
            // lowers it.
            balance += (type == QLatin1String("sale") || type == QLatin1String("purchaseReturn")) ? total : -total;
        } else if (kind == QLatin1String("payment")) {
            const double amount = row.value(QStringLiteral("amount")).toDouble();
            // Money received lowers the balance and any other payment type raises it; opening rows
            // match neither kind and are skipped.
            balance += row.value(QStringLiteral("payment_type")).toString() == QLatin1String("in") ? -amount : amount;
        }
    }
    return openingBalance + balance;
}

PartyLedgerController::~PartyLedgerController()
{
    // A read or a search still queued holds the index too, and lets go of it on the reader.
    if (_index.use_count() == 1) {
        releaseRows(std::move(_index->keys));
        releaseRows(std::move(_index->rows));
    }
}

PartyLedgerController::Read PartyLedgerController::readLedger(DatabaseHelper& db, const QString& partyId, double opening,
                                                              const QString& searchLower, Index& index)
{
    Read read;
    read.entries = db.getPartyLedger(partyId);
    // The change is summed without the opening, so the UI thread adds the opening it holds when
    // the result arrives.
    read.change = runningBalance(0, read.entries);
    QList<SearchKeys> keys;
    keys.reserve(read.entries.size());
    for (const QVariantMap& row : std::as_const(read.entries))
        keys.append(searchKeys(row));
    // The generation is bumped along with the keys and rows, so every Match built from this index
    // carries the new generation.
    ++index.generation;
    index.keys = std::move(keys);
    // The index keeps the rows without an opening row; layOut then adds one to read.entries only.
    index.rows = read.entries;
    layOut(read.entries, false, opening != 0, opening);
    // This records the opening the rows were laid out for, which _show compares with the party
    // held when they arrive.
    read.opening = opening;
    // Every entry shown: the list read is the list shown, shared.
    read.match = searchLower.isEmpty() ? Match{index.generation, searchLower, opening, read.entries}
                                       : match(index, opening, searchLower);
    return read;
}

bool PartyLedgerController::openingShown(double opening, const QString& searchLower)
{
    // The opening row has no bill number, so it matches a search only through its kind: "open"
    // shows it and "sale" does not.
    return opening != 0 && matches(searchKeys(openingRow(opening)), searchLower);
}

PartyLedgerController::Match PartyLedgerController::match(
    const Index& index, double opening, const QString& searchLower)
{
    Match m{index.generation, searchLower, opening, {}};
    if (searchLower.isEmpty()) {
        // With no search, every row of the index is shown.
        m.shown = index.rows;
    } else {
        // Keys and rows share positions, so key i selects row i.
        for (qsizetype i = 0; i < index.keys.size(); ++i)
            if (matches(index.keys.at(i), searchLower)) m.shown.append(index.rows.at(i));
    }
    // The opening row is put first only when it exists and matches the search.
    layOut(m.shown, false, openingShown(opening, searchLower), opening);
    return m;
}

void PartyLedgerController::layOut(QList<QVariantMap>& rows, bool had, bool has, double opening)
{
    // had says whether rows already begin with an opening row and has whether they should: the
    // first row is removed, replaced with the new amount and sign, or prepended accordingly.
    if (had && !has) {
        rows.removeFirst();
    } else if (has) {
        const QVariantMap row = openingRow(opening);
        if (had)
            rows.first() = row;
        else
            rows.prepend(row);
    }
}

void PartyLedgerController::load()
{
    // _loads counts loads begun; the store-change reload and setParty check it.
    ++_loads;
    const QString id = _party.id;
    const double opening = _party.openingBalance;
    const QString searchLower = _searchLower;
    // The index is shared by pointer, so the read fills the same index that later searches use.
    std::shared_ptr<Index> index = _index;
    _read.start(this, "Load party ledger",
        scope().storeReader().read<Read>([id, opening, searchLower, index](DatabaseHelper& db) {
            return readLedger(db, id, opening, searchLower, *index);
        }),
        [this](const Read& read) {
            // The balance uses the opening of the party held now, not the one held when the read
            // was asked for.
            _balance = _party.openingBalance + read.change;
            _held.reset();
            // A search typed while the read ran is matched after it, over its entries: they wait for it.
            if (read.match.searchLower != _searchLower) {
                _held = read;
                return;
            }
            _show(read, read.match);
        });
}

void PartyLedgerController::_matched(Match match)
{
    // A result for text that has since been replaced is dropped; the search for the newer text is
    // on its way.
    if (match.searchLower != _searchLower) return;
    // A held read is shown together with the search made on its own index generation.
    if (_held && _held->match.generation == match.generation) {
        std::optional<Read> held = std::move(_held);
        _held.reset();
        _show(std::move(held), std::move(match));
        emit changed();
    } else if (match.generation == _shownGeneration) {
        _show(std::nullopt, std::move(match));
    }
}

void PartyLedgerController::_show(std::optional<Read> read, Match match)
{
    // The opening balance is that of the record held when the rows arrive. The reader laid them out
    // for the one held when it was asked; only a record of the party with another opening, given
    // while it read, has them laid out again here (the rows shown are read again after it).
    const double opening = _party.openingBalance;
    if (read && read->opening != opening) {
        layOut(read->entries, read->opening != 0, opening != 0, opening);
        read->opening = opening;
    }
    if (match.opening != opening) {
        // With no search the shown list is the whole list, so it is taken from the re-laid
        // entries; otherwise the opening row in the matched list is laid out again.
        if (match.searchLower.isEmpty() && read)
            match.shown = read->entries;
        else
            layOut(match.shown, openingShown(match.opening, match.searchLower),
                openingShown(opening, match.searchLower), opening);
        match.opening = opening;
    }
    _shownGeneration = match.generation;
    // _entries changes only with a read; a search alone replaces only _shown.
    if (read) _entries.setRows(std::move(read->entries));
    _shown.setRows(std::move(match.shown));
}

void PartyLedgerController::setParty(const Party& party)
{
    const bool other = party.id != _party.id;
    const double openingBefore = _party.openingBalance;
    _party = party;
    if (!other) {
        // An edit of the party may move its opening balance: the balance follows at once, and the
        // entries are laid out again behind the new opening row on the reader (a read under way
        // lays them out for the record held when it arrives).
        if (party.openingBalance != openingBefore) {
            // Example: an opening edited from 500 to 800 moves the balance by +300 at once, before
            // any reload.
            _balance += party.openingBalance - openingBefore;
            // A load already running lays out its result for the new record in _show, so no second
            // load is started.
            if (_loads > 0 && !isLoading()) load();
        }
        emit changed();
        return;
    }
    // For another party, held results and everything shown are dropped, so nothing of the previous
    // party can reach the screen before the new read.
    _held.reset();
    _shownGeneration = -1;
    _entries.setRows({});
    _shown.setRows({});
    _balance = 0;
    load();
}

void PartyLedgerController::setSearch(const QString& text)
{
    // The same text starts no search.
    if (text == _search) return;
    _search = text;
    // The keys were lowercased when built, so the match ignores case.
    _searchLower = text.toLower();
    const QString searchLower = _searchLower;
    const double opening = _party.openingBalance;
    std::shared_ptr<Index> index = _index;
    // The matching runs on the store reader without touching the database.
    _searching.start(this, "Search party ledger",
        scope().storeReader().read<Match>(
            [searchLower, opening, index](DatabaseHelper&) { return match(*index, opening, searchLower); }),
        [this](const Match& match) { _matched(match); });
}

bool PartyLedgerController::isToPay() const
{
    // A balance that isZero counts as to receive, not to pay.
    return _balance < 0 && !MoneyFormatter::isZero(_balance);
}

QString PartyLedgerController::balanceText() const
{
    // A balance that counts as zero shows as 0 rather than a tiny or negative figure.
    const double magnitude = MoneyFormatter::isZero(_balance) ? 0.0 : std::fabs(_balance);
    return MoneyFormatter::format(magnitude, 0)
        + (isToPay() ? QStringLiteral(" To Pay") : QStringLiteral(" To Receive"));
}

QString PartyLedgerController::phoneText() const
{
    // Only the WhatsApp number is shown; without one the text is empty.
    return _party.whatsappNumber ? QStringLiteral("Phone: ") + *_party.whatsappNumber : QString();
}

PartyLedgerController::SearchKeys PartyLedgerController::searchKeys(const QVariantMap& entry)
{
    const QVariant type = entry.value(QStringLiteral("transaction_type"));
    // Transactions are keyed by their transaction type and other rows by their ledger type, so
    // "pay" finds payments.
    const QString kind = type.isNull() ? entry.value(kLedgerType).toString() : type.toString();
    return {entry.value(QStringLiteral("bill_number")).toString().toLower(), kind.toLower()};
}

bool PartyLedgerController::matches(const SearchKeys& keys, const QString& searchLower)
{
    if (searchLower.isEmpty()) return true;
    // Either key may contain the text anywhere.
    return keys.billNumber.contains(searchLower) || keys.kind.contains(searchLower);
}

RowCard PartyLedgerController::card(const QVariantMap& entry)
{
    enum class Sign { None, Plus, Minus };
    const QString kind = entry.value(kLedgerType).toString();
    const QString dateText = DisplayText::storedDateTime(entry.value(QStringLiteral("date")));
    RowCard c;
    c.titleBold = true;
    // Opening-balance rows take the payments icon.
    c.icon = kind == QLatin1String("transaction") ? AppIcons::Name::Receipt : AppIcons::Name::Payments;
    Sign sign = Sign::None;
    // Payments and opening rows use amount, and transactions replace it with total_amount below.
    double amount = entry.value(QStringLiteral("amount")).toDouble();
    if (kind == QLatin1String("transaction")) {
        amount = entry.value(QStringLiteral("total_amount")).toDouble();
        const QString type = entry.value(QStringLiteral("transaction_type")).toString();
        const QString number = entry.value(QStringLiteral("bill_number")).toString();
        const auto titled = [&](const char* label, Sign s) {
            c.title = QLatin1String(label) + QStringLiteral(" (") + number + QLatin1Char(')');
            sign = s;
        };
        // An unlisted transaction type leaves the title empty and no sign, and it is drawn in the
        // normal tone.
        if (type == QLatin1String("sale"))
            titled("Sale Bill", Sign::Plus);
        else if (type == QLatin1String("purchase"))
            titled("Purchase Bill", Sign::Minus);
        else if (type == QLatin1String("saleReturn"))
            titled("Sale Return", Sign::Minus);
        else if (type == QLatin1String("purchaseReturn"))
            titled("Purchase Return", Sign::Plus);
        c.subtitle << dateText;
    } else if (kind == QLatin1String("opening_balance")) {
        c.title = QStringLiteral("Opening Balance");
        c.subtitle << QStringLiteral("Initial set balance");
        // The sign mirrors openingRow: "out" marks a positive opening, which is to receive.
        sign
            = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("out") ? Sign::Plus : Sign::Minus;
    } else {
        const bool in = entry.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        c.title = in ? QStringLiteral("Payment Received") : QStringLiteral("Payment Made");
        const QVariant mode = entry.value(QStringLiteral("payment_mode"));
        // A payment with a null mode shows as Cash.
        c.subtitle << dateText + QStringLiteral(" • ") + (mode.isNull() ? QStringLiteral("Cash") : mode.toString());
        sign = in ? Sign::Minus : Sign::Plus;
    }
    // The figure is shown as stored; the sign, where there is one, is put before it.
    const QString figure = DisplayText::wholeRupees(amount);
    switch (sign) {
    case Sign::Plus:
        c.trailing = QStringLiteral("+ ") + figure;
        c.trailingTone = c.iconTone = Tone::Positive;
        break;
    case Sign::Minus:
        c.trailing = QStringLiteral("- ") + figure;
        c.trailingTone = c.iconTone = Tone::Negative;
        break;
    case Sign::None:
        c.trailing = figure;
        c.trailingTone = Tone::Normal;
        c.iconTone = Tone::Muted;
        break;
    }
    return c;
}
