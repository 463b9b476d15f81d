// Draws one bill of the transaction history as a card, from the model's HistoryRow alone (so a
// row is drawn without a query): the kind as a glyph in a tinted circle, the party (or "Unknown"),
// the bill number with a paper clip when something is attached, the date, the due line (orange,
// or red and bold with an OVERDUE badge once the due date has passed) for a bill not paid, and on
// the trailing side the kind in capitals, a RETURN badge for returns, the total, and the menu
// button. A click on the menu button asks for the menu; a click elsewhere opens the bill.
// Every row has the same height, so the view lays out thousands of rows without measuring them.
#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>

#include <functional>

struct HistoryRow;

class HistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The words a row shows in the current language.
    struct Texts {
        QString overdue = QStringLiteral("OVERDUE");
        QString returnBadge = QStringLiteral("RETURN");
        QString menu = QStringLiteral("Menu");
    };

    explicit HistoryRowDelegate(std::function<QDateTime()> now, QObject* parent = nullptr);

    void setTexts(const Texts& texts) { _texts = texts; }

    // The texts of a row as drawn (tests read them).
    static QString title(const HistoryRow& row);
    static QString dateLine(const HistoryRow& row, const QDateTime& now);
    // Empty when the row shows no due line.
    static QString dueLine(const HistoryRow& row);
    static bool isOverdue(const HistoryRow& row, const QDateTime& now);
    static QString amount(const HistoryRow& row);
    static QString kindLabel(const HistoryRow& row) { return rowKind(row).toUpper(); }

    // Where the menu button of the row drawn in rowRect is.
    QRect menuRect(const QRect& rowRect, Qt::LayoutDirection direction) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void rowClicked(const QModelIndex& index);
    void menuRequested(const QModelIndex& index, const QRect& globalButton);

private:
    static QString rowKind(const HistoryRow& row);
    static QRect _menuRectLtr(const QRect& rowRect);

    std::function<QDateTime()> _now;
    Texts _texts;
};
