// Draws one audit log entry of a list: the badge (the action's icon on a faint circle of its
// colour), the title, the action line in the badge's colour and bold, the time under it, and
// "BY: xxxx..." at the trailing edge; a divider under each row. How an entry reads comes from the
// function it is given (the controller's), so the list and its tests agree.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

#include "features/settings/controllers/audit_logs_controller.h"

class AuditEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Present = std::function<AuditEntryText(const QVariantMap&)>;

    AuditEntryDelegate(Present present, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor colorOf(AuditEntryText::Badge badge);

private:
    Present _present;
};
