// RecordWrite: the statements of one post or deletion, run with nothing but the session.
#include "access/RecordWrite.h"

#include "access/Session.h"

namespace dbaccess {

void RecordWrite::run() {
    if (lock_)
        writer_.lock(rowid_);
    if (write_) {
        if (kind_ == Kind::Deletion)
            writer_.remove(rowid_);
        else if (inserted_)
            insertedRowid_ = writer_.insert(after_);
        else
            writer_.update(rowid_, before_, after_);
    }
    written_ = true;
    if (reselect_)
        reread_ = reselect_(inserted_ ? insertedRowid_ : rowid_);
    if (commit_)
        session_.commit();
}

} // namespace dbaccess
