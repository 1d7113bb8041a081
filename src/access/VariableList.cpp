// Bind variables by name.
#include "access/VariableList.h"

#include "access/OracleError.h"

#include <algorithm>
#include <optional>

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

namespace {
// Whether `stored` (upper-cased) is `given` upper-cased, for a plain ASCII name; nullopt when
// `given` holds anything else, which only the full normalisation answers. A window sets its
// variables on every execution: this spares an upper-cased copy of the name each time.
std::optional<bool> sameAsciiName(const QString& stored, QStringView given) {
    if (stored.size() != given.size()) {
        for (QChar c : given)
            if (c.unicode() >= 0x80) return std::nullopt;
        return false;
    }
    bool same = true;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const char16_t c = given[i].unicode();
        if (c >= 0x80) return std::nullopt;
        const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        same = same && stored[i].unicode() == upper;
    }
    return same;
}
} // namespace

Variable* VariableList::find(const QString& name) {
    QStringView given = QStringView(name).trimmed();
    if (given.startsWith(u':'))
        given = given.mid(1);
    bool ascii = true;
    for (Variable& v : variables_) {
        const std::optional<bool> same = sameAsciiName(v.name, given);
        if (!same) {
            ascii = false;
            break;
        }
        if (*same)
            return &v;
    }
    if (ascii)
        return nullptr;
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
