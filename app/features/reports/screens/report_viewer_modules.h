// The two report screens that live in modules of their own (core/utils/app_module.h): the
// analytics dashboard (it brings Qt Charts) and the PDF preview (it brings the PDF viewer). The
// reports' routes build them through these tables.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
struct AppScope;

struct ChartsModule {
    static constexpr const char* kName = "charts";
    QWidget* (*analyticsDashboard)(AppScope& scope);
};

struct PdfViewModule {
    static constexpr const char* kName = "pdfview";
    QWidget* (*pdfPreview)(AppScope& scope, const QByteArray& pdfBytes, const QString& title);
};
