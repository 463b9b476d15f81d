// The marketing studio's tests: a screen harness whose active business is "Shree Traders" with a
// phone, an e-mail, an address and GST switched off, helpers to change that profile and to seed
// items, and the pixel checks the painted cards and posts are held to.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "models/business_profile.h"
#include "providers/business_provider.h"
#include "record_builder.h"
#include "screen_harness.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace MarketingFixture {

inline BusinessProfile shreeTraders()
{
    BusinessProfile p = BusinessProfile::fromMap(Records::business(QStringLiteral("biz-1"), QStringLiteral("Shree Traders")));
    p.phone = QStringLiteral("919876543210");
    p.email = QStringLiteral("hello@shreetraders.in");
    p.address = QStringLiteral("14, Chandni Chowk, Delhi 110006");
    p.industry = QStringLiteral("Wholesale Grocery");
    p.isGstEnabled = false;
    p.gstin = QString();
    return p;
}

// Saves the profile as the active business and lets the provider read it again.
inline void makeActive(ScreenHarness& h, const BusinessProfile& profile)
{
    h.db().saveBusinessProfile(profile.toMap());
    h.db().setActiveBusinessId(profile.id);
    h.scope().businessProvider().loadBusinesses();
}

// The colour at a logical point of an image drawn at a pixel ratio.
inline QColor at(const QImage& image, double x, double y)
{
    const double r = image.devicePixelRatio();
    return image.pixelColor(int(x * r), int(y * r));
}

// True when the colours differ by at most `tolerance` in each channel (alpha included).
inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline std::string describe(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

} // namespace MarketingFixture
