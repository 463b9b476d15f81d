// The business-card tab of the marketing studio: the card of the active business in the selected
// template, the strip of the ten template tiles, and "SHARE BUSINESS CARD", which shares the card
// as an image ("Generating..." and disabled while it runs). Without an active business it shows
// only "Please set up your business profile first.". It follows the active business as it changes.
#pragma once

#include <QWidget>

#include "features/marketing/controllers/vcard_controller.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class ChipRow;
class QStackedLayout;
class QToolButton;
class VCardPreview;

class VCardGenerator : public QWidget {
    Q_OBJECT
public:
    explicit VCardGenerator(AppScope& scope, QWidget* parent = nullptr);

    VCardController& controller() { return _controller; }
    VCardPreview* preview() const { return _preview; }
    void shareCard();

private:
    QWidget* _buildTemplateStrip(QWidget* parent);
    void _mirror();

    VCardController _controller;
    QStackedLayout* _pages = nullptr;
    QLabel* _noBusiness = nullptr;
    VCardPreview* _preview = nullptr;
    ChipRow* _strip = nullptr;
    QButtonGroup* _tiles = nullptr;
    QPushButton* _share = nullptr;
};
