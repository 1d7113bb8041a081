// Collections at run time: elements by index, the methods, constructors, and the rows BULK
// COLLECT puts into them, with Oracle's errors for an uninitialized collection (ORA-06531), an
// index past the end (ORA-06533) or outside the limit (ORA-06532), and a missing element
// (NO_DATA_FOUND).
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"
#include "engine/builtins/CollectionValue.h"

#include <cmath>

namespace engine::plsql {

namespace {

// An index made ready for lookup: `text` picks which map is searched, `string` for byText and
// `number` for byNumber, and only the chosen member is filled.
struct Key {
    bool text = false;
    std::int64_t number = 0;
    std::string string;
};

// Raised only for a nested table or VARRAY that has no collection. An associative array without
// one is read as empty instead, or fails with NO_DATA_FOUND.
[[noreturn]] void uninitialized() { throw PlError(6531, "ORA-06531: Reference to uninitialized collection"); }

// A record element starts with one NULL Value per field, so later assignments by field position
// find their slot. Any other element starts as a default Datum.
Datum emptyElement(const PlType& element) {
    Datum d;
    if (element.record) d.fields.assign(element.record->fields.size(), Value());
    return d;
}

} // namespace

// Returns the variable's own slot, so callers that write through it change the variable itself.
Datum& Interpreter::collectionOf(const Expr& e, Frame& frame) { return slot(e.ref, frame); }

// A NULL SQL value gives a Datum with no collection, an uninitialized one. A VARRAY with more rows
// than its limit is refused before anything is built. Elements are numbered from 1 in row order.
// Row values past the record's fields are dropped, and missing ones stay NULL.
Datum Interpreter::collectionFromSql(const Value& value, const CollectionType& type) {
    Datum d;
    if (value.isNull()) return d;
    auto rows = builtins::decodeCollection(value);
    if (type.varray && static_cast<std::int64_t>(rows.size()) > type.limit)
        throw PlError(6532, "ORA-06532: Subscript outside of limit");
    Collection& c = writable(d);
    // The account is set before the first charge, so every element's footprint counts against the
    // session's memory.
    c.account = env_.memoryAccount();
    std::int64_t i = 0;
    for (auto& row : rows) {
        Datum item = emptyElement(type.element);
        if (type.element.record) {
            const auto& fields = type.element.record->fields;
            for (std::size_t f = 0; f < fields.size() && f < row.size(); ++f)
                item.fields[f] = convertForAssignment(row[f], PlType(), fields[f].type, conversion_);
        } else if (!row.empty()) {
            item.value = convertForAssignment(row[0], PlType(), type.element, conversion_);
        }
        // Charged before insertion, so an element whose charge throws never enters the map.
        c.charge(footprint(item));
        c.byNumber[++i] = std::move(item);
    }
    return d;
}

// Appends to the innermost pipe, `pipes_.back()`, one past its highest index. An empty pipe gets
// index 1, and indexes 1..3 give 4. A whole element type takes the datum as it is, and any other
// is converted from the expression's type.
void Interpreter::pipeRow(const Stmt& stmt, Frame& frame) {
    const PlType& element = stmt.loopType;
    Datum item = emptyElement(element);
    if (element.isWhole()) item = datumOf(*stmt.value, frame);
    else item.value = convertForAssignment(eval(*stmt.value, frame), stmt.value->ref.type, element, conversion_);
    Collection& c = writable(pipes_.back());
    c.charge(footprint(item));
    const std::int64_t next = c.byNumber.empty() ? 1 : c.byNumber.rbegin()->first + 1;
    c.byNumber[next] = std::move(item);
}

// A record type means an object type's constructor. Any other type builds a collection whose
// arguments become elements 1..n.
Datum Interpreter::construct(const Expr& e, Frame& frame) {
    Datum d;
    if (const auto& record = e.ref.type.record) {
        // an object type's constructor: one argument per attribute
        for (std::size_t i = 0; i < e.boundArgs.size() && i < record->fields.size(); ++i)
            d.fields.push_back(convertForAssignment(eval(*e.boundArgs[i], frame), e.boundArgs[i]->ref.type,
                                                    record->fields[i].type, conversion_));
        // an object knows its own type (where its supertype is expected), and so is not NULL
        if (!record->objectType.empty()) d.value = Value::text(record->objectType);
        return d;
    }
    // Even with no arguments the result holds a collection, so it is initialized and empty rather
    // than NULL.
    auto& c = writable(d);
    c.account = env_.memoryAccount();
    const PlType& element = e.ref.type.collection->element;
    std::int64_t i = 0;
    for (const auto& a : e.boundArgs) {
        Datum item = emptyElement(element);
        if (element.isWhole()) item = datumOf(*a, frame);
        else item.value = convertForAssignment(eval(*a, frame), a->ref.type, element, conversion_);
        c.charge(footprint(item));
        c.byNumber[++i] = std::move(item);
    }
    return d;
}

namespace {

// A NULL index fails with ORA-06502. Text-indexed types compare keys as text. Other types round to
// the nearest whole number, with halves away from zero: 2.5 gives 3 and -1.5 gives -2.
Key keyOf(const Value& index, const CollectionType& type, const ConversionContext& conversion) {
    if (index.isNull()) throw PlError(6502, "ORA-06502: PL/SQL: numeric or value error: NULL index table key value");
    Key key;
    if (type.indexedByText) {
        key.text = true;
        key.string = valueToText(index, PlType(), conversion);
        return key;
    }
    key.number = static_cast<std::int64_t>(std::llround(valueToNumber(index, PlType(), conversion).asReal()));
    return key;
}

} // namespace

// The index is evaluated before the collection is looked at, so a NULL index fails first. For a
// nested table or VARRAY holding 1, 2 and 4, index 5 or 0 raises ORA-06533, while index 3,
// deleted, raises NO_DATA_FOUND.
Datum Interpreter::element(const Expr& e, Frame& frame) {
    const CollectionType& type = *e.ref.collection;
    Key key = keyOf(eval(*e.boundArgs[0], frame), type, conversion_);
    const Datum& holder = collectionOf(e, frame);
    if (!holder.collection) {
        if (!type.associative) uninitialized();
        throw PlError(1403, "ORA-01403: no data found");
    }
    const Collection& c = *holder.collection;
    if (!type.associative && (key.number < 1 || key.number > static_cast<std::int64_t>(c.byNumber.empty() ? 0 : c.byNumber.rbegin()->first)))
        throw PlError(6533, "ORA-06533: Subscript beyond count");
    const Datum* found = nullptr;
    if (key.text) {
        auto it = c.byText.find(key.string);
        if (it != c.byText.end()) found = &it->second;
    } else {
        auto it = c.byNumber.find(key.number);
        if (it != c.byNumber.end()) found = &it->second;
    }
    if (!found) throw PlError(1403, "ORA-01403: no data found");
    // A field reference takes one field of a record element, and a field number past its fields
    // reads as NULL.
    if (e.ref.field >= 0) {
        Datum d;
        d.value = static_cast<std::size_t>(e.ref.field) < found->fields.size() ? found->fields[e.ref.field] : Value();
        return d;
    }
    return *found;
}

// Gives the element an assignment writes into. An associative array creates a missing key with an
// empty element. A nested table or VARRAY only gives existing indexes: a VARRAY index outside
// 1..limit raises ORA-06532, and any other missing index raises ORA-06533.
Datum& Interpreter::elementForWrite(const Expr& e, Frame& frame) {
    const CollectionType& type = *e.ref.collection;
    Key key = keyOf(eval(*e.boundArgs[0], frame), type, conversion_);
    Datum& holder = collectionOf(e, frame);
    if (!holder.collection && !type.associative) uninitialized();
    Collection& c = writable(holder);
    // A collection that reaches here without an account gets the session's before anything is
    // charged.
    if (!c.account) c.account = env_.memoryAccount();
    if (key.text) {
        auto [it, added] = c.byText.try_emplace(key.string, emptyElement(type.element));
        // If the charge fails, the undo erases the entry just made, so no uncharged element stays
        // behind.
        if (added) chargeAdded(c, it->second, [&] { c.byText.erase(it); });
        return it->second;
    }
    if (!type.associative) {
        // a nested table or VARRAY grows only by EXTEND
        auto it = c.byNumber.find(key.number);
        if (it == c.byNumber.end()) {
            if (type.varray && (key.number < 1 || key.number > type.limit)) throw PlError(6532, "ORA-06532: Subscript outside of limit");
            throw PlError(6533, "ORA-06533: Subscript beyond count");
        }
        return it->second;
    }
    auto [it, added] = c.byNumber.try_emplace(key.number, emptyElement(type.element));
    if (added) chargeAdded(c, it->second, [&] { c.byNumber.erase(it); });
    return it->second;
}

// A new element is charged, or taken out again when the session's memory is spent.
template <typename Undo>
void Interpreter::chargeAdded(Collection& c, const Datum& added, Undo undo) {
    try {
        // Each new key costs the element's footprint plus the size of a std::string, whether the
        // map is keyed by text or number.
        c.charge(footprint(added) + static_cast<std::int64_t>(sizeof(std::string)));
    } catch (...) {
        // The entry is removed before the error is rethrown unchanged.
        undo();
        throw;
    }
}

// Methods are chosen by name. An uninitialized nested table or VARRAY fails for every method
// except EXISTS and LIMIT. Those two, and associative arrays, read a missing collection as the
// empty one. DELETE, EXTEND and TRIM change the collection and return NULL.
Value Interpreter::collectionMethod(const Expr& e, Frame& frame) {
    const CollectionType& type = *e.ref.collection;
    const std::string& m = e.ref.member;
    Datum& holder = collectionOf(e, frame);
    if (!holder.collection && !type.associative && m != "EXISTS" && m != "LIMIT") uninitialized();
    auto arg = [&](std::size_t i) { return eval(*e.boundArgs.at(i), frame); };
    // Argument `i` as a rounded whole number, or `fallback` when it is absent or NULL.
    auto number = [&](std::size_t i, std::int64_t fallback) {
        if (i >= e.boundArgs.size()) return fallback;
        Value v = valueToNumber(arg(i), PlType(), conversion_);
        return v.isNull() ? fallback : static_cast<std::int64_t>(std::llround(v.asReal()));
    };
    const Collection empty;
    const Collection& c = holder.collection ? *holder.collection : empty;
    auto keyValue = [&](bool text, std::int64_t n, const std::string& s) { return text ? Value::text(s) : Value::integer(n); };
    if (m == "COUNT") return Value::integer(static_cast<std::int64_t>(c.count()));
    if (m == "LIMIT") return type.varray ? Value::integer(type.limit) : Value();
    if (m == "FIRST" || m == "LAST") {
        if (type.indexedByText) {
            if (c.byText.empty()) return Value();
            return Value::text(m == "FIRST" ? c.byText.begin()->first : c.byText.rbegin()->first);
        }
        if (c.byNumber.empty()) return Value();
        return Value::integer(m == "FIRST" ? c.byNumber.begin()->first : c.byNumber.rbegin()->first);
    }
    if (m == "NEXT" || m == "PRIOR" || m == "EXISTS") {
        Value index = arg(0);
        // A NULL index makes EXISTS false and NEXT or PRIOR NULL.
        if (index.isNull()) return m == "EXISTS" ? Value::integer(0) : Value();
        Key key = keyOf(index, type, conversion_);
        if (m == "EXISTS") return Value::integer(key.text ? c.byText.count(key.string) : c.byNumber.count(key.number));
        if (key.text) {
            // The index need not exist. NEXT takes the first key above it, and PRIOR the last key
            // below it. With keys 1, 3 and 7, NEXT(3) is 7, PRIOR(3) is 1, and PRIOR(1) is NULL.
            auto it = m == "NEXT" ? c.byText.upper_bound(key.string) : c.byText.lower_bound(key.string);
            if (m == "NEXT") return it == c.byText.end() ? Value() : keyValue(true, 0, it->first);
            return it == c.byText.begin() ? Value() : keyValue(true, 0, std::prev(it)->first);
        }
        auto it = m == "NEXT" ? c.byNumber.upper_bound(key.number) : c.byNumber.lower_bound(key.number);
        if (m == "NEXT") return it == c.byNumber.end() ? Value() : keyValue(false, it->first, {});
        return it == c.byNumber.begin() ? Value() : keyValue(false, std::prev(it)->first, {});
    }
    Collection& w = writable(holder);
    if (!w.account) w.account = env_.memoryAccount();
    // DELETE and TRIM give back their share of what the elements took.
    const std::size_t countBefore = w.count();
    // Releases the removed elements' share of what was charged, as charged × removed ÷ count
    // before, with integer division. With 900 charged over 3 elements, deleting one releases 300.
    auto giveBackRemoved = [&] {
        if (countBefore > 0 && w.count() < countBefore)
            w.charge(-w.charged * static_cast<std::int64_t>(countBefore - w.count()) / static_cast<std::int64_t>(countBefore));
    };
    if (m == "DELETE") {
        // DELETE with no arguments empties both maps.
        if (e.boundArgs.empty()) {
            w.byNumber.clear();
            w.byText.clear();
        } else if (type.indexedByText) {
            std::string from = valueToText(arg(0), PlType(), conversion_);
            std::string to = e.boundArgs.size() > 1 ? valueToText(arg(1), PlType(), conversion_) : from;
            // Deletes keys from `from` to `to` inclusive; one argument deletes just that key.
            w.byText.erase(w.byText.lower_bound(from), w.byText.upper_bound(to));
        } else {
            // A VARRAY may only be emptied whole, so DELETE with arguments is refused.
            if (type.varray) throw PlError(6550, "ORA-06550: PLS-00306: wrong number or types of arguments in call to 'DELETE'");
            // Both bounds are inclusive, and `to` defaults to `from`. When `from` is greater than
            // `to`, nothing is deleted.
            std::int64_t from = number(0, 0), to = number(1, from);
            if (from <= to) w.byNumber.erase(w.byNumber.lower_bound(from), w.byNumber.upper_bound(to));
        }
        giveBackRemoved();
    } else if (m == "EXTEND") {
        // Adds `n` elements, 1 by default, after the highest index. A VARRAY with limit 5 whose
        // last index is 4 fails on EXTEND(2), since 6 > 5. An `n` of zero or less adds nothing.
        std::int64_t n = number(0, 1);
        std::int64_t last = w.byNumber.empty() ? 0 : w.byNumber.rbegin()->first;
        if (type.varray && last + n > type.limit) throw PlError(6532, "ORA-06532: Subscript outside of limit");
        Datum copy = emptyElement(type.element);
        // With a second argument, each new element copies the element at that index, which must
        // exist.
        if (e.boundArgs.size() > 1) {
            auto source = w.byNumber.find(number(1, 1));
            if (source == w.byNumber.end()) throw PlError(6533, "ORA-06533: Subscript beyond count");
            copy = source->second;
        }
        const std::int64_t each = footprint(copy);
        for (std::int64_t i = 1; i <= n; ++i) {
            w.charge(each);
            w.byNumber[last + i] = copy;
        }
    } else if (m == "TRIM") {
        // Removes the `n` highest-numbered entries still present; asking for more than remain
        // raises ORA-06533.
        std::int64_t n = number(0, 1);
        if (n > static_cast<std::int64_t>(w.byNumber.size())) throw PlError(6533, "ORA-06533: Subscript beyond count");
        for (std::int64_t i = 0; i < n; ++i) w.byNumber.erase(std::prev(w.byNumber.end()));
        giveBackRemoved();
    }
    return Value();
}

// BULK COLLECT target: a fresh collection replaces the old one first. Earlier elements are
// therefore dropped, and zero rows still leave an initialized, empty collection. A VARRAY over its
// limit fails after this replacement.
void Interpreter::fillCollection(const Expr& target, const std::vector<std::vector<Value>>& rows, std::size_t column,
                                 const std::vector<ColumnDescription>& columns, Frame& frame) {
    const CollectionType& type = *target.ref.type.collection;
    Datum& holder = slot(target.ref, frame);
    holder.collection = std::make_shared<Collection>();
    Collection& c = *holder.collection;
    c.account = env_.memoryAccount();
    if (type.varray && static_cast<std::int64_t>(rows.size()) > type.limit) throw PlError(6532, "ORA-06532: Subscript outside of limit");
    std::int64_t i = 0;
    for (const auto& row : rows) {
        Datum item = emptyElement(type.element);
        if (type.element.record) {
            // a record element takes the whole row
            for (std::size_t f = 0; f < item.fields.size() && f < row.size(); ++f)
                item.fields[f] = convertForAssignment(row[f], PlType::fromOra(columns[f].type), type.element.record->fields[f].type,
                                                      conversion_);
        } else {
            // A scalar element takes only column `column`, converted from that column's type.
            item.value = convertForAssignment(row.at(column), PlType::fromOra(columns.at(column).type), type.element, conversion_);
        }
        c.charge(footprint(item));
        c.byNumber[++i] = std::move(item);
    }
}

} // namespace engine::plsql

namespace engine::plsql {

// The reverse of collectionFromSql: no collection gives NULL. Elements go out in index order with
// their indexes dropped, a record as its fields and any other element as a one-value row.
Value collectionToSql(const Datum& d) {
    if (!d.collection) return Value();
    builtins::CollectionRows rows;
    rows.reserve(d.collection->byNumber.size());
    for (const auto& [index, element] : d.collection->byNumber)
        rows.push_back(element.fields.empty() ? std::vector<Value>{element.value} : element.fields);
    return builtins::encodeCollection(rows);
}

} // namespace engine::plsql
