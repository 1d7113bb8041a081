// Master-detail: the detail's variables from the master's current record, and reopening on a move.
#include "access/MasterDetailLink.h"

#include "access/DataSet.h"
#include "access/FieldVariable.h"
#include "access/OracleError.h"

namespace dbaccess {

MasterDetailLink::MasterDetailLink(DataSet& detail, DataSet& master, QStringList masterFields, QStringList detailFields)
    : detail_(detail), master_(&master), masterFields_(std::move(masterFields)), detailFields_(std::move(detailFields)) {
    if (!detailFields_.isEmpty() && detailFields_.size() != masterFields_.size())
        throw OracleError(0, QStringLiteral("Detail fields do not match the master fields"));
    master_->addListener(this);
}

MasterDetailLink::~MasterDetailLink() {
    if (master_)
        master_->removeListener(this);
}

QString MasterDetailLink::variableName(int i) const {
    return detailFields_.isEmpty() ? masterFields_[i] : QStringLiteral("KV_MASTER_%1").arg(i + 1);
}

QVariantList MasterDetailLink::masterValues() const {
    QVariantList values;
    for (const QString& name : masterFields_) {
        const bool known = master_ && master_->isOpen() && master_->fieldIndex(name) >= 0;
        values << (known ? master_->field(name).value() : QVariant());
    }
    return values;
}

void MasterDetailLink::bind(VariableList& variables) const {
    const QVariantList values = masterValues();
    for (int i = 0; i < masterFields_.size(); ++i) {
        const QString name = variableName(i);
        if (!variables.find(name)) {
            const int index = master_ ? master_->fieldIndex(masterFields_[i]) : -1;
            const VariableType type = index >= 0 ? variableTypeFor(master_->fieldDefs()[index]) : VariableType::String;
            variables.declare(name, type == VariableType::Rowid ? VariableType::String : type);
        }
        variables.get(name).value = values[i];
    }
}

QString MasterDetailLink::condition() const {
    QStringList terms;
    for (int i = 0; i < detailFields_.size(); ++i)
        terms << detailFields_[i] + QStringLiteral(" = :") + variableName(i);
    return terms.join(QStringLiteral(" and "));
}

void MasterDetailLink::follow(bool reopened) {
    if (!following_)
        return;
    if (!master_ || !master_->isOpen()) {
        if (detail_.isOpen()) {
            closingForMaster_ = true;
            detail_.close();
            closingForMaster_ = false;
        }
        return;
    }
    const QVariantList values = masterValues();
    if (!reopened && detail_.isOpen() && values == bound_)
        return;
    bound_ = values;
    detail_.reopenForMaster();
}

void MasterDetailLink::dataSetReset(DataSet&) {
    follow(true);
}

void MasterDetailLink::currentChanged(DataSet&, int) {
    follow(false);
}

void MasterDetailLink::dataSetDestroyed(DataSet&) {
    master_ = nullptr;
}

} // namespace dbaccess
