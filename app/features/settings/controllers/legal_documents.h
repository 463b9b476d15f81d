// The three legal documents of the about screen, each a title and its text: the document's name in
// capitals, then numbered sections (a heading line and a paragraph) separated by blank lines.
#pragma once

#include <QList>
#include <QString>

struct LegalDocument {
    QString title;
    QString text;
};

namespace LegalDocuments {
// Terms & Conditions, Privacy Policy and User Agreement, in that order.
const QList<LegalDocument>& all();
} // namespace LegalDocuments
