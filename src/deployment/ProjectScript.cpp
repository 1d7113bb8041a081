// The script builder's passes over a project's rows and the lines of their files.
#include "deployment/ProjectScript.h"

#include "access/DataSet.h"
#include "deployment/ProjectQueries.h"
#include "platform/TextFile.h"

namespace deployment {

std::vector<ProjectScript::Pass> ProjectScript::passesFor(const QString& type) {
    if (!type.isEmpty())
        return {{type, type == QStringLiteral("ALL")}};
    return {{QStringLiteral("PACKAGE")}, {QStringLiteral("FUNCTION")}, {QStringLiteral("PROCEDURE")},
            {QStringLiteral("TRIGGER")}, {QStringLiteral("ALL")}};
}

std::vector<ProjectScript::Row> ProjectScript::rows(dbaccess::Session& session, const QString& project,
                                                    const QString& nameFilter, const Pass& pass) {
    dbaccess::DataSet quRows(session);
    quRows.setReadOnly(true);
    quRows.setQueryAllRecords(true);
    quRows.setSql(pass.everyType ? queries::projectRows() : queries::projectRowsOfType());
    quRows.declareVariable(QStringLiteral("PROJECT"), dbaccess::VariableType::String);
    quRows.declareVariable(QStringLiteral("TIP"), dbaccess::VariableType::String);
    quRows.declareVariable(QStringLiteral("name"), dbaccess::VariableType::String);
    quRows.setVariable(QStringLiteral("PROJECT"), project);
    quRows.setVariable(QStringLiteral("TIP"), pass.type);
    quRows.setVariable(QStringLiteral("name"), nameFilter);
    quRows.open();
    std::vector<Row> result;
    for (bool more = !quRows.isEmpty(); more; quRows.next(), more = !quRows.eof())
        result.push_back({quRows.field(QStringLiteral("POSITION")).asInteger(), quRows.field(QStringLiteral("NAME")).asString(),
                          quRows.field(QStringLiteral("FILE_DIR")).asString()});
    return result;
}

ProjectScript::Result ProjectScript::build(dbaccess::Session& session, const ProjectAliases& aliases,
                                           const QString& project, const QString& nameFilter, const QString& type) {
    Result result;
    for (const Pass& pass : passesFor(type)) {
        for (const Row& row : rows(session, project, nameFilter, pass)) {
            if (!takesPart(row.position))
                continue;
            const QString file = aliases.fileOf(row.fileDir, row.name);
            const std::optional<platform::TextFile::Content> content =
                platform::TextFile::read(ProjectAliases::localPath(file));
            if (!content) {
                result.unreadable = file;
                return result;
            }
            result.lines << content->lines << QStringLiteral("/");
        }
    }
    return result;
}

} // namespace deployment
