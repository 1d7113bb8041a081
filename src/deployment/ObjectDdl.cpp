// ObjectDdl: source lines, trigger parts and view texts put together into a CREATE OR REPLACE statement.
#include "deployment/ObjectDdl.h"

#include "access/Query.h"
#include "access/Session.h"
#include "deployment/InstallationQueries.h"

namespace deployment {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

void prepare(dbaccess::Query& query, const QStringList& sql, const QString& owner, const QString& name) {
    query.setSql(sql);
    for (const auto& [bind, value] : {std::pair{QStringLiteral("upor"), owner}, std::pair{QStringLiteral("objekt"), name}}) {
        query.declareVariable(bind, dbaccess::VariableType::String);
        query.setVariable(bind, value);
    }
}

QString sourceText(dbaccess::Session& session, const QString& owner, const QString& name, const QString& type) {
    dbaccess::Query source(session);
    prepare(source, InstallationQueries::objectSource(), owner, name);
    source.declareVariable(QStringLiteral("tip"), dbaccess::VariableType::String);
    source.setVariable(QStringLiteral("tip"), type);
    source.execute();
    if (source.eof())
        return {};
    QString text = QStringLiteral("CREATE OR REPLACE ");
    for (; !source.eof(); source.next()) {
        const QString line = source.field(0).asString();
        // The dictionary keeps each line's own end; a second one would add a blank line at
        // every re-creation and move the lines of later error reports.
        text += line.endsWith(u'\n') ? line : line + kLineEnd;
    }
    return text;
}

QString triggerText(dbaccess::Session& session, const QString& owner, const QString& name) {
    dbaccess::Query trigger(session);
    prepare(trigger, InstallationQueries::objectTrigger(), owner, name);
    trigger.execute();
    if (trigger.eof())
        return {};
    QString text = QStringLiteral("CREATE OR REPLACE TRIGGER ") + trigger.field(QStringLiteral("DESCRIPTION")).asString() + kLineEnd;
    // The description leaves the condition out; without it the trigger would fire on every row.
    const QString condition = trigger.field(QStringLiteral("WHEN_CLAUSE")).asString();
    if (!condition.isEmpty())
        text += QStringLiteral("WHEN (") + condition + u')' + kLineEnd;
    return text + trigger.field(QStringLiteral("TRIGGER_BODY")).asString();
}

QString viewText(dbaccess::Session& session, const QString& owner, const QString& name) {
    dbaccess::Query view(session);
    prepare(view, InstallationQueries::objectView(), owner, name);
    view.execute();
    if (view.eof())
        return {};
    return QStringLiteral("CREATE OR REPLACE VIEW ") + view.field(QStringLiteral("VIEW_NAME")).asString() + QStringLiteral(" AS ")
        + view.field(QStringLiteral("TEXT")).asString();
}

} // namespace

QString ObjectDdl::buildObjectDdl(dbaccess::Session& session, const QString& owner, const QString& name, const QString& type) {
    if (type == QStringLiteral("TRIGGER"))
        return triggerText(session, owner, name);
    if (type == QStringLiteral("VIEW"))
        return viewText(session, owner, name);
    static const QStringList kSourceTypes{QStringLiteral("FUNCTION"), QStringLiteral("PROCEDURE"), QStringLiteral("PACKAGE"),
                                          QStringLiteral("PACKAGE BODY")};
    return kSourceTypes.contains(type) ? sourceText(session, owner, name, type) : QString();
}

} // namespace deployment
