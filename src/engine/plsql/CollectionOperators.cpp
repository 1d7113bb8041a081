// The operators of nested tables and VARRAYs as Oracle defines them: elements are equal when
// all their values are (NULL equals nothing), MULTISET ... keeps duplicates unless DISTINCT,
// and a NULL collection gives NULL.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"

#include <algorithm>

namespace engine::plsql {

namespace {

// Two NULLs are unequal as well, so a NULL element never matches anything. Any two numerics are
// compared as reals, so an integer 1 matches a real 1.0. All other values use Value's own ==.
bool sameValue(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return false;
    if (a.isNumeric() && b.isNumeric()) return a.asReal() == b.asReal();
    return a == b;
}

// Scalar elements have no fields and compare their values. Record or object elements must have the
// same number of fields, and every field must match, so one NULL field makes two elements unequal.
bool sameElement(const Datum& a, const Datum& b) {
    if (a.fields.empty() && b.fields.empty()) return sameValue(a.value, b.value);
    if (a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (!sameValue(a.fields[i], b.fields[i])) return false;
    return true;
}

// Gives the elements in byNumber's key order, or an empty vector for a NULL collection; callers
// test `collection` themselves to return NULL.
std::vector<Datum> elementsOf(const Datum& d) {
    std::vector<Datum> out;
    if (!d.collection) return out;
    for (const auto& [index, element] : d.collection->byNumber) out.push_back(element);
    return out;
}

// Keeps the first of each run of equal elements, in order. NULL elements never match, so {NULL,
// NULL} keeps both.
std::vector<Datum> distinct(const std::vector<Datum>& elements) {
    std::vector<Datum> out;
    for (const auto& e : elements)
        if (std::none_of(out.begin(), out.end(), [&](const Datum& o) { return sameElement(o, e); })) out.push_back(e);
    return out;
}

// Takes one element equal to `e` out of `pool`; false when none is there.
bool takeOne(std::vector<Datum>& pool, const Datum& e) {
    auto it = std::find_if(pool.begin(), pool.end(), [&](const Datum& o) { return sameElement(o, e); });
    if (it == pool.end()) return false;
    pool.erase(it);
    return true;
}

} // namespace

// Predicates return their BOOLEAN as integer 1 or 0, or NULL as an empty Value. SET and the
// MULTISET operators return an empty Value and leave their collection in resultDatum_.
Value Interpreter::collectionOperator(const Expr& e, Frame& frame) {
    const std::string& name = e.ref.member;
    auto booleanOf = [](bool b) { return Value::integer(b ? 1 : 0); };
    if (name == "MEMBER OF") {
        Datum item = datumOf(*e.boundArgs[0], frame);
        Datum c = datumOf(*e.boundArgs[1], frame);
        // A NULL collection, or a scalar NULL item, gives NULL.
        if (!c.collection || (item.fields.empty() && item.value.isNull())) return Value();
        auto all = elementsOf(c);
        return booleanOf(std::any_of(all.begin(), all.end(), [&](const Datum& o) { return sameElement(o, item); }));
    }
    Datum c = datumOf(*e.boundArgs[0], frame);
    if (name == "CARDINALITY") return c.collection ? Value::integer(static_cast<std::int64_t>(c.collection->count())) : Value();
    if (name == "IS EMPTY") return c.collection ? booleanOf(c.collection->count() == 0) : Value();
    auto left = elementsOf(c);
    // Compares the element count with and without duplicates: {1,2,1} has 3 against 2, so it is
    // not a set.
    if (name == "IS A SET") return c.collection ? booleanOf(distinct(left).size() == left.size()) : Value();
    if (name == "SUBMULTISET") {
        Datum d = datumOf(*e.boundArgs[1], frame);
        if (!c.collection || !d.collection) return Value();
        auto pool = elementsOf(d);
        for (const auto& x : left)
            if (!takeOne(pool, x)) return booleanOf(false);
        return booleanOf(true);
    }
    std::vector<Datum> result;
    if (name == "SET") {
        if (!c.collection) return Value();
        result = distinct(left);
    } else {
        Datum d = datumOf(*e.boundArgs[1], frame);
        if (!c.collection || !d.collection) {
            // Cleared so that a NULL result carries no collection left over from an earlier call.
            resultDatum_ = Datum();
            return Value();
        }
        auto right = elementsOf(d);
        // For example, "MULTISET UNION DISTINCT" ends in " DISTINCT" and takes the DISTINCT path.
        const bool unique = name.size() > 9 && name.compare(name.size() - 9, 9, " DISTINCT") == 0;
        // ALL counts each element as often as it occurs; DISTINCT asks only whether it occurs
        auto occurs = [&](const Datum& x) {
            return std::any_of(right.begin(), right.end(), [&](const Datum& o) { return sameElement(o, x); });
        };
        if (name.rfind("MULTISET UNION", 0) == 0) {
            result = left;
            result.insert(result.end(), right.begin(), right.end());
            if (unique) result = distinct(result);
        } else if (name.rfind("MULTISET INTERSECT", 0) == 0) {
            // With ALL, each match takes one element out of `right`: {1,1,2} INTERSECT {1,3} gives
            // {1}.
            for (const auto& x : unique ? distinct(left) : left)
                if (unique ? occurs(x) : takeOne(right, x)) result.push_back(x);
        } else {
            // EXCEPT keeps the left elements that find no match: with ALL, {1,1,2} EXCEPT {1}
            // gives {1,2}; with DISTINCT, it gives {2}.
            for (const auto& x : unique ? distinct(left) : left)
                if (unique ? !occurs(x) : !takeOne(right, x)) result.push_back(x);
        }
    }
    Datum out;
    // The new collection is numbered 1, 2, 3 and so on, in the result's order, and each element's
    // footprint is charged to the session's memory account.
    Collection& collection = writable(out);
    collection.account = env_.memoryAccount();
    std::int64_t i = 0;
    for (auto& x : result) {
        collection.charge(footprint(x));
        collection.byNumber[++i] = std::move(x);
    }
    resultDatum_ = out;
    return Value();
}

} // namespace engine::plsql
