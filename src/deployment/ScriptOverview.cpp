// ScriptOverview: which statements the overview runs and with which variables.
#include "deployment/ScriptOverview.h"

#include "access/SqlStatement.h"
#include "deployment/DateTextBind.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

namespace {

// Declares and sets a text variable in one step; every text variable of the overview statements
// goes through here.
void bindText(dbaccess::SqlStatement& statement, const QString& name, const QString& value) {
    statement.declareVariable(name, dbaccess::VariableType::String);
    statement.setVariable(name, value);
}

void bindCommon(dbaccess::SqlStatement& statement, const OverviewChoice& choice) {
    // Every statement gets the date and the name pattern. The added "%" makes the names a prefix:
    // "AB" matches every script starting with AB, and the default "%" becomes "%%", matching all.
    DateTextBind::bind(statement, QStringLiteral("datum"), choice.since, choice.dateFormat);
    bindText(statement, QStringLiteral("skripte"), choice.names + u'%');
}

} // namespace

QString ScriptOverview::orderColumn(const QString& item) {
    // Items are compared exactly and case-sensitively, so "index" in lower case gives an empty
    // column.
    static const QList<std::pair<QString, QString>> kColumns{
        {QStringLiteral("INDEX"), QStringLiteral("UserIndex")},
        {QStringLiteral("UPORABNIK"), QStringLiteral("userName")},
        {QStringLiteral("ZADNJA SKRIPTA"), QStringLiteral("LastScriptDate")},
        {QStringLiteral("INSTANCA"), QStringLiteral("Instance")},
    };
    for (const auto& [text, column] : kColumns) {
        if (text == item)
            return column;
    }
    return {};
}

QString ScriptOverview::statusSet(const OverviewChoice& choice) {
    // The order is fixed at X, E, N whatever order the boxes were ticked in; with none ticked the
    // set is empty.
    QString set;
    if (choice.executed)
        set += u'X';
    if (choice.withErrors)
        set += u'E';
    if (choice.notExecuted)
        set += u'N';
    return set;
}

QStringList ScriptOverview::installations(const OverviewChoice& choice) {
    const QString column = orderColumn(choice.order);
    // The missing mode uses other statements, which take no "status" variable; that is why the
    // binders skip it in that mode.
    return choice.missing ? InstallationQueries::installationsMissingScripts(column)
                          : InstallationQueries::installationsWithScripts(column);
}

void ScriptOverview::bindInstallations(dbaccess::SqlStatement& statement, const OverviewChoice& choice) {
    bindCommon(statement, choice);
    if (!choice.missing)
        bindText(statement, QStringLiteral("status"), statusSet(choice));
}

QStringList ScriptOverview::detail(const OverviewChoice& choice) {
    return choice.missing ? InstallationQueries::scriptsMissingFrom() : InstallationQueries::installationScripts();
}

void ScriptOverview::bindDetail(dbaccess::SqlStatement& statement, const OverviewChoice& choice, const QString& owner) {
    bindCommon(statement, choice);
    // Besides the common date and names, the detail is limited to the one installation, bound as
    // "upor".
    bindText(statement, QStringLiteral("upor"), owner);
    if (!choice.missing)
        bindText(statement, QStringLiteral("status"), statusSet(choice));
}

void ScriptOverview::bindStoredScripts(dbaccess::SqlStatement& statement, const OverviewChoice& choice) {
    // Only the date and the name pattern are bound; stored scripts are listed whatever their
    // status.
    bindCommon(statement, choice);
}

} // namespace deployment
