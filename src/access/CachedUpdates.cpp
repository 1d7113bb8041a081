// Applying cached updates of several data sets under one savepoint.
#include "access/CachedUpdates.h"

#include "access/DataSet.h"
#include "access/DataSetListener.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QHash>

#include <algorithm>

namespace dbaccess {

namespace {

void run(Session& session, const QString& sql) {
    Query query(session);
    query.setSqlText(sql);
    query.execute();
}

int rowidIn(const QList<FieldDef>& fields) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].type == FieldType::Rowid)
            return i;
    return -1;
}

} // namespace

void CachedUpdates::apply(Session& session, const std::vector<DataSet*>& dataSets, bool commit) {
    CachedUpdates updates = take(session, dataSets, commit);
    updates.write();
    updates.finish();
}

CachedUpdates CachedUpdates::take(Session& session, const std::vector<DataSet*>& dataSets, bool commit) {
    for (DataSet* dataSet : dataSets)
        if (dataSet && &dataSet->session() != &session)
            throw OracleError(0, QStringLiteral("Cached updates of a data set of another session"));
    CachedUpdates updates(session, commit);
    for (DataSet* dataSet : dataSets)
        if (dataSet)
            updates.parts_.emplace_back(dataSet, takeFrom(*dataSet));
    return updates;
}

void CachedUpdates::write() {
    run(*session_, QStringLiteral("savepoint kv_apply_updates"));
    try {
        for (auto& part : parts_)
            part.second.write();
    } catch (const OracleError&) {
        run(*session_, QStringLiteral("rollback to savepoint kv_apply_updates"));
        throw;
    }
    if (commit_)
        session_->commit();
    for (auto& part : parts_)
        part.second.reread();
}

void CachedUpdates::finish() {
    for (auto& part : parts_)
        finishIn(*part.first, part.second);
}

PendingUpdates CachedUpdates::takeFrom(DataSet& d) {
    d.checkBrowseMode();
    PendingUpdates taken;
    taken.rowidField_ = d.rowidFieldIndex();
    if (d.refreshAfterPost_)
        taken.reselect_ = d.reselector();
    const auto writerFor = [&d](const DataSet::ParkedChange& change) {
        return RecordWriter(d.session(), change.table, change.fields, rowidIn(change.fields));
    };
    const bool lock = d.lockingMode_ == LockingMode::Delayed;
    using Kind = PendingUpdates::Kind;
    for (auto it = d.parked_.cbegin(); it != d.parked_.cend(); ++it)
        if (it->status == RecordStatus::Unmodified) {
            taken.steps_.push_back({Kind::Remove, writerFor(*it), lock, it.key(), {}, {}, -1});
            taken.parked_.push_back({it.key(), {}});
        }
    for (const Record& record : d.deleted_)
        taken.steps_.push_back({Kind::Remove, d.writer(), lock, d.rowidOf(record), {}, {}, -1});
    taken.deletions_ = d.deleted_.size();
    for (auto it = d.parked_.cbegin(); it != d.parked_.cend(); ++it)
        if (it->status == RecordStatus::Modified) {
            taken.steps_.push_back({Kind::Update, writerFor(*it), lock, it.key(), it->original, it->values, -1});
            taken.parked_.push_back({it.key(), it->values});
        }
    for (int row = 0, left = d.pendingRecords_; row < d.recordCount() && left > 0; ++row) {
        const Record& record = d.records_[row];
        if (record.status == RecordStatus::Unmodified)
            continue;
        --left;
        const int index = static_cast<int>(taken.taken_.size());
        taken.taken_.push_back({record.values, record.status, d.store_.list(record.values), {}});
        if (record.status == RecordStatus::Modified)
            taken.steps_.push_back({Kind::Update, d.writer(), lock, d.rowidOf(record), d.store_.list(record.original),
                                    d.store_.list(record.values), index});
        else
            taken.steps_.push_back({Kind::Insert, d.writer(), false, {}, {}, d.store_.list(record.values), index});
    }
    for (const DataSet::ParkedChange& change : d.parkedInserts_) {
        taken.steps_.push_back({Kind::Insert, writerFor(change), false, {}, {}, change.values, -1});
        taken.parked_.push_back({{}, change.values});
    }
    return taken;
}

void CachedUpdates::finishIn(DataSet& d, const PendingUpdates& taken) {
    const int rowidField = d.rowidFieldIndex();
    QHash<const QVariant*, int> rowOf;
    for (int row = 0; row < d.recordCount(); ++row)
        if (d.records_[row].status != RecordStatus::Unmodified)
            rowOf.insert(d.records_[row].values, row);
    std::vector<std::pair<int, const PendingUpdates::Taken*>> written;
    for (const PendingUpdates::Taken& record : taken.taken_) {
        const auto found = rowOf.constFind(record.values);
        if (found == rowOf.cend()) {
            // Left the fetched records meanwhile (a reopen parked it): the parked copy goes.
            if (record.status == RecordStatus::Modified && rowidField >= 0 && rowidField < record.written.size()) {
                const auto parked = d.parked_.find(record.written[rowidField].toString());
                if (parked != d.parked_.end() && parked->values == record.written)
                    d.parked_.erase(parked);
            }
            continue;
        }
        Record& now = d.records_[*found];
        if (record.status == RecordStatus::Inserted && rowidField >= 0 && rowidField < record.written.size())
            now.values[rowidField] = record.written[rowidField];
        if (d.store_.equals(now.values, record.written)) {
            now.status = RecordStatus::Unmodified;
            now.original = nullptr;
            --d.pendingRecords_;
            written.emplace_back(*found, &record);
        } else {
            // Typed into again while the write ran: the new change stays, against what was written.
            now.status = RecordStatus::Modified;
            now.original = d.store_.add(record.written);
        }
    }
    d.deleted_.erase(d.deleted_.begin(), d.deleted_.begin() + std::min(taken.deletions_, d.deleted_.size()));
    for (const PendingUpdates::Parked& change : taken.parked_) {
        if (!change.rowid.isEmpty()) {
            const auto found = d.parked_.find(change.rowid);
            if (found != d.parked_.end() && found->values == change.values)
                d.parked_.erase(found);
            continue;
        }
        for (auto it = d.parkedInserts_.begin(); it != d.parkedInserts_.end(); ++it)
            if (it->values == change.values) {
                d.parkedInserts_.erase(it);
                break;
            }
    }
    // From the last row up, so that a row that is gone on re-reading moves none of those still to do.
    std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [row, record] : written) {
        if (!record->reread)
            d.notify([&](DataSetListener& l) { l.recordChanged(d, row); });
        else if (!*record->reread)
            d.removeRecordAt(row);
        else {
            d.store_.assign(d.records_[row].values, **record->reread);
            d.notify([&](DataSetListener& l) { l.recordChanged(d, row); });
        }
    }
}

void CachedUpdates::cancel(const std::vector<DataSet*>& dataSets) {
    for (DataSet* dataSet : dataSets)
        if (dataSet)
            dataSet->cancelUpdates();
}

} // namespace dbaccess
