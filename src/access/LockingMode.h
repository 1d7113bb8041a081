// When a data set locks the table row of a record it changes.
#pragma once

namespace dbaccess {

enum class LockingMode {
    None,        // no lock of its own: the update itself waits for another session's lock
    Immediate,   // when editing starts; a row another session holds fails at once (ORA-00054)
    Delayed,     // when the change is written, again without waiting
};

} // namespace dbaccess
