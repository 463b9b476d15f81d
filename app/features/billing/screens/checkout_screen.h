// The checkout: the one screen where bills of the four kinds are made, and stored sales and
// purchases edited. From top to bottom: the title bar (with the demo data action), the party row
// with its quick-add button, the party's outstanding balance, the overdue warning, the bill a
// return refers to, the bill number, the supplier bill's attachment (purchase side), the bill
// date, the despatch details, the due date (sales), the item choice (search or browse the
// categories), the cart, and fixed below them the total with CONFIRM BILL. On a
// wide window the cart stands beside the rest. The rules are CheckoutController's; this view
// mirrors them and forwards the user's input.
#pragma once

#include <QPointer>

#include <memory>

#include "core/widgets/screen.h"
#include "features/billing/controllers/checkout_controller.h"

class AppBar;
class BillDelivery;
class BillSavedDialog;
class CartDelegate;
class DespatchSection;
class ElidedLabel;
class QFrame;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QToolButton;
class RowListModel;
class StateView;
class TextField;

class CheckoutScreen : public Screen {
    Q_OBJECT
public:
    CheckoutScreen(AppScope& scope, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery = nullptr,
        QWidget* parent = nullptr);

    CheckoutController& controller() { return _controller; }

    void retranslate() override;
    void refresh() override;
    // Lines not saved: the user is asked whether to leave them (declining keeps everything).
    QFuture<bool> mayLeave() override;
    bool hasUnsavedWork() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* _buildForm(QWidget* parent);
    QWidget* _buildAttachmentTile(QWidget* parent);
    QWidget* _buildItemChoice(QWidget* parent);
    QWidget* _buildCart(QWidget* parent);
    QWidget* _buildBottomBar();
    void _arrange();
    void _tintReturn();

    void _mirror();
    void _mirrorParties();
    void _mirrorItemChoice();
    void _mirrorCart();
    void _fitLists();

    void _addParty();
    void _addItem(const std::optional<QString>& categoryName);
    void _openAddToCart(const QVariantMap& itemRow);
    void _pickBillDate();
    void _pickDueDate();
    void _askSeedDemoData();
    void _pickAttachment();
    void _mirrorAttachment();
    void _cartClicked(int row, int part);
    void _confirmBill();

    CheckoutController _controller;
    QPointer<BillSavedDialog> _savedDialog;
    AppBar* _appBar = nullptr;
    QToolButton* _seedAction = nullptr;
    QLabel* _returnMode = nullptr; // under the title of a return: which kind, so the direction is plain
    QFrame* _returnBanner = nullptr; // across the cart of a return, saying so again
    QLabel* _returnBannerMark = nullptr;
    QLabel* _returnBannerText = nullptr;
    StateView* _state = nullptr;
    QScrollArea* _scroll = nullptr;
    QBoxLayout* _columns = nullptr;

    QLabel* _partyLabel = nullptr;
    QComboBox* _partyCombo = nullptr;
    RowListModel* _partyModel = nullptr; // the bill's side, after a chosen party that is not among them
    QToolButton* _addPartyButton = nullptr;
    QLabel* _outstanding = nullptr;
    QLabel* _overdue = nullptr;
    QLabel* _partyGone = nullptr;
    QLabel* _reference = nullptr;
    TextField* _billNumber = nullptr;
    QFrame* _attachmentTile = nullptr;
    QToolButton* _attachButton = nullptr;
    QLabel* _attachmentMark = nullptr;
    ElidedLabel* _attachmentText = nullptr;
    QToolButton* _removeAttachment = nullptr;
    DespatchSection* _despatch = nullptr;
    QLabel* _billDate = nullptr;
    QPushButton* _billDateButton = nullptr;
    QWidget* _dueDateRow = nullptr;
    QLabel* _dueDate = nullptr;
    QPushButton* _dueDateButton = nullptr;

    QPushButton* _searchMode = nullptr;
    QPushButton* _browseMode = nullptr;
    QWidget* _searchView = nullptr;
    QLineEdit* _search = nullptr;
    QToolButton* _newItemButton = nullptr;
    QListView* _searchList = nullptr;
    RowListModel* _searchModel = nullptr;
    QWidget* _browseView = nullptr;
    QToolButton* _categoryBack = nullptr;
    QLabel* _categoryMark = nullptr;
    QLabel* _categoryTitle = nullptr;
    QToolButton* _quickAddCategoryItem = nullptr;
    QListView* _categoryList = nullptr;
    RowListModel* _categoryModel = nullptr;
    QListView* _browseList = nullptr;
    RowListModel* _browseModel = nullptr;
    QLabel* _browseEmpty = nullptr;

    QListView* _cartList = nullptr;
    RowListModel* _cartModel = nullptr;
    CartDelegate* _cartDelegate = nullptr;
    QWidget* _emptyCart = nullptr;
    QLabel* _emptyCartText = nullptr;
    QPushButton* _emptyCartSeed = nullptr;

    QWidget* _bottomBar = nullptr;
    QLabel* _totalTitle = nullptr;
    QLabel* _total = nullptr;
    QPushButton* _confirmButton = nullptr;

    // What the lists last showed, so typing redraws only what changed.
    quint64 _shownLists = ~quint64(0);
    QString _shownSearch;
};
