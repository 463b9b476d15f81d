/*
 * Two settings-page helpers: a function-static English catalogue, and a scroll area that centres a
 * width-capped column.
 */
#include "settings_page.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>

const AppLocalizations& SettingsPage::english()
{
    // Built on the first call and shared afterwards; "en" is a supported code, so the lookup does
    // not throw.
    static const AppLocalizations catalogue = AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    return catalogue;
}

QScrollArea* SettingsPage::scrollingColumn(QWidget* parent, int maxWidth, const QMargins& margins, QVBoxLayout** column)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(page);
    body->setMaximumWidth(maxWidth);
    centring->addStretch(1);
    // Stretches of 1, 100 and 1 give the body the width up to maxWidth and split any leftover
    // evenly on each side.
    centring->addWidget(body, 100);
    centring->addStretch(1);
    *column = new QVBoxLayout(body);
    (*column)->setContentsMargins(margins);
    (*column)->setSpacing(12);
    scroll->setWidget(page);
    return scroll;
}
