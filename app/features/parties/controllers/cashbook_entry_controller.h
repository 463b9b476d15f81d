// The rules of the cashbook's entry dialog. An entry without a party becomes an expense row (money
// out, positive amount) or an income row (money in, negative amount) with an optional category of
// the fixed lists; an entry with a party becomes a payment ("in" or "out"), which moves the party's
// balance and settles its open bills oldest first (in the store's one transaction).
//
// Choosing a party clears the category and fills the narration ("Advance/Payment from|to <name>");
// choosing a category clears the party and puts its name in the narration; choosing "none" in
// either clears both and empties the narration; changing the direction clears the category only.
// The narration is filled or emptied so only while it is empty or still the program's own: a
// narration the user typed stays as typed, whatever is chosen after it.
// A picked day is taken at 00:00; until then the entry keeps the time the dialog was opened.
//
// Save: an empty amount, one that is not a number ("NaN" and "Infinity" are not), zero or negative
// writes nothing and emits amountRefused() with the message for the amount field. Otherwise the row
// is written, the cloud push started and saved() emitted; a failed write emits saveFailed() with
// the reason and keeps every value entered.
//
//   idle --save()--> saving --written--> idle + saved()
//                           \--failed--> idle + saveFailed(reason)
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/row_card.h"
#include "core/screen_controller.h"
#include "models/party.h"

class CashbookEntryController : public ScreenController {
    Q_OBJECT
public:
    enum class Direction { MoneyIn, MoneyOut };

    struct BalancePanel {
        double current = 0;
        double amount = 0;
        double after = 0;
        Tone afterTone = Tone::Positive; // green at 0, teal above, red below
    };

    // The parties to choose from, in the store's order, with where each id stands among them and
    // their names in the same order. The cashbook makes them with its read, on the store reader:
    // the dialog then neither walks five thousand parties to find the chosen one nor to fill its
    // list. A plain list of a few parties is indexed where it is given.
    struct Parties {
        Parties() = default;
        Parties(QList<Party> parties); // not explicit: a plain list is taken where Parties are asked for
        QList<Party> list;
        QHash<QString, qsizetype> rowById; // an id is the store's key: one row each
        QStringList names; // list's names, in its order
        const Party* find(const QString& id) const; // none when no party has the id
        // Lets go of them: a large set that no one else holds is freed on a pool thread.
        void release();
    };

    CashbookEntryController(AppScope& scope, Parties parties, QObject* parent = nullptr);
    ~CashbookEntryController() override;

    static const QStringList& expenseCategories();
    static const QStringList& incomeCategories();
    static const QStringList& paymentModes();

    const Parties& parties() const { return _parties; }
    Direction direction() const { return _direction; }
    const std::optional<QString>& partyId() const { return _partyId; }
    std::optional<Party> party() const;
    // Where the chosen party stands in parties().list; none without one.
    std::optional<qsizetype> partyRow() const;
    const std::optional<QString>& category() const { return _category; }
    const QString& mode() const { return _mode; }
    const QDateTime& date() const { return _date; }
    const QString& amountText() const { return _amountText; }
    const QString& narration() const { return _narration; }
    bool isSaving() const { return _saving; }
    // Something differs from the dialog's opening state: there is an entry to lose.
    bool isChanged() const;
    // The categories of the direction.
    const QStringList& categories() const;
    // Shown while a party is chosen.
    std::optional<BalancePanel> panel() const;
    static QString rupees(double amount); // "₹-250.00"

    void setDirection(Direction direction);
    void chooseParty(const std::optional<QString>& partyId);
    void chooseCategory(const std::optional<QString>& category);
    void setMode(const QString& mode);
    void pickDay(const QDate& day);
    void setAmountText(const QString& text);
    void setNarration(const QString& text);

    // See the states above. The write runs on the next turn of the event loop, so the saving state
    // is drawn first.
    void save();

signals:
    void saved();
    void saveFailed(const QString& reason);
    void amountRefused(const QString& message);

private:
    void _write(double amount);
    // A default narration, put in only while the user has typed none of their own.
    void _defaultNarration(const QString& text);

    Parties _parties;
    Direction _direction = Direction::MoneyIn;
    std::optional<QString> _partyId;
    std::optional<QString> _category;
    QString _mode = QStringLiteral("Cash");
    QDateTime _date;
    QString _amountText;
    QString _narration;
    bool _narrationTyped = false;
    QDateTime _openedAt;
    bool _saving = false;
};
