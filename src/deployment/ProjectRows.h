// The project window's reads and writes of its rows: the projects, the chosen project's rows, the folder aliases and files added as rows, each for a worker holding the main session.
#pragma once

#include "access/OracleError.h"
#include "deployment/ProjectAliases.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dbaccess {
class DataSet;
class Session;
}

namespace deployment {

// None of these touches a widget: the window lets its grid go of the rows while they run.
class ProjectRows {
public:
    // The statement and variables of the project's rows, with cached updates.
    static void prepare(dbaccess::DataSet& quORVI_PL);

    // The names of every project, in order.
    static QStringList projects(dbaccess::DataSet& quALLProjects);
    // The folder alias rows, for ProjectAliases::load on the window's thread.
    static std::vector<ProjectAliases::AliasRow> aliases(dbaccess::Session& session);

    // Writes what is still pending in the rows shown before (an edit is posted first), then
    // reads the rows of `project` and `type` whose name is like `name`, every row fetched. A
    // write the table refuses is dropped and handed back; a failed read throws.
    static std::optional<dbaccess::OracleError> reopen(dbaccess::DataSet& quORVI_PL, const QString& project,
                                                       const QString& type, const QString& name);

    // A chosen file as its row gives it.
    struct File {
        QString windowsPath;   // as the message names it
        QString fileDir;       // the alias of its folder, or the folder
        QString name;
    };
    struct Added {
        std::optional<dbaccess::OracleError> error;   // the row that was refused, when one was
        QString failing;                              // its file
    };
    // Adds the files as rows of `project` and `type`, all or none: each row goes to the table on
    // its own so that a refused one is known by name, and a savepoint takes the others back.
    static Added addFiles(dbaccess::DataSet& quORVI_PL, dbaccess::Session& session, const std::vector<File>& files,
                          const QString& project, const QString& type);
};

} // namespace deployment
