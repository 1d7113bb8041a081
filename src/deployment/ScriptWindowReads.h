// What the script window reads when it opens and whenever it lists the stored scripts, apart from any widget.
#pragma once

#include "access/OracleError.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dbaccess {
class DataSet;
class Session;
}

namespace deployment {

// The script-list filter of the window's header; "A" for a filter not set.
struct ScriptFilter {
    QString owner = QStringLiteral("*");   // "*": every owner's scripts
    QString script;                        // a LIKE pattern of the names
    QString stat = QStringLiteral("A");
    QString napaka = QStringLiteral("A");
    QString filter = QStringLiteral("A");
};

// The search page's filters as its edits give them; "A" for a filter not set.
struct FindFilter {
    QString script = QStringLiteral("A");   // a LIKE pattern of the names
    QString stat = QStringLiteral("A");
    QString napaka = QStringLiteral("A");   // compared with the error text as stored
    QString filter = QStringLiteral("A");
    QString owner;                          // only this user's rows (several installations), else empty

    // The filters from the edits: the script edit followed by "%"; the text filter off when
    // only blanks are left of it; the first character of the status combo.
    static FindFilter fromEdits(const QString& script, const QString& text, const QString& error, const QString& status,
                                const QString& owner);
};

class ScriptWindowReads {
public:
    // The search's statement and variables on `quFind`; nothing is read yet.
    static void setUpFind(dbaccess::DataSet& quFind, const FindFilter& filter);

    // The names of the stored scripts that pass `filter`.
    static QStringList filteredScripts(dbaccess::Session& session, const ScriptFilter& filter);

    // The names of the stored scripts, newest name first; only `owner`'s when given.
    static QStringList scriptNames(dbaccess::Session& session, const QString& owner);

    // Whether the large rollback segment `largeRB` is online; false on a server without the
    // rollback views, which has no large segment to show.
    static bool largeRollbackOnline(dbaccess::Session& session, const QString& largeRB);

    // The opening reads, made on a worker that holds the session; each failure kept apart.
    struct Opening {
        bool largeRollbackOnline = false;
        bool scriptDateOwner = false;   // the table has SCRIPT_OWNER and SCRIPT_DATE
        std::optional<dbaccess::OracleError> columnsError;
        QStringList scripts;
        std::optional<dbaccess::OracleError> scriptsError;
    };
    static Opening opening(dbaccess::Session& session, const QString& largeRB, const QString& scriptOwner);
};

} // namespace deployment
