// Writes the PL/SQL block that copies one table into another inside the database, reporting its
// progress and insert/delete errors through the pipe "REFRESH" or, without the pipe, through f_error.
#pragma once

#include "maintenance/RefreshInputs.h"

namespace maintenance {

class RefreshBlockGenerator {
public:
    explicit RefreshBlockGenerator(const RefreshInputs& inputs) : in_(inputs) {}

    // The messages that stop the block from being written, in the order the user sees them; empty
    // when the block can be written.
    QStringList problems() const;

    // The block's lines; an entry may span several lines (CR LF inside).
    QStringList block(bool usePipe) const;

    // The pieces, each as the block uses it.
    QString keyParams() const;
    QString keyCondition() const;
    QString sourceKeyList() const { return keyList(QStringLiteral("rS.")); }
    QString destKeyList() const { return keyList(QStringLiteral("rD.")); }
    QString sourceKeyText() const { return keyText(QStringLiteral("rS.")); }
    QString destKeyText() const { return keyText(QStringLiteral("rD.")); }
    QString insertColumns() const;
    QString insertValues() const;
    QString updateSet() const;
    QString updateCondition() const;
    QString insertPart() const;

private:
    struct Key {
        QString name, type, param;
    };
    QList<Key> keys() const;
    QString keyList(const QString& record) const;
    QString keyText(const QString& record) const;
    bool anyTicked() const;
    bool tested(const RefreshInputs::Column& column) const;
    bool isSequenceColumn(const QString& name) const;

    const RefreshInputs& in_;
};

} // namespace maintenance
