// The bind variables of one statement, declared, set and read by name.
#pragma once

#include "access/Variable.h"

#include <QStringList>

#include <vector>

namespace dbaccess {

class VariableList {
public:
    // Declaring a name again changes its kind and keeps nothing of the old value.
    Variable& declare(const QString& name, VariableType type, int size = 0);
    void remove(const QString& name);
    void clear() { variables_.clear(); }

    // Names match without regard to case, with or without the colon.
    Variable* find(const QString& name);
    const Variable* find(const QString& name) const;
    // As find(), but an undeclared name throws ORA-01036.
    Variable& get(const QString& name);
    const Variable& get(const QString& name) const;

    std::vector<Variable>& all() { return variables_; }
    const std::vector<Variable>& all() const { return variables_; }
    QStringList names() const;

    static QString normalizedName(const QString& name);

private:
    std::vector<Variable> variables_;
};

} // namespace dbaccess
