// The rules of the business-card tab: which template is selected (Modern Teal at first; only a
// tile changes it), what the card shows of the active business, the address its QR code holds,
// and the share of the drawn card as "business_card.png" with its line of text.
//
// The QR address is "https://wa.me/", the phone as stored, "?text=Hello%20" and the business name
// percent-encoded, so a name holding "&", "#", "%", "+" or "?" stays whole in the greeting rather
// than ending it or turning into another parameter.
#pragma once

#include <QString>

#include <optional>

#include "image_share.h"
#include "models/business_profile.h"
#include "vcard_template.h"

class VCardController : public ImageShare {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "business_card.png";

    explicit VCardController(AppScope& scope, QObject* parent = nullptr);

    VCardStyle selectedStyle() const { return _style; }
    const VCardTemplate& selectedTemplate() const { return VCardTemplate::of(_style); }
    void select(VCardStyle style);

    // The active business, read without waiting for a notice.
    std::optional<BusinessProfile> activeBusiness() const;

    static QString qrAddress(const BusinessProfile& profile);
    // "GST: " and the GSTIN when GST is on and the GSTIN is not empty; none otherwise.
    static std::optional<QString> gstLine(const BusinessProfile& profile);
    // "Check out our digital business card! - " and the business name ("My Business" without one).
    static QString shareText(const std::optional<BusinessProfile>& profile);

    // Shares the card that capture draws; false when a share is already running.
    bool shareCard(const std::function<QImage()>& capture);

private:
    VCardStyle _style = VCardStyle::classicTeal;
};
