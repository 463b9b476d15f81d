// The business card of the active business in one template: drawn on screen at the full width it
// is given and 220 high with a soft shadow, and drawn alone into an image for sharing. The card
// is painted in one pass (background, texture, content), so the image is the same whatever the
// screen's theme or scale.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "features/marketing/controllers/vcard_template.h"
#include "models/business_profile.h"

class VCardPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 220;

    explicit VCardPreview(QWidget* parent = nullptr);

    void setCard(const BusinessProfile& profile, const VCardTemplate& cardTemplate);

    // The card as shown, at `ratio` pixels per unit (660 pixels high at 3), transparent outside
    // its rounded corners.
    QImage capture(double ratio) const;

    // The card of that width drawn alone.
    static QImage render(const BusinessProfile& profile, const VCardTemplate& cardTemplate, double width, double ratio);
    // Draws the card into (0, 0, size); the logo is the image of the profile's logo path (null
    // when it has none or it cannot be read).
    static void paintCard(QPainter& painter, const QSizeF& size, const BusinessProfile& profile,
                          const VCardTemplate& cardTemplate, const QImage& logo);
    // Draws the texture of the template's style over the card area.
    static void paintTextureLayer(QPainter& painter, const QSizeF& size, const VCardTemplate& cardTemplate);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<BusinessProfile> _profile;
    VCardStyle _style = VCardStyle::classicTeal;
    QString _logoPath;
    QImage _logo;
};
