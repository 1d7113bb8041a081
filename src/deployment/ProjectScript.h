// The script builder's rows and lines: a project's files joined into one script, each closed by a "/" line.
#pragma once

#include "deployment/ProjectAliases.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dbaccess {
class Session;
}

namespace deployment {

// Reads the rows through a data set of its own, so that the project window's list and current
// row stay as the user sees them.
class ProjectScript {
public:
    // One pass of AppendProjectFiles: the rows of one type, or with `everyType` all of them.
    struct Pass {
        QString type;
        bool everyType = false;
    };
    struct Row {
        qint64 position = 0;
        QString name;
        QString fileDir;
    };
    // What the passes produced; `unreadable` names the file that stopped them.
    struct Result {
        QStringList lines;
        std::optional<QString> unreadable;
    };

    // The project window's type: one pass of that type ("ALL": every file), or, with none chosen,
    // packages, functions, procedures and triggers, then the files typed ALL.
    static std::vector<Pass> passesFor(const QString& type);

    // The rows of a pass in POSITION and NAME order; `nameFilter` is the project window's.
    static std::vector<Row> rows(dbaccess::Session& session, const QString& project, const QString& nameFilter,
                                 const Pass& pass);

    // Rows whose |POSITION| is 100 or more take no part in scripts.
    static bool takesPart(qint64 position) { return position > -100 && position < 100; }

    // AppendProjectFiles for every pass: each taking part row's file, then a line "/".
    static Result build(dbaccess::Session& session, const ProjectAliases& aliases, const QString& project,
                        const QString& nameFilter, const QString& type);
};

} // namespace deployment
