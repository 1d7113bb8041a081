// The services every task window calls on the main window: text rules, one-statement execution, parameter reads, report header, large rollback segment, restricted session.
#include "shell/TfmMain.h"

#include "access/OracleError.h"
#include "shell/TextRules.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

namespace shell {

namespace {

platform::MessageRequest message(const QString& text, platform::MessageKind kind = platform::MessageKind::Information) {
    platform::MessageRequest request;
    request.text = text;
    request.kind = kind;
    return request;
}

} // namespace

void TfmMain::FileDirName(const QString& niz, QString& fileName, QString& FileDir) {
    shell::FileDirName(niz, fileName, FileDir);
}

QString TfmMain::zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew) {
    return shell::zamenjaj(nizUkaz, nizOld, nizNew);
}

QString TfmMain::zamenjave(const QString& niz, const QString& tip) const {
    return shell::zamenjave(niz, tip, currUserAsPlom, currUserAsFaktur);
}

QString TfmMain::f_venPodpicje(const QString& niz) {
    return shell::f_venPodpicje(niz);
}

QString TfmMain::postaviLiveQuery(QObject* /*Sender*/, const QString& tekst) {
    const LiveQuery live = shell::postaviLiveQuery(tekst);
    if (live.refusedGroupBy)
        dialogs_.messageBox(message(liveQueryGroupByMessage()));
    return live.text;
}

QString TfmMain::replaceAll(const QString& text, const QString& find, const QString& replacement) {
    return shell::replaceAll(text, find, replacement);
}

QString TfmMain::pretvoriDescriptor() const {
    return shell::pretvoriDescriptor(currDescriptor);
}

bool TfmMain::execDyn(const QString& niz) {
    try {
        quDyn.setSqlText(niz);
        quDyn.execute();
        return true;
    } catch (const dbaccess::OracleError& error) {
        dialogs_.messageBox(message(error.message(), platform::MessageKind::Error));
        return false;
    }
}

bool TfmMain::tableExists(const QString& owner, const QString& table) {
    quTableExists.close();
    quTableExists.setSql({QStringLiteral("select count(*) stevilo from all_tables"),
                          QStringLiteral("where owner=:lastnik and table_name=:tabela")});
    quTableExists.deleteVariables();
    quTableExists.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quTableExists.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    quTableExists.setVariable(QStringLiteral("lastnik"), owner);
    quTableExists.setVariable(QStringLiteral("tabela"), table);
    quTableExists.open();
    const bool exists = quTableExists.field(QStringLiteral("STEVILO")).asInteger() > 0;
    quTableExists.close();
    return exists;
}

void TfmMain::BeriParameter(const QString& sprem, QString& vrednost, QString& opis) {
    vrednost.clear();
    opis.clear();
    try {
        if (!tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SORVANESYS")))
            return;
        quOracle.close();
        quOracle.setSql({QStringLiteral(" select sysVred,sysOpis from orvi_util.sorvaneSys "),
                         QStringLiteral("   where sysSprem=:sprem")});
        quOracle.deleteVariables();
        quOracle.declareVariable(QStringLiteral("sprem"), dbaccess::VariableType::String);
        quOracle.setVariable(QStringLiteral("sprem"), sprem);
        quOracle.open();
        if (!quOracle.isEmpty()) {
            vrednost = quOracle.field(QStringLiteral("SYSVRED")).asString();
            opis = quOracle.field(QStringLiteral("SYSOPIS")).asString();
        }
        quOracle.close();
    } catch (const dbaccess::OracleError&) {
        // A tool database without its parameter table simply has no parameters.
    }
}

QString TfmMain::GetParam107(const QString& ime) {
    try {
        quDynSistem.close();
        // The name travels as a bind, so a quote in it finds no row instead of breaking the text.
        quDynSistem.setSqlText(QStringLiteral("select val1_107 value from plom.pr107par where attr_007=:ime"));
        quDynSistem.deleteVariables();
        quDynSistem.declareVariable(QStringLiteral("ime"), dbaccess::VariableType::String);
        quDynSistem.setVariable(QStringLiteral("ime"), ime);
        quDynSistem.open();
        const QString value = quDynSistem.isEmpty() ? QString() : quDynSistem.field(0).asString();
        quDynSistem.close();
        return value;
    } catch (const dbaccess::OracleError&) {
        return {};
    }
}

void TfmMain::userVhodniParametri() {
    const QString stars(48, u'*');
    const QStringList lines{
        stars,
        GetParam107(QStringLiteral("aiOrganization")).toUpper(),
        GetParam107(QStringLiteral("aiAddress")) + u',' + GetParam107(QStringLiteral("aiCity")),
        GetParam107(QStringLiteral("aiPhone")),
        stars,
        QString(),
        QString(),
        QString(),
    };
    meVhod->setPlainText(lines.join(u'\n'));
}

bool TfmMain::sporocilo(const QString& niz) {
    platform::MessageRequest request = message(niz, platform::MessageKind::Confirmation);
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    return dialogs_.messageBox(request) == platform::DialogResult::Yes;
}

bool TfmMain::SessionInTransaction() const {
    // Worksheets answer through their invokable jeVTransakciji(), so the shell needs no worksheet header.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->objectName().startsWith(QStringLiteral("WorkSheet")))
            continue;
        bool inTransaction = false;
        if (QMetaObject::invokeMethod(window, "jeVTransakciji", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, inTransaction))
            && inTransaction)
            return true;
    }
    return false;
}

void TfmMain::mmActivateLargeRBClick(QObject* /*Sender*/) {
    const QString state = mmActivateLargeRB->isChecked() ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE");
    QString allowed;
    try {
        quDynSistem.close();
        quDynSistem.deleteVariables();
        quDynSistem.setSqlText(QStringLiteral(" select PLOM.PCKLogParam.CanUseLargeRB largeRB from dual"));
        quDynSistem.open();
        allowed = quDynSistem.isEmpty() ? QString() : quDynSistem.field(QStringLiteral("LARGERB")).asString();
        quDynSistem.close();
    } catch (const dbaccess::OracleError&) {
        // Without the application's answer the switch is tried anyway.
        allowed = QStringLiteral("D");
    }
    if (allowed.toUpper() != QStringLiteral("D"))
        return;
    try {
        quTemporary.setSql({QStringLiteral("begin"),
                            QStringLiteral("orvi_util.activateLARGERB(:segment,:stanje);"),
                            QStringLiteral("end;")});
        quTemporary.deleteVariables();
        quTemporary.declareVariable(QStringLiteral("segment"), dbaccess::VariableType::String);
        quTemporary.declareVariable(QStringLiteral("stanje"), dbaccess::VariableType::String);
        quTemporary.setVariable(QStringLiteral("segment"), currLargeRBName);
        quTemporary.setVariable(QStringLiteral("stanje"), state);
        quTemporary.execute();
    } catch (const dbaccess::OracleError&) {
        dialogs_.messageBox(message(nizErrorRB + u' ' + currLargeRBName + u' ' + state, platform::MessageKind::Error));
        return;
    }
    mmActivateLargeRB->setChecked(!mmActivateLargeRB->isChecked());
    if (!runParams_.declRunParam)
        dialogs_.messageBox(message(currLargeRBName + QStringLiteral(" :") + state));
}

void TfmMain::setRestrictedSession(const QString& mode) {
    // The mode is spliced into the statement, and the command line hands it on; only the two
    // words the statement knows may reach the server.
    const QString word = mode.trimmed().toUpper();
    if (word != QStringLiteral("ENABLE") && word != QStringLiteral("DISABLE")) {
        dialogs_.messageBox(message(napakaRestricted, platform::MessageKind::Error));
        return;
    }
    try {
        quTemporary.deleteVariables();
        quTemporary.setSqlText(QStringLiteral("ALTER SYSTEM ") + word + QStringLiteral(" RESTRICTED SESSION"));
        quTemporary.execute();
    } catch (const dbaccess::OracleError&) {
        dialogs_.messageBox(message(napakaRestricted, platform::MessageKind::Error));
    }
}

void TfmMain::listUnrestrictedSessions(QObject* /*Sender*/, const QString& kind, QString& list) {
    quRestricted.close();
    quRestricted.setSql({
        QStringLiteral("select userName,osUser,terminal,program from v$session "),
        QStringLiteral("where username not in ("),
        QStringLiteral("     select grantee from dba_role_privs"),
        QStringLiteral("    where granted_role=:grupa and"),
        QStringLiteral("        exists (select grantee from dba_sys_privs where grantee=dba_role_privs.grantee and"),
        QStringLiteral("                          privilege like '%RESTRICTED%')"),
        QStringLiteral("  )"),
    });
    quRestricted.deleteVariables();
    quRestricted.declareVariable(QStringLiteral("grupa"), dbaccess::VariableType::String);
    quRestricted.setVariable(QStringLiteral("grupa"), QStringLiteral("ZDR"));
    quRestricted.open();
    list.clear();
    for (bool more = !quRestricted.isEmpty(); more; quRestricted.next(), more = !quRestricted.eof()) {
        list += quRestricted.field(QStringLiteral("USERNAME")).asString() + u' '
            + quRestricted.field(QStringLiteral("PROGRAM")).asString() + u' '
            + quRestricted.field(QStringLiteral("TERMINAL")).asString() + u' '
            + quRestricted.field(QStringLiteral("OSUSER")).asString() + QStringLiteral("\r\n");
    }
    quRestricted.close();
    if (kind != QStringLiteral("K"))
        dialogs_.messageBox(message(list));
}

void TfmMain::mmRestrictedEnableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš preprečiti prijave na bazo?")))
        setRestrictedSession(QStringLiteral("ENABLE"));
}

void TfmMain::mmRestrictedDisableClick() {
    if (sporocilo(QStringLiteral("Si prepričan, da želiš omogočiti vsem uporabnikom prijavo na bazo?")))
        setRestrictedSession(QStringLiteral("DISABLE"));
}

void TfmMain::mmShowSessionClick() {
    QString list;
    try {
        listUnrestrictedSessions(mmShowSession, QStringLiteral("P"), list);
    } catch (const dbaccess::OracleError& error) {
        dialogs_.messageBox(message(error.message(), platform::MessageKind::Error));
    }
}

} // namespace shell
