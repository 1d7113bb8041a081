// The project window's reads and writes of its rows, each for a worker holding the main session.
#include "deployment/ProjectRows.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ProjectQueries.h"

namespace deployment {

void ProjectRows::prepare(dbaccess::DataSet& quORVI_PL) {
    quORVI_PL.setSql(queries::projectRows());
    quORVI_PL.declareVariable(QStringLiteral("PROJECT"), dbaccess::VariableType::String);
    quORVI_PL.declareVariable(QStringLiteral("TIP"), dbaccess::VariableType::String);
    quORVI_PL.declareVariable(QStringLiteral("name"), dbaccess::VariableType::String);
    quORVI_PL.setCachedUpdates(true);
}

QStringList ProjectRows::projects(dbaccess::DataSet& quALLProjects) {
    QStringList names;
    quALLProjects.setReadOnly(true);
    quALLProjects.setQueryAllRecords(true);
    quALLProjects.setSql(queries::allProjects());
    quALLProjects.open();
    for (bool more = !quALLProjects.isEmpty(); more; quALLProjects.next(), more = !quALLProjects.eof())
        names << quALLProjects.field(QStringLiteral("PROJECT")).asString();
    quALLProjects.close();
    return names;
}

std::vector<ProjectAliases::AliasRow> ProjectRows::aliases(dbaccess::Session& session) {
    dbaccess::DataSet quDir(session);
    quDir.setReadOnly(true);
    quDir.setQueryAllRecords(true);
    quDir.setSql(queries::directoryAliases());
    quDir.open();
    std::vector<ProjectAliases::AliasRow> rows;
    for (bool more = !quDir.isEmpty(); more; quDir.next(), more = !quDir.eof())
        rows.push_back({quDir.field(QStringLiteral("NAME")).asString(), quDir.field(QStringLiteral("FILE_DIR")).asString()});
    return rows;
}

std::optional<dbaccess::OracleError> ProjectRows::reopen(dbaccess::DataSet& quORVI_PL, const QString& project,
                                                         const QString& type, const QString& name) {
    std::optional<dbaccess::OracleError> refused;
    try {
        // What the user typed into a row of the previous list is written first.
        const dbaccess::DataSetState state = quORVI_PL.state();
        if (quORVI_PL.isOpen() && (state == dbaccess::DataSetState::Edit || state == dbaccess::DataSetState::Insert))
            quORVI_PL.post();
        if (quORVI_PL.updatesPending())
            quORVI_PL.applyUpdates(true);
    } catch (const dbaccess::OracleError& error) {
        refused = error;
        quORVI_PL.cancelUpdates();
    }
    quORVI_PL.close();
    quORVI_PL.setVariable(QStringLiteral("PROJECT"), project);
    quORVI_PL.setVariable(QStringLiteral("TIP"), type);
    quORVI_PL.setVariable(QStringLiteral("name"), name);
    quORVI_PL.open();
    quORVI_PL.fetchAll();
    quORVI_PL.first();
    return refused;
}

ProjectRows::Added ProjectRows::addFiles(dbaccess::DataSet& quORVI_PL, dbaccess::Session& session,
                                         const std::vector<File>& files, const QString& project, const QString& type) {
    Added added;
    dbaccess::Query savepoint(session);
    try {
        savepoint.setSqlText(QStringLiteral("savepoint kalvendo_project_files"));
        savepoint.execute();
        for (const File& file : files) {
            added.failing = file.windowsPath;
            quORVI_PL.append();
            quORVI_PL.setFieldValue(QStringLiteral("PROJECT"), project);
            quORVI_PL.setFieldValue(QStringLiteral("FILE_DIR"), file.fileDir);
            quORVI_PL.setFieldValue(QStringLiteral("NAME"), file.name);
            quORVI_PL.setFieldValue(QStringLiteral("DESCRIPTION"), QStringLiteral("desc"));
            quORVI_PL.setFieldValue(QStringLiteral("TYPE"), type);
            quORVI_PL.setFieldValue(QStringLiteral("POSITION"), 1);
            quORVI_PL.setFieldValue(QStringLiteral("COMMENT_LONG"), QVariant());
            quORVI_PL.post();
            quORVI_PL.applyUpdates(false);
        }
        session.commit();
        added.failing.clear();
    } catch (const dbaccess::OracleError& error) {
        added.error = error;
        try {
            if (quORVI_PL.state() == dbaccess::DataSetState::Insert)
                quORVI_PL.cancel();
            quORVI_PL.cancelUpdates();
            savepoint.setSqlText(QStringLiteral("rollback to savepoint kalvendo_project_files"));
            savepoint.execute();
        } catch (const dbaccess::OracleError&) {
            // The refusal itself is what the user must read.
        }
    }
    return added;
}

} // namespace deployment
