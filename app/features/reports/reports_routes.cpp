// The screens of the reports area, by route.
#include <QByteArray>

#include "core/widgets/route_registry.h"
#include "features/reports/screens/pdf_preview_screen.h"

namespace {
const RouteRegistration routes([](RouteRegistry& r) {
    r.add(QStringLiteral("PdfPreviewScreen"), [](AppScope& scope, const QVariantMap& args) -> QWidget* {
        return new PdfPreviewScreen(scope, args.value(QStringLiteral("pdfBytes")).toByteArray(),
                                    args.value(QStringLiteral("title")).toString());
    });
});
} // namespace
