#include "row_list_model.h"

QThreadPool& row_release_detail::pool()
{
    static QThreadPool* const releases = [] {
        // Lives as long as the program: a list may be let go of as the application goes.
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("row-releases"));
        p->setMaxThreadCount(2);
        return p;
    }();
    return *releases;
}

RowListModel::RowListModel(QObject* parent) : QAbstractListModel(parent) {}

RowListModel::~RowListModel()
{
    // Leaving a screen with ten thousand rows would otherwise free them in the turn that closes it.
    releaseRows(std::move(_rows));
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    setRows(std::move(rows), false);
}

void RowListModel::setRows(QList<QVariantMap> rows, bool more)
{
    beginResetModel();
    _more = more;
    _fetching = false;
    std::swap(_rows, rows);
    endResetModel();
    releaseRows(std::move(rows));
}

void RowListModel::appendRows(const QList<QVariantMap>& rows, bool more)
{
    _more = more;
    _fetching = false;
    if (rows.isEmpty()) return;
    beginInsertRows({}, int(_rows.size()), int(_rows.size() + rows.size() - 1));
    _rows.append(rows);
    endInsertRows();
}

bool RowListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && _more && !_fetching;
}

void RowListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    _fetching = true;
    emit moreWanted();
}

void RowListModel::setDisplayText(std::function<QString(const QVariantMap&)> displayText)
{
    beginResetModel();
    _displayText = std::move(displayText);
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const QVariantMap& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return _displayText ? _displayText(row) : row.value(QStringLiteral("name")).toString();
    case RowRole:
        return row;
    case IdRole:
        return row.value(QStringLiteral("id"));
    default:
        return {};
    }
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RowRole, "row");
    names.insert(IdRole, "id");
    return names;
}

void RowFilterProxy::setPredicate(std::function<bool(const QVariantMap&)> predicate)
{
    _predicate = std::move(predicate);
    _rowPredicate = nullptr;
    invalidateFilter();
}

void RowFilterProxy::setRowPredicate(std::function<bool(int sourceRow)> predicate)
{
    replaceRowPredicate(std::move(predicate));
    invalidateFilter();
}

void RowFilterProxy::replaceRowPredicate(std::function<bool(int sourceRow)> predicate)
{
    _rowPredicate = std::move(predicate);
    _predicate = nullptr;
}

void RowFilterProxy::refilterAtOnce()
{
    // The proxy drops its mapping on its own reset and filters every row again when next asked.
    beginResetModel();
    endResetModel();
}

QVariantMap RowFilterProxy::rowAt(int proxyRow) const
{
    return data(index(proxyRow, 0), RowListModel::RowRole).toMap();
}

void RowFilterProxy::setSourceModel(QAbstractItemModel* source)
{
    _rows = qobject_cast<const RowListModel*>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

bool RowFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (_rowPredicate) return _rowPredicate(sourceRow);
    if (!_predicate) return true;
    // Asked once per row of the source on every filter: the row is read where it lies, not
    // boxed into a QVariant and unboxed again.
    if (_rows) return _predicate(_rows->rowAt(sourceRow));
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return _predicate(sourceModel()->data(index, RowListModel::RowRole).toMap());
}
