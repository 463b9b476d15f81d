// Lists are models shown by a view with a delegate, never a widget per row. RowListModel holds the
// rows as the store hands them (QVariantMap) and answers:
//   Qt::DisplayRole  the text that `displayText` makes of the row (plain text);
//   RowRole          the whole row;
//   IdRole           the row's "id".
// RowFilterProxy filters it with a predicate (search text, type chips) without copying rows.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QThread>
#include <QThreadPool>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace row_release_detail {

// Frees a set a stretch at a time, letting other threads in between.
template <typename Rows>
void freeGradually(Rows& rows)
{
    constexpr qsizetype stretch = 256;
    if constexpr (requires { rows.removeLast(); }) {
        while (!rows.isEmpty()) {
            rows.erase(rows.begin() + std::max<qsizetype>(0, rows.size() - stretch), rows.end());
            QThread::yieldCurrentThread();
        }
    } else {
        auto it = rows.begin();
        while (it != rows.end()) {
            for (qsizetype n = 0; n < stretch && it != rows.end(); ++n) it = rows.erase(it);
            QThread::yieldCurrentThread();
        }
    }
    rows = Rows();
}

// The threads sets are freed on, apart from Qt's own pool: Qt's painting waits on that pool, and
// a release a stretch at a time keeps a thread busy for a while (the parties tab, opened while
// the rows of the list before were freed on Qt's pool, stalled on it for tens of milliseconds).
QThreadPool& pool();

} // namespace row_release_detail

// Lets go of a list's old rows (or of a QHash made beside them). Freeing ten thousand rows takes
// the UI thread tens of milliseconds, and even a few hundred can hold it as long while another
// thread frees a large set made by the same reader (they wait on the allocator's lock): a set of
// more than a page of rows that no one else shares any more is freed on a pool thread, a stretch
// at a time, so that the lock is never held for a whole set (freed at once, the party list's rows
// held the UI thread's own small frees for up to 17 ms after a save). The pool is one of its own,
// so Qt's pool stays free for Qt.
// Only a set given up (an rvalue) is taken.
template <typename Rows>
    requires(!std::is_lvalue_reference_v<Rows>)
void releaseRows(Rows&& rows)
{
    if (rows.size() > 100 && rows.isDetached())
        row_release_detail::pool().start([old = std::move(rows)]() mutable { row_release_detail::freeGradually(old); });
}

class RowListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    explicit RowListModel(QObject* parent = nullptr);
    ~RowListModel() override; // a large set of rows is freed off the UI thread

    void setRows(QList<QVariantMap> rows); // a large set of old rows is freed off the UI thread; no page follows
    // A list read page by page: setRows takes the first page, appendRows the next; `more` says
    // whether another page follows. While one does, a view scrolled to the end asks for it
    // (moreWanted) once; pageFailed lets it ask again.
    void setRows(QList<QVariantMap> rows, bool more);
    void appendRows(const QList<QVariantMap>& rows, bool more);
    void pageFailed() { _fetching = false; }
    const QList<QVariantMap>& rows() const { return _rows; }
    const QVariantMap& rowAt(int row) const { return _rows.at(row); }
    void setDisplayText(std::function<QString(const QVariantMap&)> displayText);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void moreWanted();

private:
    QList<QVariantMap> _rows;
    std::function<QString(const QVariantMap&)> _displayText;
    bool _more = false;     // another page follows
    bool _fetching = false; // it has been asked for
};

class RowFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RowFilterProxy(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    // A row is shown when the predicate accepts it (all rows without one).
    void setPredicate(std::function<bool(const QVariantMap&)> predicate);
    // The same over the row's number in the source, for a caller that keeps what it filters on
    // beside the rows, made with them on the store reader. A long list is then filtered without
    // reading any row's map on the UI thread: a map's fields lie scattered over the heap, and
    // looking one up in each of five thousand rows took the UI thread several milliseconds.
    void setRowPredicate(std::function<bool(int sourceRow)> predicate);
    // The same for a caller that gives the source new rows right after: the reset that follows
    // runs the predicate once over them, where setRowPredicate would first take the refused old
    // rows out one stretch at a time (thousands of removals for a scattered match on a long list).
    void replaceRowPredicate(std::function<bool(int sourceRow)> predicate);
    // Re-runs the predicate (after the state it reads, such as a search text, has changed).
    void refilter() { invalidateFilter(); }
    // The same as one reset of the rows shown: for a change that takes out or brings back rows
    // scattered over a long list, which refilter() does a stretch at a time (tens of thousands of
    // removals, each moving what follows it).
    void refilterAtOnce();
    QVariantMap rowAt(int proxyRow) const;

    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(const QVariantMap&)> _predicate;
    std::function<bool(int)> _rowPredicate; // set instead of _predicate, never both
    const RowListModel* _rows = nullptr; // the source when it is a RowListModel: rows read directly
};
