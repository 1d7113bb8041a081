// One data set's cached changes taken out as statements, so that a worker can write them while the window goes on.
#include "access/PendingUpdates.h"

namespace dbaccess {

void PendingUpdates::write() {
    for (const Step& step : steps_) {
        if (step.lock)
            step.writer.lock(step.rowid);
        switch (step.kind) {
        case Kind::Remove:
            step.writer.remove(step.rowid);
            break;
        case Kind::Update:
            step.writer.update(step.rowid, step.before, step.values);
            break;
        case Kind::Insert: {
            const QString rowid = step.writer.insert(step.values);
            if (step.taken >= 0 && rowidField_ >= 0 && rowidField_ < taken_[step.taken].written.size())
                taken_[step.taken].written[rowidField_] = rowid;
            break;
        }
        }
    }
}

void PendingUpdates::reread() {
    if (!reselect_ || rowidField_ < 0)
        return;
    for (Taken& taken : taken_)
        if (rowidField_ < taken.written.size())
            taken.reread = reselect_(taken.written[rowidField_].toString());
}

} // namespace dbaccess
