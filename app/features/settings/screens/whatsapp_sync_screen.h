// The WhatsApp linking screen ("WhatsApp Sync"): whether the companion server has a WhatsApp
// account linked for sending bills, the two ways of linking one (a pairing code for a phone
// number, or the QR code the server provides) while it has none, and whether its e-mail delivery
// is configured. The status is asked every 5 s while the screen is open and the screen follows
// it: a code just used gives way to the success card on the next answer that reports a link.
// Texts read in English in every language.
#pragma once

#include "core/widgets/screen.h"
#include "features/settings/controllers/whatsapp_sync_controller.h"

class AppBar;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QrCodeView;
class StateView;
class TextField;

class WhatsAppSyncScreen : public Screen {
    Q_OBJECT
public:
    explicit WhatsAppSyncScreen(AppScope& scope, WhatsAppSyncController::Timing timing = {}, QWidget* parent = nullptr);

    WhatsAppSyncController& controller() { return _controller; }
    void retranslate() override;

private:
    void _mirror();
    QWidget* _buildSectionHeader(QWidget* parent, const char* objectName, const QString& text);
    QFrame* _buildSuccessCard(QWidget* parent);
    QWidget* _buildSyncOptions(QWidget* parent);
    QFrame* _buildEmailStatus(QWidget* parent);

    WhatsAppSyncController _controller;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    QLabel* _heading = nullptr;
    QLabel* _subheading = nullptr;
    QFrame* _successCard = nullptr;
    QWidget* _syncOptions = nullptr;
    TextField* _phone = nullptr;
    QPushButton* _getCode = nullptr;
    QProgressBar* _codeProgress = nullptr;
    QFrame* _codeBox = nullptr;
    QLabel* _code = nullptr;
    QLabel* _qrWaiting = nullptr;
    QWidget* _qrBlock = nullptr;
    QrCodeView* _qr = nullptr;
    QWidget* _mailIcon = nullptr;
    QLabel* _emailStatus = nullptr;
    QLabel* _emailNote = nullptr;
};
