// The rules of a party's ledger: its opening row, its bills and payments oldest first, the balance
// that follows from them, and the search over the entries.
//
// The running balance starts at the opening balance of the party record given and moves with each
// entry of the store, in any order:
//   (1) a sale or a purchase return adds its total, every other bill subtracts it;
//   (2) a payment received ("in") subtracts its amount, any other payment adds it.
// The opening row (only when the opening balance is not 0) stands first, dated 1 January 2000, and
// takes no part in (1) and (2). A positive balance is "To Receive", a negative one "To Pay"; a
// balance within half a paisa of zero counts as zero. The store computes the same balance in SQL
// for the party list.
//
// A record of the same party (same id) replaces the header's name and number and keeps the
// entries; one with another opening balance moves the balance by the difference at once and has
// the entries laid out again behind the new opening row. A party with another id is read anew. A
// failed read leaves the loading state with "Error: " and the reason.
//
// A busy party (the walk-in customer) has tens of thousands of entries and its ledger is read
// again after every save, so the reader does all per-entry work: it lays the entries out behind
// the opening row, sums what they move the balance by and lowers what the search looks at. The
// hand-over only adds the opening balance held then, and the search is lowered once.
//
// A search is matched on the store reader too, over the keys it made of the entries it read last
// (reads run in the order asked, so a search typed after a read is matched over that read's
// entries). The reader makes the rows to show, read or matched (the opening row when the search
// takes it, then the entries it takes), and the list shown is replaced by them in one go: the UI
// thread walks no entry. Filtered there, the walk-in customer's interleaved payments went out of
// the list a stretch at a time, for over a second per keystroke, and even a filter run at once
// walked its hundred thousand entries whenever the view first asked for its rows. Entries read
// while the search changed are held back (isLoading) until the match of the search typed since
// comes, so a view never shows them filtered by an older search.
#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/party.h"

class PartyLedgerController : public ScreenController {
    Q_OBJECT
public:
    PartyLedgerController(AppScope& scope, const Party& party, QObject* parent = nullptr);
    ~PartyLedgerController() override; // the keys of a long ledger are freed off the UI thread

    void load();
    void setParty(const Party& party);
    void setSearch(const QString& text);

    const Party& party() const { return _party; }
    bool isLoading() const { return _read.isLoading() || _held.has_value(); }
    // A search typed has not been matched yet; the entries shown are those of the search before.
    bool isSearching() const { return _searching.isLoading(); }
    const QString& error() const { return _read.error(); }
    const QString& search() const { return _search; }
    double balance() const { return _balance; }
    bool isToPay() const;
    // "600 To Receive": the whole-rupee magnitude and the direction.
    QString balanceText() const;
    // "Phone: " and the WhatsApp number, empty when the party has none.
    QString phoneText() const;
    int loads() const { return _loads; }

    RowListModel* allEntries() { return &_entries; }
    RowListModel* shownEntries() { return &_shown; }

    // What the search looks at in an entry: its bill number and its kind (the bill's type, or
    // the ledger's kind for a payment or the opening row), both lowered.
    struct SearchKeys {
        QString billNumber;
        QString kind;
    };

    static QVariantMap openingRow(double openingBalance);
    static double runningBalance(double openingBalance, const QList<QVariantMap>& storeRows);
    static SearchKeys searchKeys(const QVariantMap& entry);
    static bool matches(const SearchKeys& keys, const QString& searchLower);
    static RowCard card(const QVariantMap& entry);

private:
    // What the reader keeps of the entries it read last, for the searches typed after: used on the
    // reader's thread only.
    struct Index {
        int generation = 0; // counts the reads
        QList<QVariantMap> rows; // the store's rows, in the order read
        QList<SearchKeys> keys; // one per store row
    };
    // The rows a search shows of one read, laid out for one opening balance.
    struct Match {
        int generation = 0; // of the read matched over
        QString searchLower;
        double opening = 0;
        QList<QVariantMap> shown;
    };
    // The entries as the reader hands them over, laid out for one opening balance.
    struct Read {
        double opening = 0; // the opening balance the entries are laid out for
        QList<QVariantMap> entries; // its opening row (when it is not 0), then the store's rows
        double change = 0; // what the store's rows move the balance by
        Match match; // of the search asked with the read
    };
    static Read readLedger(DatabaseHelper& db, const QString& partyId, double opening, const QString& searchLower,
                           Index& index);
    static Match match(const Index& index, double opening, const QString& searchLower);
    // Puts the opening row first, replaces it or takes it out: `had` and `has` say whether the
    // list holds one now and should.
    static void layOut(QList<QVariantMap>& rows, bool had, bool has, double opening);
    static bool openingShown(double opening, const QString& searchLower);
    void _matched(Match match);
    void _show(std::optional<Read> read, Match match);

    Party _party;
    RowListModel _entries;
    RowListModel _shown;
    QString _search;
    QString _searchLower;
    double _balance = 0;
    ReadState _read;
    ReadState _searching{false};
    std::shared_ptr<Index> _index = std::make_shared<Index>();
    std::optional<Read> _held; // read while the search changed; shown when its match comes
    int _shownGeneration = -1; // the read the rows shown came from (-1: none)
    int _loads = 0;
};
