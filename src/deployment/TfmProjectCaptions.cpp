// The project window's texts: English always, Slovenian over them when the language is "SLO".
#include "deployment/TfmProject.h"

#include "workspace/Workspace.h"

#include <QLabel>
#include <QToolButton>

namespace deployment {

// Every English text is set first, so any language but "SLO" ends with English. "SLO" then
// overwrites the title and the same six strings, and goes on to set the tool-button hints and four
// label texts, which the English path leaves untouched.
void TfmProject::setCaptions() {
    setWindowTitle(QStringLiteral("PROJECTS"));
    nizActP = QStringLiteral("ACTIVE PROJECT  ");
    nizActT = QStringLiteral("ACTIVE TYPE ");
    nizDef = QStringLiteral("DEFINE ");
    nizIzberi = QStringLiteral("Choose Type");
    nizEdit = QStringLiteral("EDIT : ");
    nizNoRead = QStringLiteral("THE FILE CANNOT BE READ: ");
    // The comparison is exact and case-sensitive: "slo" or an empty language keeps the English
    // texts.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    setWindowTitle(QStringLiteral("PROJEKTI"));
    nizActP = QStringLiteral("AKTIVNI PROJEKT  ");
    nizActT = QStringLiteral("AKTIVNI TIP  ");
    nizDef = QStringLiteral("DEFINIRAJ ");
    nizIzberi = QStringLiteral("Izberi tip");
    nizEdit = QStringLiteral("AŽURIRAJ : ");
    nizNoRead = QStringLiteral("DATOTEKE NI MOGOČE PREBRATI: ");
    // Each hint is a UTF-16 literal, turned into a QString by fromUtf16 so the accented letters
    // arrive unchanged.
    const std::pair<QToolButton*, const char16_t*> hints[] = {
        {tbInsert, u"Dodaj v projekt"},
        {tbDelete, u"Briši iz projekta"},
        {btCompile, u"Prevedi izbrani PL/SQL blok"},
        {btCompileAll, u"Prevedi vse"},
        {tbEditPL, u"Ažuriranje"},
        {tbNotCompiled, u"Napake"},
        {tbCreateScript, u"Kreiranje skripte"},
        {tbGrants, u"Pravice"},
        {tbVersion, u"Testiranje verzij PL/SQL blokov"},
        {tbExit, u"Izhod"},
    };
    for (const auto& [button, hint] : hints)
        button->setToolTip(QString::fromUtf16(hint));
    laProject->setText(QStringLiteral("PROJEKT"));
    laType->setText(QStringLiteral("Tip:"));
    laName->setText(QStringLiteral("Ime:"));
    laSearch->setText(QStringLiteral("Išči:"));
}

} // namespace deployment
