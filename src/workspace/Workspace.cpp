// The shared state's life and the services that read the dictionary or the tool's parameters.
#include "workspace/Workspace.h"

#include "access/OracleError.h"
#include "platform/Clipboard.h"
#include "platform/TextFile.h"
#include "workspace/MacroFile.h"
#include "workspace/SessionSetup.h"
#include "workspace/Templates.h"
#include "workspace/TextRules.h"
#include "workspace/WorkspaceQueries.h"

#include <QDir>
#include <QObject>

#include <algorithm>

namespace workspace {

// Every statement and data set is built on osOracle, so they all share the one main session and
// its transaction. The worksheets and the script executor reach that session from their worker
// threads, which is why it is made thread-safe here.
Workspace::Workspace(dbaccess::Environment& environment, platform::Dialogs& dialogs)
    : osOracle(environment),
      quVersion(osOracle),
      quVersionRelease(osOracle),
      quOracle(osOracle),
      quTemporary(osOracle),
      quDateFormat(osOracle),
      quDyn(osOracle),
      quDynSistem(osOracle),
      quDynSistem1(osOracle),
      quDynDS(osOracle),
      quDsDyn(osOracle),
      quSelAnyDict(osOracle),
      quTableExists(osOracle),
      quRestricted(osOracle),
      quLastVersionCheckDatabase(osOracle),
      quUpdateStatusMU(osOracle),
      quMoreInstall(osOracle),
      quCount(osOracle),
      environment_(environment),
      dialogs_(dialogs) {
    // The worker threads of the script executor and the worksheet share this session.
    osOracle.setThreadSafe(true);
}

Workspace::~Workspace() = default;

void Workspace::FileDirName(const QString& niz, QString& fileName, QString& FileDir) {
    workspace::FileDirName(niz, fileName, FileDir);
}

QString Workspace::zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew) {
    return workspace::zamenjaj(nizUkaz, nizOld, nizNew);
}

// The replacement uses the installation users that takeMainUser stored. Until najdiglavnegaUserja
// has found a row, both are empty.
QString Workspace::zamenjave(const QString& niz, const QString& tip) const {
    return workspace::zamenjave(niz, tip, currUserAsPlom, currUserAsFaktur);
}

QString Workspace::f_venPodpicje(const QString& niz) {
    return workspace::f_venPodpicje(niz);
}

// The GROUP BY refusal is only reported. The text the rule produced is still returned, so the
// caller goes on with it.
QString Workspace::postaviLiveQuery(const QString& tekst) {
    const LiveQuery live = workspace::postaviLiveQuery(tekst);
    if (live.refusedGroupBy)
        dialogs_.messageBox(platform::message(liveQueryGroupByMessage()));
    return live.text;
}

QString Workspace::replaceAll(const QString& text, const QString& find, const QString& replacement) {
    return workspace::replaceAll(text, find, replacement);
}

QString Workspace::pretvoriDescriptor() const {
    return workspace::pretvoriDescriptor(currDescriptor);
}

// An OracleError becomes an error box and false. Any other exception passes to the caller.
bool Workspace::execDyn(const QString& niz) {
    try {
        quDyn.setSqlText(niz);
        quDyn.execute();
        return true;
    } catch (const dbaccess::OracleError& error) {
        dialogs_.messageBox(platform::message(error.message(), platform::MessageKind::Error));
        return false;
    }
}

// The data set is closed and its binds are deleted first, so an earlier open or an earlier bind
// cannot clash with this one. Both names are bound as given, with no case change. OracleError is
// not caught here: it reaches the caller, and BeriParameter catches it.
bool Workspace::tableExists(const QString& owner, const QString& table) {
    quTableExists.close();
    quTableExists.setSql(queries::tableExists());
    quTableExists.deleteVariables();
    quTableExists.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quTableExists.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    quTableExists.setVariable(QStringLiteral("lastnik"), owner);
    quTableExists.setVariable(QStringLiteral("tabela"), table);
    quTableExists.open();
    // The count comes from all_tables, so a table the session cannot see counts as absent. For
    // example, ORVI_UTIL and SORVANESYS with one row gives 1 > 0, which is true.
    const bool exists = quTableExists.field(QStringLiteral("STEVILO")).asInteger() > 0;
    quTableExists.close();
    return exists;
}

// Both outputs are cleared first. A missing table, a missing row or a server error therefore
// leaves both empty, and the caller cannot tell these cases apart.
void Workspace::BeriParameter(const QString& sprem, QString& vrednost, QString& opis) {
    vrednost.clear();
    opis.clear();
    try {
        if (!tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SORVANESYS")))
            return;
        quOracle.close();
        quOracle.setSql(queries::toolParameter());
        quOracle.deleteVariables();
        quOracle.declareVariable(QStringLiteral("sprem"), dbaccess::VariableType::String);
        quOracle.setVariable(QStringLiteral("sprem"), sprem);
        quOracle.open();
        // Only the current (first) row is read if several match.
        if (!quOracle.isEmpty()) {
            vrednost = quOracle.field(QStringLiteral("SYSVRED")).asString();
            opis = quOracle.field(QStringLiteral("SYSOPIS")).asString();
        }
        quOracle.close();
    } catch (const dbaccess::OracleError&) {
        // A tool database without its parameter table simply has no parameters.
    }
}

// An empty result means no row, an empty value or a server error. The caller cannot tell which.
QString Workspace::GetParam107(const QString& ime) {
    try {
        quDynSistem.close();
        // The name travels as a bind, so a quote in it finds no row instead of breaking the text.
        quDynSistem.setSqlText(queries::applicationParameter());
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

// Eight header lines: a line of 48 stars, the organization in upper case, "address,city", the
// phone, stars, then three empty lines. When address and city are both missing, the third line is
// just ",".
void Workspace::userVhodniParametri() {
    const QString stars(48, u'*');
    meVhod = QStringList{
        stars,
        GetParam107(QStringLiteral("aiOrganization")).toUpper(),
        GetParam107(QStringLiteral("aiAddress")) + u',' + GetParam107(QStringLiteral("aiCity")),
        GetParam107(QStringLiteral("aiPhone")),
        stars,
        QString(),
        QString(),
        QString(),
    };
}

// True only for Yes. Any other result of the box counts as No.
bool Workspace::sporocilo(const QString& niz) {
    platform::MessageRequest request = platform::message(niz, platform::MessageKind::Confirmation);
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    return dialogs_.messageBox(request) == platform::DialogResult::Yes;
}

// The first live probe that answers true decides. A probe whose window has gone is skipped here
// and pruned by addTransactionProbe.
bool Workspace::SessionInTransaction() const {
    const QString database = osOracle.logonDatabase();
    for (const TransactionProbe& probe : transactionProbes_)
        if (probe.window && probe.inTransaction(database))
            return true;
    return false;
}

// Dead probes are pruned before each addition, so the list does not grow with closed windows. The
// same window added twice keeps two probes.
void Workspace::addTransactionProbe(QObject* window, std::function<bool(const QString& ime)> inTransaction) {
    std::erase_if(transactionProbes_, [](const TransactionProbe& probe) { return probe.window.isNull(); });
    transactionProbes_.push_back({window, std::move(inTransaction)});
}

// The release runs from the destroyed signal. It therefore fires only after the last holder goes,
// and only when closeReleased is set.
void Workspace::holdClose(QObject* window) {
    closeHolders_.emplace_back(window);
    QObject::connect(window, &QObject::destroyed, [this](QObject* gone) {
        // A widget says so before its guarded pointers are cleared.
        std::erase_if(closeHolders_, [gone](const QPointer<QObject>& w) { return w.isNull() || w.data() == gone; });
        if (!closeHeld() && closeReleased) closeReleased();
    });
}

// Read and clear, so only the first connect dialog after a SAVELOGINDATA saves its logon.
bool Workspace::takeSaveLoginDataRequest() {
    const bool requested = bHaveToSaveLoginData;
    bHaveToSaveLoginData = false;
    return requested;
}

bool Workspace::closeHeld() const {
    return std::any_of(closeHolders_.begin(), closeHolders_.end(), [](const QPointer<QObject>& w) { return !w.isNull(); });
}

// The tick is set while the segment is online, so the switch always goes to the other state. A
// ticked item gives "OFFLINE".
QString Workspace::largeRBTargetState() const {
    return mmActivateLargeRB.isChecked() ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE");
}

// Runs synchronously on osOracle. Its outcome takes the same path as a window's worker result, so
// the boxes and the tick behave alike.
bool Workspace::mmActivateLargeRBClick() {
    const QString state = largeRBTargetState();
    return takeLargeRBSwitch(state, LargeRollbackSwitch::run(osOracle, currLargeRBName, state));
}

bool Workspace::takeLargeRBSwitch(const QString& state, const LargeRollbackSwitch::Outcome& outcome) {
    // A switch that was not tried keeps the tick as it is and counts as success.
    if (!outcome.tried)
        return true;
    if (outcome.error) {
        // The server's reason goes with it: a segment that does not exist and one that is busy
        // need different remedies.
        dialogs_.messageBox(platform::message(nizErrorRB + u' ' + currLargeRBName + u' ' + state + QStringLiteral("\r\n")
                                                  + outcome.error->message(),
                                              platform::MessageKind::Error));
        return false;
    }
    // The tick flips only on success. Its onChange lets the main window's menu item follow. The
    // confirmation box is left out during an unattended run.
    mmActivateLargeRB.setChecked(!mmActivateLargeRB.isChecked());
    if (!declRunParam)
        dialogs_.messageBox(platform::message(currLargeRBName + QStringLiteral(" :") + state));
    return true;
}

// The guard makes this run once per run. If currMacros yields no entries, both tables stay empty,
// so a later call with a filled macro file still fills them.
void Workspace::readMacroTables() {
    if (!mcKeys.isEmpty() || nrMacros != 0)
        return;
    mcUkaz = 0;
    for (const MacroEntry& entry : MacroFile::parse(currMacros)) {
        if (entry.kind == MacroEntry::Kind::Shortcut) {
            // Shortcuts past the 50 slots are skipped with continue, not break, so pop-up macros
            // later in the file are still kept. mcKeys grows in step with mcMacro, so key i
            // belongs to mcMacro[i].
            if (mcUkaz == static_cast<int>(mcMacro.size()))
                continue;
            mcKeys << entry.key;
            mcMacro[static_cast<std::size_t>(mcUkaz++)] = entry.body;
        } else {
            // The same holds for pop-up macros past the 25 slots. The caption and the body share
            // one index.
            if (nrMacros == static_cast<int>(stMacro.size()))
                continue;
            mcMacroHeader[static_cast<std::size_t>(nrMacros)] = entry.caption;
            stMacro[static_cast<std::size_t>(nrMacros++)] = entry.body;
        }
    }
}

QString Workspace::prepareInsertTemplate(bool newline, const QString& templateText) const {
    return workspace::prepareInsertTemplate(newline, templateText, getClipboard(), p_newLine);
}

// A clipboard that cannot be read gives an empty text, and so does one longer than
// kTemplateClipboardLength. A long copied block therefore never goes into a template.
QString Workspace::getClipboard() {
    const QString text = platform::Clipboard::text().value_or(QString());
    return text.size() > kTemplateClipboardLength ? QString() : text;
}

QString Workspace::brezNL(const QString& text) {
    return workspace::brezNL(text);
}

bool Workspace::changeDateFormat(dbaccess::Session& session, const QString& format) {
    return workspace::changeDateFormat(*this, session, format);
}

// The file is read from the current working folder. If it is missing, the result is false and meMU
// is untouched. Otherwise meMU takes all its lines, even when the server is not listed.
bool Workspace::aliJeVecInstacijNaTrenutniInstanci(const QString& server) {
    const auto content = platform::TextFile::read(QDir::current().filePath(QStringLiteral("vecInstalacij")));
    if (!content)
        return false;
    meMU = content->lines;
    const QString name = server.toUpper();
    // Matching is a case-insensitive prefix, and the first matching line decides. For example,
    // server "prod" matches "PROD1 TRUE" and returns true, and a "TRUE" anywhere in that line
    // counts.
    for (const QString& line : content->lines) {
        if (line.toUpper().startsWith(name))
            return line.toUpper().contains(QStringLiteral("TRUE"));
    }
    return false;
}

void Workspace::najdiglavnegaUserja() {
    // This applies only to multi-installation databases with a live main session. When the user
    // has no row, the current installation fields stay as they were.
    if (!currMoreInstall || !osOracle.isConnected())
        return;
    try {
        if (const std::optional<MainUser> user = readMainUser(osOracle, connUser))
            takeMainUser(*user);
    } catch (const dbaccess::OracleError& error) {
        dialogs_.messageBox(platform::message(error.message(), platform::MessageKind::Error));
    }
}

// Uses its own data set on the given session, not the shared member of the same name. A window can
// therefore run it on a worker's session. :upor serves both halves of the union, and only the
// first row returned is taken.
std::optional<Workspace::MainUser> Workspace::readMainUser(dbaccess::Session& session, const QString& user) {
    dbaccess::DataSet quMoreInstall(session);
    quMoreInstall.setSql(queries::installationOfUser());
    quMoreInstall.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quMoreInstall.setVariable(QStringLiteral("upor"), user);
    quMoreInstall.open();
    if (quMoreInstall.isEmpty())
        return std::nullopt;
    MainUser row;
    row.instance = quMoreInstall.field(QStringLiteral("INSTANCE")).asString();
    row.userIndex = static_cast<int>(quMoreInstall.field(QStringLiteral("USERINDEX")).asInteger());
    row.userPlom = quMoreInstall.field(QStringLiteral("USER_PLOM")).asString();
    row.passPlom = quMoreInstall.field(QStringLiteral("PASS_PLOM")).asString();
    row.userFaktur = quMoreInstall.field(QStringLiteral("USER_FAKTUR")).asString();
    row.passFaktur = quMoreInstall.field(QStringLiteral("PASS_FAKTUR")).asString();
    return row;
}

void Workspace::takeMainUser(const MainUser& user) {
    currInstanceAs = user.instance;
    currUserIndex = user.userIndex;
    currUserAsPlom = user.userPlom;
    currPassAsPlom = user.passPlom;
    currUserAsFaktur = user.userFaktur;
    currPassAsFaktur = user.passFaktur;
}

} // namespace workspace
