// One data set's cached changes taken out as statements, so that a worker can write them while the window goes on.
#pragma once

#include "access/Record.h"
#include "access/RecordWrite.h"
#include "access/RecordWriter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace dbaccess {

// CachedUpdates::take fills it on the thread that uses the data set, with copies of
// everything it writes; write() makes the statements with nothing but the session, so the window
// goes on showing (and scrolling) the records meanwhile; CachedUpdates::finish then
// marks as written what still holds the values written. A record typed into again meanwhile
// keeps its new change pending, against the values now in the table.
class PendingUpdates {
public:
    bool empty() const { return steps_.empty(); }
    // The locks (delayed locking), deletions, updates and inserts, in the order the data set
    // keeps them (deletions first, so that a key they free can be used again); throws OracleError.
    void write();
    // Reads the written records again (a data set that re-reads after a post), after the commit.
    void reread();

private:
    friend class CachedUpdates;

    enum class Kind { Remove, Update, Insert };
    struct Step {
        Kind kind;
        RecordWriter writer;
        bool lock = false;
        QString rowid;
        QVariantList before;
        QVariantList values;
        int taken = -1;           // the fetched record it writes (index into taken_), or -1
    };
    // A fetched record as it was written.
    struct Taken {
        const QVariant* values = nullptr;   // identifies the record, wherever it has moved since
        RecordStatus status = RecordStatus::Modified;
        QVariantList written;               // with the ROWID an insert got
        std::optional<std::optional<QVariantList>> reread;
    };
    // A parked change as it was written.
    struct Parked {
        QString rowid;                      // empty for an insert
        QVariantList values;
    };

    std::vector<Step> steps_;
    std::vector<Taken> taken_;
    std::vector<Parked> parked_;
    std::size_t deletions_ = 0;             // the fetched records deleted, first in the data set's list
    int rowidField_ = -1;
    std::function<std::optional<QVariantList>(const QString& rowid)> reselect_;   // set when the data set re-reads after a post
};

} // namespace dbaccess
