// The main window's language routine: shared texts, Slovenian menu captions and tool hints, and the version text.
#include "shell/TfmMain.h"

#include "platform/TIFileInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace shell {

// Writes every shared text in English first, then, only when currLanguage is exactly "SLO",
// overwrites those texts and relabels the menus and the tool bar. Any other value, empty included,
// keeps the English texts and the English captions that buildMenu and buildToolBar gave. The
// version text is set on both paths.
void TfmMain::setCaptions() {
    nizError = QStringLiteral("ERROR");
    nizStart = QStringLiteral("Start");
    nizStop = QStringLiteral("STOP");
    nizCommit = QStringLiteral("COMMIT");
    nizRollback = QStringLiteral("ROLLBACK");
    nizExit = QStringLiteral("E&xit");
    nizSave = QStringLiteral("&Save");
    nizRefresh = QStringLiteral("&Refresh");
    // Set in Slovenian only; the windows that show it then show nothing in English.
    nizDone.clear();
    nizMain = QStringLiteral("PL/SQL Editor");
    nizErrorRB = QStringLiteral("ERROR ON PUTING");
    napakaRestricted = QStringLiteral("ERROR ON RESTRICTED SESSION");
    nizRestricted = QStringLiteral("There are non restricted sessions!  Terminate script execution?");
    nizMissingRights = QStringLiteral("CHECK  SELECT ANY DICTIONARY(FROM 10G)  or  SELECT ANY TABLE(TILL 10G)  rights !");

    // QString equality is case-sensitive, so "slo" or "Slo" takes the English path.
    if (currLanguage == QStringLiteral("SLO")) {
        nizError = QStringLiteral("NAPAKA");
        nizStart = QStringLiteral("Začni");
        nizStop = QStringLiteral("STOP");
        nizCommit = QStringLiteral("POTRDI");
        nizRollback = QStringLiteral("NAZAJ");
        nizExit = QStringLiteral("&Izhod");
        nizSave = QStringLiteral("&Shrani");
        nizRefresh = QStringLiteral("&Osveži");
        nizMain = QStringLiteral("PL/SQL urejevalnik");
        nizErrorRB = QStringLiteral("NAPAKA PRI POSTAVLJANJU");
        napakaRestricted = QStringLiteral("NAPAKA PRI DOVOLJENJU ZA PRIJAVO!");
        nizRestricted = QStringLiteral("Obstajajo nezaželjene prijave! Prekinitev izvajanja skripte?");
        nizMissingRights = QStringLiteral("Preveri  SELECT ANY DICTIONARY(OD 10G)  ali  SELECT ANY TABLE(DO 10G)  pravico !");
        // Both helpers only write Slovenian; nothing in this method writes the English captions
        // back, so they come only from buildMenu and buildToolBar, which must have run first
        // because the helpers dereference those action pointers.
        setMenuCaptionsSlovenian();
        setToolHintsSlovenian();
        // nizDone is given a value only on this path, after the menus and hints are relabelled.
        nizDone = QStringLiteral("Narejeno.");
    }

    // The version and date are read from the running executable's own file, not from a constant in
    // the code.
    const platform::TIFileInfo program(QCoreApplication::applicationFilePath());
    // The two-argument arg fills %1 and %2 in one pass, so a percent sign in the version text is
    // not replaced again. A version V and date text D give "     Ver.V (D) ", with five leading
    // spaces and one trailing space.
    p_verzijaPLSQL = QStringLiteral("     Ver.%1 (%2) ").arg(program.aiFileVersion(), program.aiFileDateString());
}

// A submenu's caption in the menu bar belongs to its menuAction(), which is why those entries use
// it. mmMonitor, mmAnalyzeTable and the separators have no entry, so they keep the captions
// buildMenu gave them. An ampersand marks the Alt shortcut letter, so "&Prijava/Odjava" is opened
// with Alt+P.
void TfmMain::setMenuCaptionsSlovenian() {
    const std::pair<QAction*, const char16_t*> captions[] = {
        {mmConnDisc->menuAction(), u"&Prijava/Odjava"},
        {mmConnect, u"Prijava"},
        {mmDisconnect, u"Odjava"},
        {mmSetup, u"Nastavitve"},
        {mmUserComments, u"Komentarji"},
        {mmWorkSheet->menuAction(), u"P&oizvedbe"},
        {mmNormal, u"Klasične"},
        {mmMasterDetail, u"Oče/otrok"},
        {mmScript, u"Skripta"},
        {mmProject->menuAction(), u"&Verzije"},
        {Project1, u"Projekt"},
        {mmVersionCheck, u"Verzije"},
        {mmInstalations, u"Instalacije"},
        {mmEditPL, u"&Urejevalnik"},
        {mmExecScript, u"&Skripte"},
        {mmStructures->menuAction(), u"S&trukture"},
        {mmTabStru, u"Tabele"},
        {mmPLSQLStru, u"PL/SQL bloki"},
        {mmGrantRevokerights, u"Pravice"},
        {mmStatus, u"&Napake"},
        {mmCompare->menuAction(), u"Ra&zno"},
        {mmActivateLargeRBItem, u"Velik RB Online"},
        {mmSorvaneLOGactivities, u"Prijava/Odjava"},
        {mmShowSORVANElog, u"Prikaži SORVANE log"},
        {mmShowOraclesfile, u"Prikaži Oracle datoteko"},
        {mmPipe, u"Pipe"},
        {mmSistemskiParametri, u"Sistemski parametri"},
        {mmRestrictedEnable, u"Omejitev prijav na Oracle"},
        {mmRestrictedDisable, u"Sprostitev prijav na Oracle"},
        {mmShowSession, u"Prikaz nedovoljenih prijav"},
        {mmLongLogin, u"Predolge prijave"},
        {mmRefreshTables, u"Osveževanje tabel"},
        {mmCompare2, u"Primerjava struktur"},
        {mmChecktables, u"Preveri tabele"},
        {mmRepairtables, u"Popravi Tabelo"},
        {mmConstraints, u"Iskanje ukinjenih konstraintov"},
        {mmSearchfordisabledtriggers, u"Iskanje ukinjenih triggerjev"},
        {mmSQLUtil, u"Razni programi"},
        {mmTablesreccount, u"Tabele-pomožni progami"},
        {mmSistem, u"Oracle-pregled"},
        {mmGenerateProc, u"generiraj Replace proceduro"},
        {mmInstalationsformoreusers, u"Več uporabnikov-hosting"},
        {mmLockAudit->menuAction(), u"Sistemska opravila"},
        {mmLock, u"Zaklepanje"},
        {mmAudit, u"Auditing"},
        {mmKocka, u"Kocka"},
        {mmTableLength, u"Dolžine tabel"},
        {mmAbout, u"Pomoč"},
        {mmExit, u"&Konec"},
    };
    // The char16_t literals keep č, š and ž as UTF-16 units; fromUtf16 with no length reads up to
    // the terminating zero.
    for (const auto& [action, caption] : captions)
        action->setText(QString::fromUtf16(caption));
}

// ToolButton4 has no entry and keeps the empty hint that buildToolBar gave it.
void TfmMain::setToolHintsSlovenian() {
    const std::pair<QAction*, const char16_t*> hints[] = {
        {tbConnect, u"Prijava"},
        {tbWorkSheet, u"Poizvedbe"},
        {tbMasterDetail, u"Poizvedbe-Oče/otrok"},
        {tbWSPart, u"Poizvedbe-skripta"},
        {tbEditPL, u"Urejevalnik PL/SQL skript"},
        {tbOpenProject, u"Verzije"},
        {tbExecScript, u"Izvajanje Skript"},
        {tbErrors, u"Pregled napak"},
        {tbStructures, u"Strukture tabel,podatki,odvisnosti,indeksi"},
        {tbPLBlocks, u"Strukture PL/SQL blokov"},
        {tbMin, u"Zmanjševanje glavne forme"},
        {tbOkna, u"Prikaz odprtih oken"},
        {tbExit, u"Izhod iz programa"},
    };
    // buildToolBar set an explicit tool tip, so changing the text alone would not change the tip.
    // Both are therefore set from the same literal.
    for (const auto& [action, hint] : hints) {
        action->setText(QString::fromUtf16(hint));
        action->setToolTip(QString::fromUtf16(hint));
    }
}

} // namespace shell
