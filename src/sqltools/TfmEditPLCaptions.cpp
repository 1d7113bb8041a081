// The PL/SQL editor's texts in both languages.
#include "sqltools/TfmEditPL.h"

#include "workspace/Workspace.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace sqltools {

// Sets the English texts first. Only when the workspace language is "SLO" does it overwrite them
// with Slovenian ones and also set the window title, the error-panel labels and the tool-button
// hints. The niz… strings and neObstaja are kept as fields because other handlers build messages
// and status lines from them later, e.g. nizFile + CurrentFile in the status bar.
void TfmEditPL::setCaptions() {
    nizNoActive = QStringLiteral("NO ACTIVE FILE!  USE \"SAVE AS\" OPTION");
    nizLine = QStringLiteral("Line:");
    nizFile = QStringLiteral("File Name:");
    neObstaja = QStringLiteral("File does not exists");
    nizVTrans = QStringLiteral("Open transaction. Compiling is not available!");
    laUser->setText(QStringLiteral("User:"));
    laTable->setText(QStringLiteral("Table:"));
    btConstraints->setText(QStringLiteral("Table construct."));
    btRef->setText(QStringLiteral("Table Ref."));
    miHistFileDelete->setText(QStringLiteral("Delete"));
    laOpis->setText(QStringLiteral("Description:"));
    laTEmplate->setText(QStringLiteral("Template:"));
    btNew->setText(QStringLiteral("&New"));
    btUpdate->setText(QStringLiteral("&Update"));
    btCopy->setText(QStringLiteral("&Copy"));
    btCancel->setText(QStringLiteral("Cancel"));
    btSaveTemplate->setText(QStringLiteral("&Save"));
    // For any language other than "SLO" the texts stay English, and the title, error labels and
    // hints keep whatever they were given when the window was built.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;

    nizNoActive = QStringLiteral("Ni aktivne datoteke!  Izberi \"SHRANI KOT\" OPCIJO");
    nizLine = QStringLiteral("Vrsta:");
    nizFile = QStringLiteral("Datoteka:");
    neObstaja = QStringLiteral("Datoteka ne obstaja");
    nizVTrans = QStringLiteral("Odprta transakcija. Prevajanje ni možno!");
    setWindowTitle(QStringLiteral("PL/SQL Urejevalnik"));
    laStErr->setText(QStringLiteral("Napake"));
    btCloseErrorScreen->setText(QStringLiteral("Zapri napake"));
    // Each pair is a tool button and its hint, written as UTF-16 literals so that the accented
    // characters pass through fromUtf16 unchanged.
    const std::pair<QToolButton*, const char16_t*> hints[] = {
        {spLoad, u"Naloži"},          {spNew, u"Nova datoteka"},      {spSave, u"Shrani"},
        {spSaveAs, u"Shrani kot"},     {spCompile, u"Prevedi"},        {spErrors, u"Napake"},
        {spDataBase, u"Orodja"},       {spExit, u"Izhod"},             {spUtilStructure, u"Tabele(strukture)"},
        {spUtilTemplate, u"Predefinirani teksti"}, {spUtilFile, u"Odpri datototeko"},
        {spUtilBack, u"Zapri orodja"}, {spInsert, u"Preberi"},
    };
    // Every button in the table gets its hint, so each pointer listed must already have been
    // created by the build steps.
    for (const auto& [button, hint] : hints)
        button->setToolTip(QString::fromUtf16(hint));
    laUser->setText(QStringLiteral("Upor.:"));
    laTable->setText(QStringLiteral("Tabela:"));
    btConstraints->setText(QStringLiteral("Konstrainti"));
    btRef->setText(QStringLiteral("Reference"));
    miHistFileDelete->setText(QStringLiteral("Briši"));
    laOpis->setText(QStringLiteral("Opis:"));
    // The ampersand makes P the label's mnemonic, and the label's buddy is edTemplate (set in
    // buildTemplatePage), so Alt+P moves the focus to the template field.
    laTEmplate->setText(QStringLiteral("&Predloga"));
    btNew->setText(QStringLiteral("&Nov"));
    btUpdate->setText(QStringLiteral("&Popravi"));
    btCopy->setText(QStringLiteral("&Kopiraj"));
    btCancel->setText(QStringLiteral("p&Rekini"));
    btSaveTemplate->setText(QStringLiteral("&Shrani"));
}

} // namespace sqltools
