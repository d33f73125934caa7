/*
 * Turns the first problem found in the settings into a translated message. Password problems are
 * checked before the PDF/A-2b conflict, so when both are present only the password one is shown.
 */
#include "app/settings_problem_text.h"

#include "conversion/archival.h"
#include "conversion/security_settings.h"

#include <QCoreApplication>

namespace zembrask::app {

namespace {

using conversion::TSecurityProblemKind;

// The captions as the Security page shows them.
QString PairCaption(bool openPair) {
    // Translated in the Security page's context, so the caption quoted in a message reads as the
    // page's own.
    return openPair
               ? QCoreApplication::translate("TSecurityPage", "Need password to open document")
               : QCoreApplication::translate("TSecurityPage", "Need password to edit document");
}

QString SecurityProblemText(const conversion::TSecurityProblem& p) {
    switch (p.kind) {
    case TSecurityProblemKind::spNone:
        return {};
    case TSecurityProblemKind::spHalfFilled:
        return QCoreApplication::translate("SettingsProblem",
                                           "Password encryption: \"%1\" is ticked, but only one "
                                           "of the password and its repeat is filled in.")
            .arg(PairCaption(p.openPair));
    case TSecurityProblemKind::spMismatch:
        return QCoreApplication::translate("SettingsProblem",
                                           "Password encryption: \"%1\" is ticked, but the "
                                           "password and its repeat do not match.")
            .arg(PairCaption(p.openPair));
    // Falls out of the switch to the message below, which names the chosen encryption strength.
    case TSecurityProblemKind::spUnencodable:
        break;
    }
    // The Latin-1 strength name goes in untranslated as %2.
    return QCoreApplication::translate(
               "SettingsProblem",
               "Password encryption: the password of \"%1\" has characters that %2 cannot keep "
               "(it takes Western European letters only); 256-bit AES takes any Unicode "
               "password.")
        .arg(PairCaption(p.openPair),
             QString::fromLatin1(conversion::EncryptionStrengthName(p.strength)));
}

} // namespace

QString SettingsProblemText(const conversion::TConversionSettings& settings) {
    // An empty text, which spNone gives, means no password problem, and the archival check
    // follows.
    if (QString why = SecurityProblemText(FindSecurityProblem(settings.security)); !why.isEmpty())
        return why;
    if (conversion::ArchivalConflict(settings))
        return QCoreApplication::translate(
            "SettingsProblem", "PDF/A-2b cannot be password protected: turn off either "
                               "\"PDF/A-2b (for archiving)\" or the password encryption.");
    return {};
}

} // namespace zembrask::app
