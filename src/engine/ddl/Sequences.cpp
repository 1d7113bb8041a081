// CREATE, ALTER and DROP SEQUENCE: the sequence's numbers live in SEQ$.
#include "engine/ddl/Statements.h"
#include "engine/OraError.h"
#include "engine/catalog/SequenceRows.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cmath>

namespace engine::ddl {

using catalog::kSequenceAscendingMax;
using catalog::kSequenceDescendingMin;
using SequenceState = catalog::SequenceRow;

namespace {

struct SequenceOptions {
    std::optional<double> start, increment, minValue, maxValue;
    bool noMin = false, noMax = false;
    std::optional<bool> cycle;
    std::optional<std::int64_t> cache;
    int startOffset = -1;
    bool startAtLimit = false;   // START WITH LIMIT VALUE, for an identity column's sequence only
    int restartOffset = -1;      // ALTER SEQUENCE ... RESTART: where the word is
};

double numberValue(DdlParser& p) {
    std::string n = p.number();
    const double value = std::strtod(n.c_str(), nullptr);
    if (!std::isfinite(value)) throw oraError(1426);
    return value;
}

SequenceOptions parseOptions(DdlParser& p) {
    SequenceOptions o;
    while (!p.atEnd()) {
        if (p.acceptWords({"START", "WITH"})) {
            o.startOffset = p.peek().offset;
            if (p.acceptWords({"LIMIT", "VALUE"})) o.startAtLimit = true;
            else o.start = numberValue(p);
        } else if (p.acceptWords({"INCREMENT", "BY"})) {
            o.increment = numberValue(p);
        } else if (p.acceptWord("MINVALUE")) {
            o.minValue = numberValue(p);
        } else if (p.acceptWord("NOMINVALUE")) {
            o.noMin = true;
        } else if (p.acceptWord("MAXVALUE")) {
            o.maxValue = numberValue(p);
        } else if (p.acceptWord("NOMAXVALUE")) {
            o.noMax = true;
        } else if (p.acceptWord("CYCLE")) {
            o.cycle = true;
        } else if (p.acceptWord("NOCYCLE")) {
            o.cycle = false;
        } else if (p.acceptWord("CACHE")) {
            int offset = p.peek().offset;
            o.cache = p.integer();
            if (*o.cache < 2) p.failAt(4010, offset, "the number of values to CACHE must be greater than 1");
        } else if (p.acceptWord("NOCACHE")) {
            o.cache = 0;
        } else if (p.isWord("RESTART")) {
            o.restartOffset = p.next().offset;
        } else if (p.isWord("SCALE")) {
            throw unimplemented("scalable sequences", p.peek().offset);
        } else if (p.isWord("SESSION")) {
            throw unimplemented("session sequences", p.peek().offset);
        } else if (p.acceptWord("ORDER") || p.acceptWord("NOORDER") || p.acceptWord("KEEP") ||
                   p.acceptWord("NOKEEP") || p.acceptWord("NOSCALE") || p.acceptWord("GLOBAL")) {
        } else {
            p.expectEnd();
        }
    }
    return o;
}

// Oracle's consistency rules for the limits; `offset` points at the statement's name.
void checkLimits(const SequenceState& s, int offset) {
    if (s.increment == 0 || s.increment != std::floor(s.increment))
        throw oraError(4002, "INCREMENT must be a non-zero integer", offset);
    if (s.minValue >= s.maxValue) throw oraError(4004, "MINVALUE must be less than MAXVALUE", offset);
    if (s.cycle && s.cache > 0 && static_cast<double>(s.cache) > std::ceil((s.maxValue - s.minValue) / std::fabs(s.increment)))
        throw oraError(4013, "number to CACHE must be less than one cycle", offset);
}

Value numberOf(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e18) return Value::integer(static_cast<std::int64_t>(v));
    return Value::real(v);
}

void apply(const SequenceOptions& o, SequenceState& s, bool creating) {
    if (o.increment) s.increment = *o.increment;
    bool descending = s.increment < 0;
    if (creating) {
        s.minValue = descending ? kSequenceDescendingMin : 1;
        s.maxValue = descending ? -1 : kSequenceAscendingMax;
    }
    if (o.minValue) s.minValue = *o.minValue;
    if (o.noMin) s.minValue = descending ? kSequenceDescendingMin : 1;
    if (o.maxValue) s.maxValue = *o.maxValue;
    if (o.noMax) s.maxValue = descending ? -1 : kSequenceAscendingMax;
    if (o.cycle) s.cycle = *o.cycle;
    if (o.cache) s.cache = *o.cache;
}

} // namespace

void createSequence(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    st.requireSchemaPrivilege(owner, "CREATE ANY SEQUENCE", name.offset);
    SequenceOptions options = parseOptions(p);
    if (options.startAtLimit) p.failAt(1722, options.startOffset, "invalid number");
    if (options.restartOffset >= 0) p.failAt(933, options.restartOffset);
    SequenceState s;
    apply(options, s, true);
    s.lastNumber = options.start.value_or(s.increment > 0 ? s.minValue : s.maxValue);
    checkLimits(s, name.offset);
    if (s.lastNumber < s.minValue) throw oraError(4006, "START WITH cannot be less than MINVALUE", options.startOffset);
    if (s.lastNumber > s.maxValue) throw oraError(4008, "START WITH cannot be more than MAXVALUE", options.startOffset);
    if (st.catalog.findInTableNamespace(owner.id, name.name)) throw oraError(955, {}, name.offset);

    std::int64_t id = st.catalog.createObject(owner.id, name.name, catalog::ObjectType::Sequence, st.now(), {});
    catalog::addSequence(st.db(), id, s);
    st.objectChanged(id);
}

void alterSequence(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    auto seq = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::Sequence});
    if (!seq) throw oraError(2289, {}, name.offset);
    st.requireSchemaPrivilege(owner, "ALTER ANY SEQUENCE", name.offset);
    SequenceOptions options = parseOptions(p);
    const bool restart = options.restartOffset >= 0;
    if (options.start && !restart) throw oraError(2283, "cannot alter starting sequence number", options.startOffset);
    auto stored = catalog::findSequence(st.db(), seq->id);
    if (!stored) throw oraError(2289, {}, name.offset);
    SequenceState s = *stored;
    apply(options, s, false);
    checkLimits(s, name.offset);
    if (!restart && s.maxValue < s.lastNumber - s.increment && s.increment > 0)
        throw oraError(4009, "MAXVALUE cannot be made to be less than the current value", name.offset);
    if (!restart && s.minValue > s.lastNumber - s.increment && s.increment < 0)
        throw oraError(4007, "MINVALUE cannot be made to exceed the current value", name.offset);
    catalog::updateSequenceSettings(st.db(), seq->id, s);
    // RESTART: the next number is START WITH's, else the first of the range
    if (restart) {
        const double next = options.start.value_or(s.increment > 0 ? s.minValue : s.maxValue);
        if (next < s.minValue) throw oraError(4006, "START WITH cannot be less than MINVALUE", options.startOffset);
        if (next > s.maxValue) throw oraError(4008, "START WITH cannot be more than MAXVALUE", options.startOffset);
        catalog::setSequenceLastNumber(st.db(), seq->id, numberOf(next));
    }
    st.catalog.touchObject(seq->id, st.now());
    st.objectChanged(seq->id);
}

void alterIdentitySequence(DdlStatement& st, std::int64_t sequenceId, const std::string& options,
                           const std::string& sqliteTable, const std::string& column) {
    DdlParser p(options);
    SequenceOptions o = parseOptions(p);
    auto stored = catalog::findSequence(st.db(), sequenceId);
    if (!stored) throw oraError(2289);
    SequenceState s = *stored;
    apply(o, s, false);
    checkLimits(s, o.startOffset);
    catalog::updateSequenceSettings(st.db(), sequenceId, s);
    if (o.start) catalog::setSequenceLastNumber(st.db(), sequenceId, numberOf(*o.start));
    if (o.startAtLimit) {
        const bool descending = s.increment < 0;
        sqlite::SqliteStatement q(st.db(), std::string("SELECT ") + (descending ? "min(" : "max(") +
                                               sqlite::quoteIdentifier(column) + ") FROM " +
                                               sqlite::quoteIdentifier(sqliteTable));
        // an empty table leaves the sequence where it is
        if (q.step() && !q.isNull(0))
            catalog::setSequenceLastNumber(st.db(), sequenceId, numberOf(q.real(0) + s.increment));
    }
    st.catalog.touchObject(sequenceId, st.now());
    st.objectChanged(sequenceId);
}

void dropSequence(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    p.expectEnd();
    UserRow owner = st.schemaOf(name);
    auto seq = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::Sequence});
    if (!seq) throw oraError(2289, {}, name.offset);
    st.requireSchemaPrivilege(owner, "DROP ANY SEQUENCE", name.offset);
    st.catalog.deleteObject(seq->id);
    st.objectChanged(seq->id);
}

} // namespace engine::ddl
