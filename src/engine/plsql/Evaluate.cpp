// Evaluation of PL/SQL expressions with Oracle's NULL logic and conversions, and assignment
// to variables, record fields and binds.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/ValueArithmetic.h"

#include <cmath>

namespace engine::plsql {

namespace {

// Maps a three-valued result to a Value: true gives 1, false gives 0, unknown gives NULL. eval's
// default branch uses it so that a condition used as a value yields 1, 0 or NULL.
Value boolean(std::optional<bool> b) { return b ? Value::integer(*b ? 1 : 0) : Value(); }

// Matches s from position si against pattern p from position pi. An escape character makes the
// next pattern character literal, '_' matches any one character, and '%' matches any run. Example:
// s "abc" and p "a%c" match 'a', then '%' tries k=1 ("bc" against "c", which fails) and k=2 ("c"
// against "c", which succeeds).
bool likeMatch(const std::string& s, std::size_t si, const std::string& p, std::size_t pi, char escape) {
    while (pi < p.size()) {
        char c = p[pi];
        // An escape character in the last position of the pattern has nothing to escape, so it
        // falls through and is matched as an ordinary character.
        if (escape && c == escape && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1]) return false;
            ++si;
            pi += 2;
            continue;
        }
        if (c == '%') {
            while (pi < p.size() && p[pi] == '%') ++pi;
            // A run of '%' at the end of the pattern matches whatever is left of the string,
            // including nothing.
            if (pi == p.size()) return true;
            // k runs up to and including s.size() so that '%' can also stand for an empty tail
            // before the rest of the pattern.
            for (std::size_t k = si; k <= s.size(); ++k)
                if (likeMatch(s, k, p, pi, escape)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (c != '_' && c != s[si]) return false;
        ++si;
        ++pi;
    }
    // When the pattern is used up, it matches only if the whole string was consumed as well.
    return si == s.size();
}

enum class CompareMode { Number, Date, Text };

// Picks how two values compare, in this order. A declared DATE on either side compares as dates. A
// declared numeric or BOOLEAN type on either side compares as numbers. Two numeric runtime values
// also compare as numbers, as does one numeric value whose declared type is Unknown. Everything
// else compares as text. Example: an Unknown-typed 9 against the text '10' compares as numbers,
// because of the last numeric rule.
CompareMode modeOf(const PlType& a, const PlType& b, const Value& va, const Value& vb) {
    if (a.base == BaseType::Date || b.base == BaseType::Date) return CompareMode::Date;
    if (a.isNumeric() || b.isNumeric() || a.base == BaseType::Boolean || b.base == BaseType::Boolean) return CompareMode::Number;
    if (va.isNumeric() && vb.isNumeric()) return CompareMode::Number;
    if ((va.isNumeric() && a.base == BaseType::Unknown) || (vb.isNumeric() && b.base == BaseType::Unknown)) return CompareMode::Number;
    return CompareMode::Text;
}

} // namespace

// Follows `depth` parent links. If the chain is shorter than `depth`, it stops at the outermost
// frame instead of failing.
Frame& Interpreter::frameAt(Frame& frame, int depth) {
    Frame* f = &frame;
    for (int i = 0; i < depth && f->parent; ++i) f = f->parent;
    return *f;
}

// Package variables live in the package instance's own frame. Everything else is found in the
// frame `ref.depth` levels out. at() throws std::out_of_range for a slot past the frame's end.
Datum& Interpreter::slot(const Ref& ref, Frame& frame) {
    if (ref.kind == RefKind::PackageVariable) return env_.package(ref.name, *this).frame.slots.at(ref.slot);
    return frameAt(frame, ref.depth).slots.at(ref.slot);
}

// Both a missing bind set and a name that is not in it raise ORA-01008.
BindVariable& Interpreter::bind(const std::string& name) {
    BindVariable* b = binds_ ? binds_->find(name) : nullptr;
    if (!b) throw oraError(1008);
    return *b;
}

// Reports the innermost error being handled, which is the back of handling_. A user-defined
// exception still at code 1 gets the fixed text instead of its message.
Value Interpreter::sqlerrm() const {
    if (handling_.empty()) return Value::text("ORA-0000: normal, successful completion");
    const PlError& e = *handling_.back();
    if (e.user() && e.code() == 1) return Value::text("User-Defined Exception");
    return Value::text(e.message());
}

Value Interpreter::eval(const Expr& e, Frame& frame) {
    switch (e.kind) {
    case ExprKind::Literal: return e.value;
    case ExprKind::Bind: return bind(e.ref.name).value;
    case ExprKind::Name:
        switch (e.ref.kind) {
        case RefKind::Variable:
        case RefKind::PackageVariable: {
            Datum& d = slot(e.ref, frame);
            // A field index past the datum's fields reads as NULL rather than failing, for a
            // record whose fields were never sized.
            if (e.ref.field >= 0) return static_cast<std::size_t>(e.ref.field) < d.fields.size() ? d.fields[e.ref.field] : Value();
            return d.value;
        }
        // SQLCODE is 0 when no handler is running.
        case RefKind::Sqlcode: return Value::integer(handling_.empty() ? 0 : sqlcodeOf(*handling_.back()));
        case RefKind::Sqlerrm: return sqlerrm();
        case RefKind::BuiltinConstant: return e.value;
        // Other name kinds, such as a subprogram named without parentheses, are evaluated as
        // calls.
        default: return call(e, frame);
        }
    case ExprKind::Call: return call(e, frame);
    case ExprKind::Unary: {
        // The operand is converted to a number first, so unary '+' on the text '5' yields the
        // number 5, and '-' negates that number.
        Value v = valueToNumber(eval(*e.args[0], frame), e.args[0]->ref.type, conversion_);
        if (e.op == "+") return v;
        return builtins::negateNumber(v);
    }
    case ExprKind::Binary:
        if (e.op == "||") {
            std::string a = valueToText(eval(*e.args[0], frame), e.args[0]->ref.type, conversion_);
            std::string b = valueToText(eval(*e.args[1], frame), e.args[1]->ref.type, conversion_);
            return Value::text(a + b);
        }
        return arithmetic(e, frame);
    case ExprKind::Compare: return compare(e, frame);
    case ExprKind::Case: {
        std::size_t i = 0;
        Value operand;
        // The argument layout is an optional operand, then WHEN/THEN pairs, then an optional ELSE
        // last. Example: CASE x WHEN 1 THEN 'a' ELSE 'b' has args x, 1, 'a', 'b'. That gives end =
        // 3, so only the pair (1, 2) is tried before the ELSE.
        if (e.hasOperand) operand = eval(*e.args[i++], frame);
        std::size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i + 1 < end; i += 2) {
            bool hit = false;
            if (e.hasOperand) {
                Value w = eval(*e.args[i], frame);
                // A NULL operand or a NULL WHEN value never matches, so CASE NULL WHEN NULL falls
                // through to ELSE.
                if (!operand.isNull() && !w.isNull()) {
                    auto mode = modeOf(e.args[0]->ref.type, e.args[i]->ref.type, operand, w);
                    if (mode == CompareMode::Text) hit = valueToText(operand, e.args[0]->ref.type, conversion_) == valueToText(w, e.args[i]->ref.type, conversion_);
                    else hit = valueToNumber(operand, PlType(), conversion_).asReal() == valueToNumber(w, PlType(), conversion_).asReal();
                }
            } else {
                // In a searched CASE, an unknown condition counts as no match.
                hit = condition(*e.args[i], frame).value_or(false);
            }
            if (hit) return eval(*e.args[i + 1], frame);
        }
        // With no match and no ELSE, the expression yields NULL.
        return e.hasElse ? eval(*e.args.back(), frame) : Value();
    }
    case ExprKind::CursorAttribute: return cursorAttribute(e, frame);
    // The remaining kinds (AND, OR, NOT, LIKE, IS NULL and the like) are truth values. They are
    // computed by condition() and turned into 1, 0 or NULL.
    default: return boolean(condition(e, frame));
    }
}

std::optional<bool> Interpreter::condition(const Expr& e, Frame& frame) {
    switch (e.kind) {
    case ExprKind::And: {
        auto a = condition(*e.args[0], frame);
        // FALSE decides AND even when the other side is unknown. The right side is not evaluated
        // when the left side is already false.
        if (a == false) return false;
        auto b = condition(*e.args[1], frame);
        if (b == false) return false;
        // `a && b` checks that both optionals hold a value. Since neither is false at this point,
        // both are true.
        if (a && b) return true;
        return std::nullopt;
    }
    case ExprKind::Or: {
        auto a = condition(*e.args[0], frame);
        // TRUE decides OR even against unknown, and the right side is skipped when the left side
        // is true.
        if (a == true) return true;
        auto b = condition(*e.args[1], frame);
        if (b == true) return true;
        // Both sides are known and neither is true, so both are false.
        if (a && b) return false;
        return std::nullopt;
    }
    case ExprKind::Not: {
        auto a = condition(*e.args[0], frame);
        if (!a) return std::nullopt;
        return !*a;
    }
    case ExprKind::IsNull: {
        // a nested table or VARRAY is NULL while it has no collection at all (atomically null)
        const Expr& operand = *e.args[0];
        // A collection is NULL when the datum holds no collection object. An object-typed record
        // uses the atomic-null test. Every other operand is simply evaluated.
        bool isNull = operand.ref.type.base == BaseType::Collection ? !datumOf(operand, frame).collection
                      : operand.ref.type.record && !operand.ref.type.record->objectType.empty()
                          ? isAtomicallyNull(datumOf(operand, frame))
                          : eval(operand, frame).isNull();
        return e.negated ? !isNull : isNull;
    }
    case ExprKind::Like: {
        Value v = eval(*e.args[0], frame);
        Value p = eval(*e.args[1], frame);
        if (v.isNull() || p.isNull()) return std::nullopt;
        char escape = 0;
        if (e.args.size() > 2) {
            Value x = eval(*e.args[2], frame);
            if (x.isNull()) return std::nullopt;
            // Only the first character of the escape text is used. An empty escape yields '\0',
            // which likeMatch treats as having no escape.
            escape = valueToText(x, e.args[2]->ref.type, conversion_)[0];
        }
        bool m = likeMatch(valueToText(v, e.args[0]->ref.type, conversion_), 0,
                           valueToText(p, e.args[1]->ref.type, conversion_), 0, escape);
        return e.negated ? !m : m;
    }
    case ExprKind::Between: {
        // BETWEEN is rebuilt as two comparisons that share the original operands. Example: 5
        // BETWEEN NULL AND 3 gives NULL for the left test and 0 for the right, so the result is
        // FALSE.
        Expr ge = e;
        ge.kind = ExprKind::Compare;
        ge.op = ">=";
        ge.args = {e.args[0], e.args[1]};
        Expr le = e;
        le.kind = ExprKind::Compare;
        le.op = "<=";
        le.args = {e.args[0], e.args[2]};
        Value a = compare(ge, frame);
        Value b = compare(le, frame);
        std::optional<bool> r;
        // A false side decides FALSE even when the other side is NULL. Only two non-null, true
        // sides give TRUE. NOT BETWEEN negates only a known result, so unknown stays unknown.
        if ((!a.isNull() && !a.asInteger()) || (!b.isNull() && !b.asInteger())) r = false;
        else if (!a.isNull() && !b.isNull()) r = true;
        if (r && e.negated) return !*r;
        return r;
    }
    case ExprKind::InList: {
        bool sawNull = false;
        // Each list element is compared with args[0] for equality, and the first match decides at
        // once.
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            Expr eq = e;
            eq.kind = ExprKind::Compare;
            eq.op = "=";
            eq.args = {e.args[0], e.args[i]};
            Value r = compare(eq, frame);
            if (r.isNull()) sawNull = true;
            else if (r.asInteger()) return !e.negated;
        }
        // With no match but a NULL comparison seen, the result is unknown. So 1 NOT IN (2, NULL)
        // is never TRUE.
        if (sawNull) return std::nullopt;
        return e.negated;
    }
    case ExprKind::Compare: {
        Value v = compare(e, frame);
        if (v.isNull()) return std::nullopt;
        return v.asInteger() != 0;
    }
    default: {
        Value v = eval(e, frame);
        if (v.isNull()) return std::nullopt;
        // Any non-zero integer value counts as TRUE.
        return v.asInteger() != 0;
    }
    }
}

Value Interpreter::compare(const Expr& e, Frame& frame) {
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    Value a = eval(l, frame);
    Value b = eval(r, frame);
    // A NULL on either side makes the comparison NULL, which condition() reads as unknown.
    if (a.isNull() || b.isNull()) return Value();
    int c = 0;
    CompareMode mode = modeOf(l.ref.type, r.ref.type, a, b);
    switch (mode) {
    case CompareMode::Number:
    case CompareMode::Date: {
        bool date = mode == CompareMode::Date;
        Value x = date ? valueToDate(a, l.ref.type, conversion_) : valueToNumber(a, l.ref.type, conversion_);
        Value y = date ? valueToDate(b, r.ref.type, conversion_) : valueToNumber(b, r.ref.type, conversion_);
        // Two integer values compare as integers, which avoids rounding large values through
        // asReal. Any other pair compares as reals.
        if (x.isInteger() && y.isInteger()) c = x.asInteger() < y.asInteger() ? -1 : x.asInteger() > y.asInteger() ? 1 : 0;
        else c = x.asReal() < y.asReal() ? -1 : x.asReal() > y.asReal() ? 1 : 0;
        break;
    }
    case CompareMode::Text: {
        std::string x = valueToText(a, l.ref.type, conversion_);
        std::string y = valueToText(b, r.ref.type, conversion_);
        // CHAR comparisons ignore trailing blanks.
        if (l.ref.type.base == BaseType::Char || r.ref.type.base == BaseType::Char) {
            while (!x.empty() && x.back() == ' ') x.pop_back();
            while (!y.empty() && y.back() == ' ') y.pop_back();
        }
        // std::string::compare orders the text byte by byte, after the trailing blanks were
        // stripped when CHAR was involved.
        c = x.compare(y);
        break;
    }
    }
    const std::string& op = e.op;
    // Any operator other than =, <>, <, <= and > is treated as >=.
    bool result = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
    return Value::integer(result ? 1 : 0);
}

Value Interpreter::arithmetic(const Expr& e, Frame& frame) {
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    Value a = eval(l, frame);
    Value b = eval(r, frame);
    if (a.isNull() || b.isNull()) return Value();
    const std::string& op = e.op;
    // Whether a side is a date is decided only by its declared type, not by its runtime value.
    bool dateL = l.ref.type.base == BaseType::Date;
    bool dateR = r.ref.type.base == BaseType::Date;
    if (dateL || dateR) {
        // DATE - DATE gives the days between the two dates. DATE + n and DATE - n add n days or
        // its negation. n + DATE adds n days. Every other mix with a date, such as DATE * 2, n -
        // DATE or DATE + DATE, raises ORA-00932.
        if (dateL && dateR && op == "-")
            return builtins::daysBetween(valueToDate(a, l.ref.type, conversion_), valueToDate(b, r.ref.type, conversion_));
        if (dateL && (op == "+" || op == "-")) {
            Value days = valueToNumber(b, r.ref.type, conversion_);
            return builtins::addDays(valueToDate(a, l.ref.type, conversion_), op == "+" ? days : builtins::negateNumber(days));
        }
        if (dateR && op == "+") return builtins::addDays(valueToDate(b, r.ref.type, conversion_), valueToNumber(a, l.ref.type, conversion_));
        throw oraError(932, "inconsistent datatypes: expected NUMBER got DATE");
    }
    Value x = valueToNumber(a, l.ref.type, conversion_);
    Value y = valueToNumber(b, r.ref.type, conversion_);
    if (op == "+") return builtins::addNumbers(x, y);
    if (op == "-") return builtins::subtractNumbers(x, y);
    if (op == "*") return builtins::multiplyNumbers(x, y);
    if (op == "/") return builtins::divideNumbers(x, y);
    if (op == "MOD") return builtins::moduloNumbers(x, y);
    // Any operator not named above is treated as '**'.
    return builtins::powerNumbers(x, y);   // **
}

void Interpreter::assign(const Expr& target, const Value& value, const PlType& from, Frame& frame) {
    // A collection value here arrives packed from SQL and is unpacked into the collection before
    // it is stored.
    if (target.ref.type.base == BaseType::Collection && target.ref.type.collection) {
        // a collection SQL gave back (SELECT ... INTO, a function's result in SQL)
        assignDatum(target, collectionFromSql(value, *target.ref.type.collection), target.ref.type, frame);
        return;
    }
    if (target.kind == ExprKind::Bind) {
        BindVariable& b = bind(target.ref.name);
        switch (b.type) {
        case OraType::Varchar2:
        case OraType::Char:
        case OraType::Long:
        case OraType::Clob:
        case OraType::Rowid: {
            std::string text = valueToText(value, from, conversion_);
            // Text bound to a character bind must fit its maxSize, and a maxSize of 0 or less
            // means no limit. Example: 'abcdef' into a bind of size 5 raises VALUE_ERROR.
            if (b.maxSize > 0 && static_cast<int>(text.size()) > b.maxSize) valueError(": character string buffer too small");
            b.value = Value::text(text);
            break;
        }
        case OraType::Number: b.value = valueToNumber(value, from, conversion_); break;
        case OraType::Date: b.value = valueToDate(value, from, conversion_); break;
        default: b.value = value;
        }
        return;
    }
    const bool element = target.ref.kind == RefKind::CollectionElement;
    Datum& d = element ? elementForWrite(target, frame) : slot(target.ref, frame);
    // For a collection element, the footprint before the write is kept so that only the change in
    // size is charged afterwards.
    const std::int64_t before = element ? footprint(d) : 0;
    if (target.ref.field >= 0) {
        // Fields are grown on demand, so writing field 3 of a datum with no fields first gives it
        // 4 NULL fields.
        if (d.fields.size() <= static_cast<std::size_t>(target.ref.field)) d.fields.resize(target.ref.field + 1);
        d.fields[target.ref.field] = convertForAssignment(value, from, target.ref.type, conversion_);
    } else {
        d.value = convertForAssignment(value, from, target.ref.type, conversion_);
        // NULL makes an object atomically NULL again
        if (value.isNull() && target.ref.type.record && !target.ref.type.record->objectType.empty())
            d.fields.assign(d.fields.size(), Value());
    }
    // A longer value in an element takes more of the session's memory.
    if (element) {
        // The charge is the new footprint minus the old one, so it is negative when the value got
        // shorter.
        if (auto& holder = collectionOf(target, frame); holder.collection) holder.collection->charge(footprint(d) - before);
    }
}

Datum Interpreter::datumOf(const Expr& e, Frame& frame) {
    // A whole variable is returned as a copy of its slot datum.
    if (e.kind == ExprKind::Name && (e.ref.kind == RefKind::Variable || e.ref.kind == RefKind::PackageVariable) &&
        e.ref.field < 0)
        return slot(e.ref, frame);
    // A call whose result is whole leaves that result in resultDatum_, which is moved out here so
    // the next call can replace it.
    if (e.ref.type.isWhole() &&
        (e.ref.kind == RefKind::LocalCall || e.ref.kind == RefKind::StoredCall || e.ref.kind == RefKind::Standard)) {
        eval(e, frame);
        return std::move(resultDatum_);
    }
    if (e.ref.kind == RefKind::CollectionConstructor) return construct(e, frame);
    if (e.ref.kind == RefKind::CollectionElement && e.ref.field < 0) return element(e, frame);
    // Anything else becomes a datum that carries just its scalar value.
    Datum d;
    d.value = eval(e, frame);
    return d;
}

void Interpreter::assignDatum(const Expr& target, const Datum& value, const PlType& type, Frame& frame) {
    if (target.kind == ExprKind::Bind) {
        BindVariable& b = bind(target.ref.name);
        if (type.base == BaseType::RefCursor) {
            // A REF CURSOR bind gets a new RowsCursor over the datum's cursor. A datum with no
            // cursor clears the bind instead.
            if (value.cursor) b.cursor = std::make_shared<RowsCursor>(value.cursor);
            else b.cursor.reset();
            return;
        }
        assign(target, value.value, type, frame);
        return;
    }
    if (type.base == BaseType::Collection) {
        if (target.ref.kind == RefKind::CollectionElement) elementForWrite(target, frame).collection = value.collection;
        else slot(target.ref, frame).collection = value.collection;
        return;
    }
    if (type.base == BaseType::Record) {
        Datum& d = target.ref.kind == RefKind::CollectionElement ? elementForWrite(target, frame) : slot(target.ref, frame);
        // A record that was never assigned gets its declared number of fields first, so the index
        // loop below has room.
        if (d.fields.empty() && target.ref.type.record) d.fields.resize(target.ref.type.record->fields.size());
        const auto& to = target.ref.type;
        // An object of a subtype keeps its own attributes (after its supertype's) and its type.
        const bool object = to.record && !to.record->objectType.empty();
        // The field counts must match, except that an object of a subtype may bring more fields
        // than the declared type has. Any other mismatch raises ORA-06504.
        if (!to.record || (to.record->fields.size() != value.fields.size() &&
                           !(object && value.fields.size() > to.record->fields.size())))
            throw oraError(6504, "PL/SQL: Return types of Result Set variables or query do not match");
        if (object) {
            d.fields.resize(value.fields.size());
            d.value = value.value;
        }
        // Declared fields are converted from the source field type, or from an unknown type when
        // the source type has no field there. A subtype's extra fields are copied as they are.
        for (std::size_t i = 0; i < value.fields.size(); ++i)
            d.fields.at(i) = i >= to.record->fields.size()
                                 ? value.fields[i]
                                 : convertForAssignment(value.fields[i],
                                                        type.record && i < type.record->fields.size() ? type.record->fields[i].type : PlType(),
                                                        to.record->fields[i].type, conversion_);
        return;
    }
    if (type.base == BaseType::RefCursor) {
        slot(target.ref, frame).cursor = value.cursor;
        return;
    }
    assign(target, value.value, type, frame);
}

} // namespace engine::plsql
