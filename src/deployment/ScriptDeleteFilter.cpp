// ScriptDeleteFilter: the WHERE part of the listing and the deletion of statement rows.
#include "deployment/ScriptDeleteFilter.h"

#include "access/Query.h"
#include "access/Session.h"
#include "access/SqlStatement.h"
#include "deployment/InstallationQueries.h"
#include "deployment/DateTextBind.h"

#include <QStringList>

namespace deployment {

namespace {

bool setsCondition(const QString& value) {
    return !value.isEmpty() && value != QStringLiteral("%");
}

} // namespace

ScriptDeleteFilter::ScriptDeleteFilter(const QString& namesUpTo, const QString& namesLike, const QString& storedUpTo,
                                       const QString& dateFormat)
    : dateFormat_(dateFormat) {
    QStringList conditions;
    if (setsCondition(namesUpTo)) {
        conditions << QStringLiteral("script_name <=:manjse");
        values_.append({QStringLiteral("manjse"), namesUpTo});
    }
    if (setsCondition(namesLike)) {
        conditions << QStringLiteral(" script_name like :enaka||'%'");
        values_.append({QStringLiteral("enaka"), namesLike});
    }
    if (setsCondition(storedUpTo)) {
        conditions << QStringLiteral(" script_date <= :od");
        storedUpTo_ = storedUpTo;
    }
    if (!conditions.isEmpty())
        where_ = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

void ScriptDeleteFilter::bind(dbaccess::SqlStatement& statement) const {
    for (const auto& [name, value] : values_) {
        statement.declareVariable(name, dbaccess::VariableType::String);
        statement.setVariable(name, value);
    }
    if (!storedUpTo_.isEmpty())
        DateTextBind::bind(statement, QStringLiteral("od"), storedUpTo_, dateFormat_);
}

void ScriptDeleteFilter::deleteScripts(dbaccess::Session& session) const {
    dbaccess::Query deletion(session);
    deletion.setSqlText(InstallationQueries::scriptDeletion(where_));
    bind(deletion);
    deletion.execute();
    session.commit();
}

} // namespace deployment
