/*
 * Builds the three legal documents once and hands them out by reference. make() composes the terms
 * and the privacy policy with document(), which sets the name first and then each section as
 * heading, newline and paragraph, all joined by blank lines; the agreement is a single paragraph
 * with no name line or headings. all() keeps the list in a function-local static, so it is built
 * on the first call and the same list is returned on every later one.
 */
#include "legal_documents.h"

#include <QStringList>

namespace {

// The name in capitals, then each section as its heading and paragraph.
QString document(const QString& name, const QList<std::pair<QString, QString>>& sections)
{
    // With sections {("1. A", "x"), ("2. B", "y")} the result is "NAME\n\n1. A\nx\n\n2. B\ny";
    // with no sections it is the name alone. The name is used as given, not capitalised here.
    QStringList parts{name};
    for (const auto& [heading, paragraph] : sections) parts << heading + QLatin1Char('\n') + paragraph;
    return parts.join(QStringLiteral("\n\n"));
}

QList<LegalDocument> make()
{
    // Each section pair is heading first, paragraph second; document() relies on that order when
    // it unpacks them.
    const QString terms = document(QStringLiteral("TERMS AND CONDITIONS"), {
        {QStringLiteral("1. License to Use"),
         QStringLiteral("Quillora grants you a non-transferable, non-exclusive licence to use the application for "
                        "managing your business.")},
        {QStringLiteral("2. User Responsibility"),
         QStringLiteral("You are responsible for the invoices, tax calculations and records you create with "
                        "Quillora. The application does not give legal, accounting or tax advice; consult a "
                        "qualified professional where you need it.")},
        {QStringLiteral("3. Compliance with Laws"),
         QStringLiteral("You agree not to use Quillora for any fraudulent or illegal purpose, including the "
                        "issue of false invoices or the evasion of taxes.")},
        {QStringLiteral("4. Limitation of Liability"),
         QStringLiteral("Quillora is provided as is. Its makers are not liable for any loss of business or "
                        "profit, loss of data or discrepancy found in an audit that arises from its use.")},
        {QStringLiteral("5. Modifications"),
         QStringLiteral("These terms may change from time to time. Continuing to use Quillora after a change "
                        "means that you accept the changed terms.")},
    });
    const QString privacy = document(QStringLiteral("PRIVACY POLICY"), {
        {QStringLiteral("1. Information We Collect"),
         QStringLiteral("We keep the business name, address and contact details you enter, and the records of "
                        "your transactions.")},
        {QStringLiteral("2. Secure Cloud Sync"),
         QStringLiteral("Your data is synchronised to secure cloud storage so that it is not lost with a device "
                        "and so that you can use it on several devices.")},
        {QStringLiteral("3. Data Ownership & Sharing"),
         QStringLiteral("Your business data belongs to you. We do not sell it, and we do not share it with third "
                        "parties for marketing or advertising.")},
        {QStringLiteral("4. Data Security"),
         QStringLiteral("Synchronisation traffic is encrypted, and access to your data is protected by your "
                        "sign-in to the application.")},
        {QStringLiteral("5. Your Rights & Deletion"),
         QStringLiteral("You may see, correct or delete your account and its data at any time from the settings "
                        "or by contacting support.")},
    });
    // Unlike the other two, this text is not passed through document(), so it carries no
    // capitalised name or numbered headings.
    const QString agreement = QStringLiteral(
        "By using Quillora, you acknowledge that you have read and agree to our Terms & Conditions and Privacy "
        "Policy governing the secure use and cloud synchronization of your business data.");
    // This order is the order all() returns: terms, privacy policy, agreement.
    return {
        {QStringLiteral("Terms & Conditions"), terms},
        {QStringLiteral("Privacy Policy"), privacy},
        {QStringLiteral("User Agreement"), agreement},
    };
}

} // namespace

const QList<LegalDocument>& LegalDocuments::all()
{
    // C++ runs this initialisation once even when several threads make the first call at the same
    // time, and later calls skip make() entirely.
    static const QList<LegalDocument> documents = make();
    return documents;
}
