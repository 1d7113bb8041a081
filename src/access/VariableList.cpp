// Bind variables by name.
#include "access/VariableList.h"

#include "access/OracleError.h"

#include <algorithm>

namespace dbaccess {

namespace {
// Oracle's answer when a bind name is unknown, so callers see the same error as from the server.
[[noreturn]] void throwUnknown(const QString& name) {
    throw OracleError::fromCode(1036, QStringLiteral("illegal variable name/number (%1)").arg(name));
}
} // namespace

QString VariableList::normalizedName(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return n.toUpper();
}

Variable& VariableList::declare(const QString& name, VariableType type, int size) {
    const QString n = normalizedName(name);
    Variable* v = find(n);
    if (!v) {
        variables_.push_back(Variable{});
        v = &variables_.back();
        v->name = n;
    }
    v->type = type;
    v->size = size;
    v->value = QVariant();
    v->cursor.reset();
    return *v;
}

void VariableList::remove(const QString& name) {
    const QString n = normalizedName(name);
    variables_.erase(std::remove_if(variables_.begin(), variables_.end(),
                                    [&](const Variable& v) { return v.name == n; }),
                     variables_.end());
}

Variable* VariableList::find(const QString& name) {
    const QString n = normalizedName(name);
    for (Variable& v : variables_)
        if (v.name == n)
            return &v;
    return nullptr;
}

const Variable* VariableList::find(const QString& name) const {
    return const_cast<VariableList*>(this)->find(name);
}

Variable& VariableList::get(const QString& name) {
    if (Variable* v = find(name))
        return *v;
    throwUnknown(name);
}

const Variable& VariableList::get(const QString& name) const {
    if (const Variable* v = find(name))
        return *v;
    throwUnknown(name);
}

QStringList VariableList::names() const {
    QStringList result;
    for (const Variable& v : variables_)
        result << v.name;
    return result;
}

} // namespace dbaccess
