// Makes a detail data set follow the current record of its master.
#pragma once

#include "access/DataSetListener.h"

#include <QStringList>
#include <QVariantList>

namespace dbaccess {

class DataSet;
class VariableList;

// Listens to the master: when another master record becomes current (or the master opens
// again), the detail opens again with the new values; when the master closes, so does the
// detail, and it opens again with the master.
class MasterDetailLink : public DataSetListener {
public:
    MasterDetailLink(DataSet& detail, DataSet& master, QStringList masterFields, QStringList detailFields);
    ~MasterDetailLink() override;
    MasterDetailLink(const MasterDetailLink&) = delete;
    MasterDetailLink& operator=(const MasterDetailLink&) = delete;

    DataSet* master() const { return master_; }
    const QStringList& masterFields() const { return masterFields_; }
    const QStringList& detailFields() const { return detailFields_; }

    // The detail's variables take the master's current values (NULL without a current record);
    // a variable the query names but nobody declared is declared with the master field's kind.
    // With detail fields the variables are the link's own and `condition()` names them.
    void bind(VariableList& variables) const;
    // The master's current values, which bind() gives the variables.
    QVariantList masterValues() const;
    // The detail opened with these values: a later move to a record with the same values needs
    // no new open.
    void markBound(QVariantList values) { bound_ = std::move(values); }
    QString condition() const;

    // The detail opened or was closed by its owner: follow the master from now on, or stop.
    void setFollowing(bool on) { following_ = on; }
    bool closingForMaster() const { return closingForMaster_; }

    void dataSetReset(DataSet& master) override;
    void currentChanged(DataSet& master, int row) override;
    void dataSetDestroyed(DataSet& master) override;

private:
    QString variableName(int i) const;
    void follow(bool reopened);

    DataSet& detail_;
    DataSet* master_;
    QStringList masterFields_;
    QStringList detailFields_;
    // The master values the detail was opened with, or is being opened with on a worker: a move
    // back to the record of the last open while a read for another one is on its way reads again.
    QVariantList bound_;
    bool following_ = false;
    bool closingForMaster_ = false;
};

} // namespace dbaccess
