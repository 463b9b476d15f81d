// The GST summary ("GST Summary (Tax Report)"): the period line when a period is chosen, the
// outward (sales, green) and inward (purchases, orange) tax sections, and the net GST payable
// card (red when tax is to pay, green with the excess-credit line when below zero). The app bar
// holds the period picker and the workbook export. The rules are GstReportController's.
#pragma once

#include <QHash>

#include "features/reports/controllers/gst_report_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class DateRangeDialog;
class QFrame;
class QLabel;
class QToolButton;

class GstReportScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit GstReportScreen(AppScope& scope, QWidget* parent = nullptr);

    GstReportController& controller() { return _controller; }
    // Opens the period picker (as the range action does); the chosen period is read at once.
    DateRangeDialog* pickPeriod();
    void retranslate() override;

private:
    struct Section {
        QFrame* card = nullptr;
        QLabel* title = nullptr;
        QHash<QString, QLabel*> labels; // by figure key (and "gross")
        QHash<QString, QLabel*> values;
    };
    Section _buildSection(QWidget* parent, const QString& key);
    void mirror() override;
    void retry() override { _controller.load(); }
    void restyle() override;

    GstReportController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _range = nullptr;
    QToolButton* _export = nullptr;
    QLabel* _period = nullptr;
    Section _sales, _purchases;
    QFrame* _netCard = nullptr;
    QLabel* _netLabel = nullptr;
    QLabel* _netValue = nullptr;
    QLabel* _excess = nullptr;
};
