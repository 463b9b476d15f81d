// "Review Inward Bill": one supplier bill from the companion server, its lines linked to local
// items, and "ACCEPT & SAVE". The header names the supplier (with its GSTIN where the business
// charges GST), the bill number and total; each line is a card with its link and a button that
// opens the item picker; the footer counts the linked lines. A bill the server accepted but the
// store could not book shows why under the lines, and the button then books it again; one whose
// acceptance had no answer says that its outcome is not yet known, and the button then checks with
// the server instead of asking it again. The rules are InwardReviewController's; the view closes
// with true once the bill is booked.
#pragma once

#include <QPointer>

#include "core/widgets/row_list_model.h"
#include "core/row_card.h"
#include "core/widgets/screen.h"
#include "features/inventory/controllers/inward_review_controller.h"

class AppBar;
class CardListView;
class InwardItemPicker;
class InwardLineDelegate;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class StateView;
class ToneLabel;

class InwardReviewScreen : public Screen {
    Q_OBJECT
public:
    InwardReviewScreen(AppScope& scope, const QString& inwardId, B2BService::TimeLimits limits = {},
                       QWidget* parent = nullptr);

    InwardReviewController& controller() { return _controller; }
    CardListView* lines() const { return _lines; }
    InwardItemPicker* picker() const;
    void retranslate() override;

    // Opens the item picker for the line.
    void showItemPicker(int line);

private:
    QWidget* _buildHeader(QWidget* parent);
    QWidget* _buildFooter(QWidget* parent);
    // A framed text with a mark under the lines, in the colour given ("RRGGBB"); its objects are
    // named <name>Banner and <name>Text.
    QFrame* _addBanner(QVBoxLayout* column, const QString& name, const QString& color, Tone tone, ToneLabel** text);
    void _mirror();
    void _createItem(int line);

    InwardReviewController _controller;
    RowListModel _rows;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    QLabel* _supplier = nullptr;
    ToneLabel* _gstin = nullptr;
    ToneLabel* _gstinCheck = nullptr;
    QLabel* _billNumber = nullptr;
    QLabel* _total = nullptr;
    CardListView* _lines = nullptr;
    InwardLineDelegate* _delegate = nullptr;
    QFrame* _unbooked = nullptr;
    ToneLabel* _unbookedText = nullptr;
    QFrame* _unconfirmed = nullptr;
    ToneLabel* _unconfirmedText = nullptr;
    QLabel* _linked = nullptr;
    QProgressBar* _progress = nullptr;
    QPushButton* _accept = nullptr;
    QPointer<InwardItemPicker> _picker;
    int _rowsFor = -1;
};
