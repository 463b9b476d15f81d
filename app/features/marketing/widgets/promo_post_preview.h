// The promotional post: a 300 × 300 white square in three bands (the template's colour with its
// tag and the business name; the item with its price; "Available at: " with the business and its
// address), painted in one pass so that the shared image (900 × 900 at a pixel ratio of 3) is the
// post exactly as shown.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "features/marketing/controllers/promo_post_controller.h"

class PromoPostPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 300;

    explicit PromoPostPreview(QWidget* parent = nullptr);

    void setPost(const Item& item, const PromoTemplate& postTemplate, const std::optional<BusinessProfile>& profile);
    QImage capture(double ratio) const;

    static QImage render(const Item& item, const PromoTemplate& postTemplate, const std::optional<BusinessProfile>& profile,
                         double ratio);
    static void paintPost(QPainter& painter, const Item& item, const PromoTemplate& postTemplate,
                          const std::optional<BusinessProfile>& profile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Item> _item;
    PromoTemplate _template;
    std::optional<BusinessProfile> _profile;
};
