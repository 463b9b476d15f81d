#include "settings_page.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>

const AppLocalizations& SettingsPage::english()
{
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
    // The stretches take only what is left beyond the body's greatest width: below it, their
    // share of the body's factor is under a pixel, so the page's side margins are exactly its own.
    centring->addStretch(1);
    centring->addWidget(body, 10000);
    centring->addStretch(1);
    *column = new QVBoxLayout(body);
    (*column)->setContentsMargins(margins);
    (*column)->setSpacing(12);
    scroll->setWidget(page);
    return scroll;
}
