// The rows of the transaction history as the list shows them, read page by page.
//
// A business may hold a few hundred thousand bills, so a row keeps only what the list draws and
// what the row's actions need (HistoryRow: the lean columns, the dates already parsed, the texts
// that repeat from row to row shared), and the model holds the pages read so far. When the view
// scrolls to the end, the model asks for the next page (moreWanted); whoever reads it appends it.
// Nothing here reads the store, so drawing a row never runs a query.
#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

struct HistoryRow {
    QString id;
    QString transactionType;
    QString partyId;
    std::optional<QString> partyName; // none when the bill's party row is missing
    QString billNumber;
    std::optional<QDateTime> date;    // none when the stored text does not parse
    std::optional<QDateTime> dueDate;
    QString paymentStatus;
    double totalAmount = 0;
    QString attachmentPath;
    QString attachmentUrl;

    // From a lean row of DatabaseHelper::queryAllTransactionsWithDetails(HistoryPage).
    static HistoryRow fromMap(const QVariantMap& row);

    bool isReturn() const;
    bool hasAttachment() const { return !attachmentPath.isEmpty() || !attachmentUrl.isEmpty(); }
};
Q_DECLARE_METATYPE(HistoryRow)

// Where the next page starts: the stored date text and id of the last row read (the raw row, also
// when a filter on this side dropped it).
struct HistoryCursor {
    QString date;
    QString id;
};

class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    explicit HistoryListModel(QObject* parent = nullptr);
    ~HistoryListModel() override; // the rows read so far are freed off the UI thread

    // The first page of a new list; the rows read so far are freed off the UI thread.
    void reset(QList<HistoryRow> rows, const std::optional<HistoryCursor>& next);
    // The page that follows; `next` is where the one after it starts, none at the end.
    void append(QList<HistoryRow> rows, const std::optional<HistoryCursor>& next);
    // A page read failed: the list stays as it is and asks again when scrolled to its end.
    void pageFailed() { _fetching = false; }

    const HistoryRow& rowAt(int row) const { return _rows.at(row); }
    const std::optional<HistoryCursor>& nextPage() const { return _next; }
    bool isFetching() const { return _fetching; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void moreWanted();

private:
    void _share(QList<HistoryRow>& rows);

    QList<HistoryRow> _rows;
    std::optional<HistoryCursor> _next;
    bool _fetching = false;
    // One copy of each text that many rows repeat (kinds, statuses, party ids and names).
    QHash<QString, QString> _shared;
};
