// What the script window reads when it opens and whenever it lists the stored scripts, apart from any widget.
#include "deployment/ScriptWindowReads.h"

#include "access/DataSet.h"
#include "deployment/ScriptLoader.h"
#include "deployment/ScriptQueries.h"

namespace deployment {

namespace {

// Every row's first column: the script names a list query reads.
QStringList firstColumn(dbaccess::DataSet& names) {
    names.setQueryAllRecords(true);
    names.open();
    QStringList result;
    // isEmpty keeps next() from being called on an empty result; after each next(), eof ends the
    // loop, so every row is read once.
    for (bool more = !names.isEmpty(); more; names.next(), more = !names.eof())
        result << names.field(0).asString();
    return result;
}

} // namespace

// Worked example: script "PAY" gives "PAY%"; text "ab  " is kept as given, trailing blanks and
// all, while text "   " turns the filter off with "A"; status "N - ..." gives "N", but an empty
// status gives an empty stat, not "A".
FindFilter FindFilter::fromEdits(const QString& script, const QString& text, const QString& error, const QString& status,
                                 const QString& owner) {
    FindFilter filter;
    QString trimmed = text;
    // Only trailing spaces go; a leading blank or a tab still counts as text.
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    filter.napaka = error.isEmpty() ? QStringLiteral("A") : error;
    filter.filter = trimmed.isEmpty() ? QStringLiteral("A") : text;
    filter.script = script.isEmpty() ? QStringLiteral("A") : script + u'%';
    filter.stat = status.left(1);
    filter.owner = owner;
    return filter;
}

void ScriptWindowReads::setUpFind(dbaccess::DataSet& quFind, const FindFilter& filter) {
    const bool restricted = !filter.owner.isEmpty();
    // The data set is closed and its old variables dropped before the new statement is bound, so a
    // :lastnik left from an earlier restricted search is gone when this one is unrestricted.
    quFind.close();
    quFind.setSql(queries::find(restricted));
    quFind.deleteVariables();
    // The four filter variables are declared on every search; only :lastnik depends on the
    // restriction.
    for (const char* name : {"skripte", "stat", "napaka", "filter"})
        quFind.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quFind.setVariable(QStringLiteral("napaka"), filter.napaka);
    quFind.setVariable(QStringLiteral("filter"), filter.filter);
    quFind.setVariable(QStringLiteral("skripte"), filter.script);
    quFind.setVariable(QStringLiteral("stat"), filter.stat);
    if (restricted) {
        quFind.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        quFind.setVariable(QStringLiteral("lastnik"), filter.owner);
    }
}

QStringList ScriptWindowReads::scriptNames(dbaccess::Session& session, const QString& owner) {
    dbaccess::DataSet quAllScripts(session);
    const bool restricted = !owner.isEmpty();
    quAllScripts.setSqlText(queries::allScripts(restricted));
    if (restricted) {
        quAllScripts.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        // The owner is uppercased for :upor, so "plom" binds as "PLOM"; the other reads bind their
        // owner as given.
        quAllScripts.setVariable(QStringLiteral("upor"), owner.toUpper());
    }
    return firstColumn(quAllScripts);
}

QStringList ScriptWindowReads::filteredScripts(dbaccess::Session& session, const ScriptFilter& filter) {
    dbaccess::DataSet quFltScripts(session);
    quFltScripts.setSql(queries::fltScripts());
    // Unlike the other reads, this statement has one form: all five variables are always bound,
    // and an owner of "*" selects every owner.
    for (const char* name : {"lastnik", "skripta", "stat", "napaka", "filter"})
        quFltScripts.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quFltScripts.setVariable(QStringLiteral("lastnik"), filter.owner);
    quFltScripts.setVariable(QStringLiteral("skripta"), filter.script);
    quFltScripts.setVariable(QStringLiteral("stat"), filter.stat);
    quFltScripts.setVariable(QStringLiteral("napaka"), filter.napaka);
    quFltScripts.setVariable(QStringLiteral("filter"), filter.filter);
    return firstColumn(quFltScripts);
}

bool ScriptWindowReads::largeRollbackOnline(dbaccess::Session& session, const QString& largeRB) {
    try {
        dbaccess::DataSet quLargerb(session);
        quLargerb.setSql(queries::largeRB());
        quLargerb.declareVariable(QStringLiteral("largeRB"), dbaccess::VariableType::String);
        quLargerb.setVariable(QStringLiteral("largeRB"), largeRB);
        quLargerb.open();
        // True only when a STATUS column exists and reads exactly "ONLINE"; a missing column, any
        // other value, or any OracleError while reading gives false.
        return quLargerb.fieldIndex(QStringLiteral("STATUS")) >= 0
            && quLargerb.field(QStringLiteral("STATUS")).asString() == QStringLiteral("ONLINE");
    } catch (const dbaccess::OracleError&) {
        return false;
    }
}

ScriptWindowReads::Opening ScriptWindowReads::opening(dbaccess::Session& session, const QString& largeRB,
                                                      const QString& scriptOwner) {
    // The three reads run in turn, each guarded on its own, so one failure leaves the others'
    // results; after a failed column check scriptDateOwner stays false, and after a failed listing
    // scripts stays empty.
    Opening opening;
    opening.largeRollbackOnline = largeRollbackOnline(session, largeRB);
    try {
        opening.scriptDateOwner = ScriptLoader::hasOptionalColumns(session);
    } catch (const dbaccess::OracleError& error) {
        opening.columnsError = error;
    }
    try {
        opening.scripts = scriptNames(session, scriptOwner);
    } catch (const dbaccess::OracleError& error) {
        opening.scriptsError = error;
    }
    return opening;
}

} // namespace deployment
