// The settings editor's texts in English, and in Slovenian when the program language is "SLO".
#include "shell/TFmSetup.h"

#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace shell {

// Sets the English message strings first and, only when currLanguage is exactly "SLO"
// (case-sensitive, so "slo" stays English), overwrites them and retitles the widgets. It calls
// methods on the menu and page widget pointers, so buildMenu, buildParamPage, buildSpecialPage and
// buildMacroPage must already have run. In English the widget captions stay as those builders set
// them.
void TFmSetup::setCaptions()
{
    nizTrenDir = QStringLiteral("Current dir:");
    nizTrenDat = QStringLiteral("Current file:");
    // mmShortCutsClick and mmMacrosPopUpClick copy nizShortcuts or nizMacro into laStat.
    // spNewClick and spDeleteClick then compare laStat against nizShortcuts to pick a grid, so the
    // two strings must differ in each language.
    nizShortcuts = QStringLiteral("Shortcuts");
    nizMacro = QStringLiteral("Macro");
    nizMcrOK = QStringLiteral("ShortCuts/Macros successfuly saved");
    // spSaveClick appends the macro file name and " !" to this text, so the trailing space
    // separates the message from the name.
    nizMcrErr = QStringLiteral("Error on Writing to file ");
    nizErrNiTabele = QStringLiteral("Parameter table ORVI_UTIL.SORVANESYS doesn't exists");
    nizTabNOK = QStringLiteral("After # there must be a valid number");
    nizNumberNOK = QStringLiteral("Top and Left must be whole numbers");
    nizNotSaved = QStringLiteral("The settings could not be saved in ");

    if (main_.currLanguage == QStringLiteral("SLO")) {
        nizTrenDir = QStringLiteral("Tren.direktorij:");
        nizTrenDat = QStringLiteral("Tren.datoteka:");
        nizShortcuts = QStringLiteral("Okrajšave");
        nizMacro = QStringLiteral("Makroji");
        nizMcrOK = QStringLiteral("Okrajšave/Makroji uspešno shranjeni");
        nizMcrErr = QStringLiteral("Napaka pri shranjevanje v datoteko:  ");
        nizErrNiTabele = QStringLiteral("Tabela parametrov ORVI_UTIL.SORVANESYS ne obstaja!");
        nizTabNOK = QStringLiteral("Po znaku # mora biti število");
        nizNumberNOK = QStringLiteral("Vrh in Levo morata biti celi števili");
        nizNotSaved = QStringLiteral("Nastavitev ni bilo mogoče shraniti v ");

        // Menus get their text through setTitle and actions through setText; an ampersand marks
        // the mnemonic letter.
        mmFile->setTitle(QStringLiteral("&Datoteka"));
        mmSave->setText(QStringLiteral("&Shrani"));
        laSysOpis->setText(QStringLiteral("Vse nastavitve so v tabeli   ORVI_UTIL.SorvaneSys"));
        laSysVersion->setText(QStringLiteral("Verzija Oracla"));
        mmSpecial->setText(QStringLiteral("&Specialne nastavitve"));
        mmParams->setText(QStringLiteral("&Parametri"));
        mmShortcutsMacros->setTitle(QStringLiteral("&Okrajšave/makroji"));
        mmShortCuts->setText(QStringLiteral("Okrajšave"));
        mmMacrosPopUp->setText(QStringLiteral("Makroji"));
        // The Exit and Save captions come from the main window's strings rather than from literals
        // here, so they read the same as elsewhere in the program.
        mmExit->setText(main_.nizExit);
        laUpor->setText(QStringLiteral("Uporabnik:"));
        laLang->setText(QStringLiteral("Jezik:"));
        cbSavePassword->setText(QStringLiteral("Shrani"));
        laPassword->setText(QStringLiteral("Geslo:"));
        laServer->setText(QStringLiteral("Strežnik:"));
        laLastVersion->setText(QStringLiteral("Zad.ver.:"));
        laDateFormat->setText(QStringLiteral("Format dat:"));
        laOrviUser->setText(QStringLiteral("Sorvane upor:"));
        gbWorkSheet->setTitle(QStringLiteral("Poizvedbe"));
        laFont->setText(QStringLiteral("Font"));
        laForce->setText(QStringLiteral("OCI"));
        gbPartSQL->setTitle(QStringLiteral("Delni SQL"));
        laMacroDat->setText(QStringLiteral("Makro dat.:"));
        laRefreshDir->setText(QStringLiteral("Osveževalni dir.:"));
        laCompareDir->setText(QStringLiteral("Primerjalni dir.:"));
        laUser->setText(QStringLiteral("Upor.:"));
        laShowLog->setText(QStringLiteral("LOG parametri:"));
        gbVersionCheck->setTitle(QStringLiteral("Test verzije"));
        gbOracle->setTitle(QStringLiteral("Upor:"));
        laChkTip->setText(QStringLiteral("Tip:"));
        laChkFile->setText(QStringLiteral("Datoteka:"));
        gbScript->setTitle(QStringLiteral("Skripte"));
        gbEditPL->setTitle(QStringLiteral("Ažuriranje PL/SQL blokov"));
        laSqlFont->setText(QStringLiteral("Font:"));
        gbProject->setTitle(QStringLiteral("Projekt"));
        laPrjCurr->setText(QStringLiteral("Trenutni projekt:"));
        laPrjType->setText(QStringLiteral("Trenutni tip:"));
        cbSmall->setText(QStringLiteral("Minimiziran ekran"));
        laTop->setText(QStringLiteral("Vrh:"));
        laLeft->setText(QStringLiteral("Levo:"));
        laComment->setText(QStringLiteral("Dir.za komentarje:"));
        laLargeRB->setText(QStringLiteral("Ime za LARGERB:"));
        btChangeParam->setText(QStringLiteral("S&premeni"));
        btSaveToDisk->setText(main_.nizSave);
        btExit->setText(main_.nizExit);
        sysSysSave->setText(QStringLiteral("Shrani"));
        laOwner->setText(QStringLiteral("Lastnik:"));
        // The English tooltip for edDesc is set where the field is built; only the Slovenian one
        // is set here.
        edDesc->setToolTip(QStringLiteral("Tabulator izberete z nizom #9 "));
    }

    // This runs in both languages. The directory and file labels are built with empty text, and
    // this is the only place in the shown code that fills them.
    for (QLabel* l : {laCurrDir, laPartDir, laScrDir, laSqlDir})
        l->setText(nizTrenDir);
    for (QLabel* l : {laCurrFile, laPartFile, laScrFile})
        l->setText(nizTrenDat);
}

} // namespace shell
