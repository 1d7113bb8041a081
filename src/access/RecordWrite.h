// The server's part of one post or deletion of a data set's record, taken out so that a worker can run it.
#pragma once

#include "access/RecordWriter.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace dbaccess {

class DataSet;
class Session;

// DataSet::takePost or takeDeletion fills it on the thread that uses the data set; run() makes the
// statements with nothing but the session, so that the window thread goes on showing the record
// (still in edit, with the values typed) while a worker waits for the session and the server; the
// data set's finishPost or finishDeletion then puts the outcome into its records. The statements,
// their order and the commit are those of DataSet::post and DataSet::deleteRecord, which are
// these three steps run at once.
class RecordWrite {
public:
    enum class Kind { Post, Deletion };

    Kind kind() const { return kind_; }
    // Nothing for the server to do (cached updates without a row lock): finish at once.
    bool needsServer() const { return lock_ || write_; }
    // The row lock, the write, the record's re-read and the commit; throws OracleError. Once the
    // row is written, written() holds even when a later step fails.
    void run();
    bool written() const { return written_; }

private:
    friend class DataSet;
    using Reselect = std::function<std::optional<QVariantList>(const QString& rowid)>;

    RecordWrite(Kind kind, Session& session, RecordWriter writer) : kind_(kind), session_(session), writer_(std::move(writer)) {}

    Kind kind_;
    Session& session_;
    RecordWriter writer_;
    int row_ = -1;
    QString rowid_;            // of the record written; empty for an insert
    bool inserted_ = false;    // a post of a new record
    bool lock_ = false;
    bool write_ = false;       // without cached updates: the change goes to the table now
    bool commit_ = false;
    QVariantList before_;
    QVariantList after_;
    Reselect reselect_;        // set when the record is read again after its post

    bool written_ = false;
    QString insertedRowid_;
    // Read again after the write: the values, or nothing when the row is no longer there.
    std::optional<std::optional<QVariantList>> reread_;
};

} // namespace dbaccess
