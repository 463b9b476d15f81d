#include "app_version.h"

// The build passes the product version to this file alone (app/CMakeLists.txt), so a new build
// number recompiles nothing else.
#ifndef QUILLORA_PRODUCT_VERSION
#define QUILLORA_PRODUCT_VERSION ""
#endif

AppVersion AppVersion::fromProductVersion(const QString& productVersion)
{
    const qsizetype plus = productVersion.indexOf(QLatin1Char('+'));
    if (plus < 0) return {productVersion, QString()};
    return {productVersion.left(plus), productVersion.mid(plus + 1)};
}

std::optional<AppVersion> AppVersion::ofThisBuild()
{
    const QString text = QStringLiteral(QUILLORA_PRODUCT_VERSION);
    if (text.isEmpty()) return std::nullopt;
    return fromProductVersion(text);
}
