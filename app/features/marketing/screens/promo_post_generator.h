// The promotional-post tab of the marketing studio: the product selector (a thin progress bar
// until the items are read, then a drop-down with the hint "Pick a product"), the three template
// buttons, and, once a product is chosen, the post and "SHARE ON SOCIALS" in the template's
// colour, which shares the post as an image with the template's caption.
#pragma once

#include <QList>
#include <QWidget>

#include "features/marketing/controllers/promo_post_controller.h"

class PromoPostPreview;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class PromoPostGenerator : public QWidget {
    Q_OBJECT
public:
    explicit PromoPostGenerator(AppScope& scope, QWidget* parent = nullptr);

    PromoPostController& controller() { return _controller; }
    PromoPostPreview* preview() const { return _preview; }
    void sharePost();

private:
    void _mirror();
    void _mirrorItems();

    PromoPostController _controller;
    QProgressBar* _loading = nullptr;
    QComboBox* _items = nullptr;
    QList<QPushButton*> _templates;
    QLabel* _hint = nullptr;
    QWidget* _postSection = nullptr;
    PromoPostPreview* _preview = nullptr;
    QPushButton* _share = nullptr;
};
