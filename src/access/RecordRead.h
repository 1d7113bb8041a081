// The query of one open of a data set, taken out so that a worker can run it while the old rows stay shown.
#pragma once

#include "access/FieldDef.h"
#include "access/Record.h"
#include "access/RecordStore.h"
#include "access/ResultCursor.h"
#include "access/SessionBackend.h"
#include "access/StatementShape.h"
#include "access/VariableList.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace dbaccess {

class Session;

// DataSet::takeOpen (or takeRefresh, takeQueryByExample) fills it on the thread that uses the data
// set; run() executes the statement and fetches its first rows with nothing but the session, into
// rows of its own, so that the window thread goes on showing the data set's old rows while a
// worker waits for the session and the server; DataSet::finishRead then puts the new rows in. The
// statement, its variables and the rows fetched first are those of DataSet::open, which is these
// three steps run at once.
class RecordRead {
public:
    // Executes and fetches the first rows; throws OracleError.
    void run();

    // Up to `count` rows of `cursor` appended to `store`, as records referring to them.
    static std::vector<Record> fetch(ResultCursor& cursor, RecordStore& store, std::size_t count);

private:
    friend class DataSet;
    RecordRead(Session& session, QString text, VariableList variables) : session_(session), text_(std::move(text)), variables_(std::move(variables)) {}

    Session& session_;
    QString text_;
    VariableList variables_;
    StatementShape shape_;
    bool ownText_ = false;     // the data set's own text and variables, which learn from the run
    std::size_t firstRows_ = 0;
    int keepRecNo_ = 0;        // a refresh keeps the current record number where the rows allow
    quint64 generation_ = 0;   // of the data set's rows when taken: a later open or close wins
    QVariantList masterValues_;   // the master's values the detail's variables took

    ExecOutcome outcome_;
    QList<FieldDef> fields_;
    RecordStore store_;
    std::vector<Record> records_;
    std::shared_ptr<ResultCursor> cursor_;
};

} // namespace dbaccess
