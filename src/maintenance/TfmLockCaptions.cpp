// The lock window's language routine: English messages, and Slovenian captions and messages for "SLO".
#include "maintenance/TfmLock.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace maintenance {

// Always resets the message texts to English first. Only when currLanguage is SLO does it
// overwrite them along with the window title, tab texts and control captions; in any other
// language the captions keep the texts they were built with.
void TfmLock::setCaptions() {
    // Contains a %1 placeholder, so it needs arg() before it is shown.
    nizStartGrant = QStringLiteral("User %1 need EXECUTE ANY PROCEDURE privilegee");
    nizStartError = QStringLiteral("Cannot start semaphor server !");
    nizStopError = QStringLiteral("Cannot stop semaphor server !");
    nizKillUser = QStringLiteral("JOB CAN BE STOP ONLY BY USER, WHO CREATE IT !");
    nizKillJobYes = QStringLiteral("JOB IS STOPPED !");
    nizKillJobNo = QStringLiteral("JOB SE UGAŠA. POČAKAJ IN OSVEŽI PODATKE...");
    // nizJobFailure and the three texts after it are this window's own members; the ones above
    // come from ServerJobWindow.
    nizJobFailure = QStringLiteral("SEMAPHOR JOB FAILURE");
    nizWrongDate = QStringLiteral("Wrong DATE !");
    nizPrepare = QStringLiteral("First, prepare data with Refresh button !");
    nizWrongJobQueue = QStringLiteral("Job_queue_processes must be a whole number from 0 to 1000 !");
    // Case-sensitive comparison: only the exact text SLO selects Slovenian.
    if (main_.currLanguage != QLatin1String("SLO")) return;

    setWindowTitle(QStringLiteral("ZAKLEPANJE"));
    nizStartGrant = QStringLiteral("Uporabnik %1 potrebuje EXECUTE ANY PROCEDURE pravico");
    nizStartError = QStringLiteral("Zagon semaforjev NEUSPEŠEN !");
    nizStopError = QStringLiteral("Ustavljanje semaforjev NEUSPEŠNO !");
    nizKillUser = QStringLiteral("PROCESS LAHKO USTAVI SAMO UPORABNIK, KI GA JE KREIRAL !");
    nizKillJobYes = QStringLiteral("PROCES JE USTAVLJEN!");
    nizKillJobNo = QStringLiteral("PROCES NI USTAVLJEN !");
    nizJobFailure = QStringLiteral("Napaka na opravilu SEMAPHOR STREŽNIK");
    nizWrongDate = QStringLiteral("Napačen datum !");
    nizPrepare = QStringLiteral("Najprej pripravi podatke z gumbom Osveži !");
    nizWrongJobQueue = QStringLiteral("Job_queue_processes mora biti celo število od 0 do 1000 !");

    // The job row's controls are inherited from ServerJobWindow and are renamed here too.
    btStart->setText(QStringLiteral("Start Semaforjev"));
    btStop->setText(QStringLiteral("Stop Semaforjev"));
    laJob->setText(QStringLiteral("OPRAVILO:"));
    laStartDate->setText(QStringLiteral("Začetek :"));
    laUser->setText(QStringLiteral("Uporabnik :"));
    laBroken->setText(QStringLiteral("Ukinjen :"));
    btJobRefresh->setText(QStringLiteral("Osveži"));
    btStopJob->setText(QStringLiteral("Nasilno ustavi"));

    btExit->setText(QStringLiteral("Izhod"));
    btRefresh->setText(QStringLiteral("Pripravi"));
    laConn->setText(QStringLiteral("Povezava : "));
    laTip->setText(QStringLiteral("Objekt : "));
    rbSemaphor->setText(QStringLiteral("Semafor"));
    rbLSemaphor->setText(QStringLiteral("Semafor"));
    btList->setText(QStringLiteral("Prikaži"));
    laLconn->setText(QStringLiteral("Povezava:"));
    laLType->setText(QStringLiteral("Tip:"));
    laLValue->setText(QStringLiteral("Vrednost:"));
    laLdate->setText(QStringLiteral("Datum>="));
    btLRefresh->setText(QStringLiteral("Osveži"));
    spPrint->setText(QStringLiteral("Pripravi"));
    laDeleteLog->setText(QStringLiteral("Briši log <"));
    btLogDelete->setText(QStringLiteral("Briši"));
    // Tabs are found by their page widget through indexOf, so these captions follow the pages
    // whatever order they were added in.
    pcList->setTabText(pcList->indexOf(tabHist), QStringLiteral("Zgodovina zaklepanj"));
    pcList->setTabText(pcList->indexOf(tabList), QStringLiteral("Trenutne akcije"));
    pcList->setTabText(pcList->indexOf(tabParam), QStringLiteral("Parametri za zaklepanje"));
    pcList->setTabText(pcList->indexOf(tabMemo), QStringLiteral("Rezultati"));
    // Each code box caption ends with its history code in parentheses, for example Z# on the lock
    // box.
    cbAInterest->setText(QStringLiteral("Notifikacija (AI#)"));
    cbADelete->setText(QStringLiteral("Brisanje notifikacije (AB#)"));
    cbAEnable->setText(QStringLiteral("Alarmi vklopljeni (AE#)"));
    cbADisable->setText(QStringLiteral("Alarmi izklopljeni (AD#)"));
    cbAShow->setText(QStringLiteral("Prikaz alarmov (AS#)"));
    cbLock->setText(QStringLiteral("Zakleni (Z#)"));
    cbUnlock->setText(QStringLiteral("Odkleni (O#)"));
    cbUnlockI->setText(QStringLiteral("Odkleni nasilno (D#)"));
    cbUnlockAll->setText(QStringLiteral("Odkleni vse  (F#)"));
    cbCheck->setText(QStringLiteral("Preveri status semaforjev (S#)"));
    cbShow->setText(QStringLiteral("Prikaz semaforjev  (P#)"));
    // cbEnd's Slovenian caption carries only its code K#.
    cbEnd->setText(QStringLiteral(" (K#)"));
    btCloseConn->setText(QStringLiteral("Briši semaforje tren.povezave"));
    btSaveParam->setText(QStringLiteral("Shrani"));
    btNazaj->setText(QStringLiteral("Nazaj"));
    btTruncateTable->setText(QStringLiteral("Brisanje celotnih logov"));
    btListOpen->setText(QStringLiteral("Prikaz odprtih semaforjev"));
    btChangeJob->setText(QStringLiteral("Spremeni"));
    lalTraja->setText(QStringLiteral("Trajanje>="));
    laStAlarmov->setText(QStringLiteral("Vseh:"));
    btCheckResults->setText(QStringLiteral("Poglej seštevek"));
}

} // namespace maintenance
