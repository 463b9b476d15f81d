// The party selector of the reports hub ("Select Party Ledger"): a search field, three filter
// chips (all, customers, suppliers) and the parties that match, each with a PDF and a
// spreadsheet button. A tap on a row or its PDF button chooses the party's statement as a PDF;
// the spreadsheet button chooses the workbook. Choosing closes the dialog; so does "CLOSE".
#pragma once

#include <QDialog>
#include <QStyledItemDelegate>

#include "features/reports/controllers/party_selector_controller.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
struct AppScope;

// Draws a party row: the name in bold, its type in small capitals below, and at the end the
// red PDF and the green spreadsheet buttons; reports which part of the row was clicked.
class PartyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Part { Row, Pdf, Workbook };
    PartyRowDelegate(bool dark, QObject* parent) : QStyledItemDelegate(parent), _dark(dark) {}

    static QRect pdfRect(const QRect& row);
    static QRect workbookRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void clicked(int row, Part part);

private:
    bool _dark;
};

class PartySelectorDialog : public QDialog {
    Q_OBJECT
public:
    PartySelectorDialog(AppScope& scope, const PartySelectorController::Parties& parties, QWidget* parent = nullptr);

    PartySelectorController& controller() { return _controller; }
    QListView* list() const { return _list; }

signals:
    // format: "pdf" or "excel".
    void chosen(const Party& party, const QString& format);

private:
    void _mirror();
    void _choose(int row, const QString& format);

    PartySelectorController _controller;
    QLabel* _heading = nullptr;
    QLineEdit* _search = nullptr;
    QPushButton* _all = nullptr;
    QPushButton* _customers = nullptr;
    QPushButton* _suppliers = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QLabel* _none = nullptr;
};
