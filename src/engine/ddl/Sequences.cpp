// CREATE, ALTER and DROP SEQUENCE: the sequence's numbers live in SEQ$.
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cmath>

namespace engine::ddl {

using sqlite::SqliteStatement;

namespace {

// Oracle's limits for a sequence that does not name its own (28 nines, and 27 for descending).
constexpr double kAscendingMax = 1e28 - 1;
constexpr double kDescendingMin = -(1e27 - 1);

struct SequenceOptions {
    std::optional<double> start, increment, minValue, maxValue;
    bool noMin = false, noMax = false;
    std::optional<bool> cycle;
    std::optional<std::int64_t> cache;
    int startOffset = -1;
};

double numberValue(DdlParser& p) {
    std::string n = p.number();
    return std::stod(n);
}

SequenceOptions parseOptions(DdlParser& p) {
    SequenceOptions o;
    while (!p.atEnd()) {
        if (p.acceptWords({"START", "WITH"})) {
            o.startOffset = p.peek().offset;
            o.start = numberValue(p);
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
        } else if (p.acceptWord("ORDER") || p.acceptWord("NOORDER") || p.acceptWord("KEEP") ||
                   p.acceptWord("NOKEEP") || p.acceptWord("NOSCALE") || p.acceptWord("GLOBAL") ||
                   p.acceptWord("SESSION")) {
        } else {
            p.expectEnd();
        }
    }
    return o;
}

struct SequenceState {
    double increment = 1, minValue = 1, maxValue = kAscendingMax, lastNumber = 1;
    bool cycle = false;
    std::int64_t cache = 20;
};

// Oracle's consistency rules for the limits; `offset` points at the statement's name.
void checkLimits(const SequenceState& s, int offset) {
    if (s.increment == 0 || s.increment != std::floor(s.increment))
        throw oraError(4002, "INCREMENT must be a non-zero integer", offset);
    if (s.minValue >= s.maxValue) throw oraError(4004, "MINVALUE must be less than MAXVALUE", offset);
    if (s.cycle && s.cache > 0 && static_cast<double>(s.cache) > std::ceil((s.maxValue - s.minValue) / std::fabs(s.increment)))
        throw oraError(4013, "number to CACHE must be less than one cycle", offset);
}

void apply(const SequenceOptions& o, SequenceState& s, bool creating) {
    if (o.increment) s.increment = *o.increment;
    bool descending = s.increment < 0;
    if (creating) {
        s.minValue = descending ? kDescendingMin : 1;
        s.maxValue = descending ? -1 : kAscendingMax;
    }
    if (o.minValue) s.minValue = *o.minValue;
    if (o.noMin) s.minValue = descending ? kDescendingMin : 1;
    if (o.maxValue) s.maxValue = *o.maxValue;
    if (o.noMax) s.maxValue = descending ? -1 : kAscendingMax;
    if (o.cycle) s.cycle = *o.cycle;
    if (o.cache) s.cache = *o.cache;
}

void bindNumber(SqliteStatement& s, int index, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e18) s.bind(index, static_cast<std::int64_t>(v));
    else s.bind(index, v);
}

} // namespace

void createSequence(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    st.requireSchemaPrivilege(owner, "CREATE ANY SEQUENCE", name.offset);
    SequenceOptions options = parseOptions(p);
    SequenceState s;
    apply(options, s, true);
    s.lastNumber = options.start.value_or(s.increment > 0 ? s.minValue : s.maxValue);
    checkLimits(s, name.offset);
    if (s.lastNumber < s.minValue) throw oraError(4006, "START WITH cannot be less than MINVALUE", options.startOffset);
    if (s.lastNumber > s.maxValue) throw oraError(4008, "START WITH cannot be more than MAXVALUE", options.startOffset);
    if (st.catalog.findInTableNamespace(owner.id, name.name)) throw oraError(955, {}, name.offset);

    std::int64_t id = st.catalog.createObject(owner.id, name.name, catalog::ObjectType::Sequence, st.now(), {});
    SqliteStatement ins(st.db(), "INSERT INTO \"SYS.SEQ$\" (\"OBJ#\", \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", "
                                 "\"CYCLE#\", \"CACHE\", \"LAST_NUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    ins.bind(1, id).bind(2, static_cast<std::int64_t>(s.increment));
    bindNumber(ins, 3, s.minValue);
    bindNumber(ins, 4, s.maxValue);
    ins.bind(5, static_cast<std::int64_t>(s.cycle ? 1 : 0)).bind(6, s.cache);
    bindNumber(ins, 7, s.lastNumber);
    ins.run();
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
    if (options.start) throw oraError(2283, "cannot alter starting sequence number", options.startOffset);
    SequenceState s;
    {
        SqliteStatement r(st.db(), "SELECT \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", \"CYCLE#\", \"CACHE\", "
                                   "\"LAST_NUMBER\" FROM \"SYS.SEQ$\" WHERE \"OBJ#\" = ?1");
        r.bind(1, seq->id);
        if (!r.step()) throw oraError(2289, {}, name.offset);
        s = SequenceState{r.real(0), r.real(1), r.real(2), r.real(5), r.integer(3) != 0, r.integer(4)};
    }
    apply(options, s, false);
    checkLimits(s, name.offset);
    if (s.maxValue < s.lastNumber - s.increment && s.increment > 0)
        throw oraError(4009, "MAXVALUE cannot be made to be less than the current value", name.offset);
    if (s.minValue > s.lastNumber - s.increment && s.increment < 0)
        throw oraError(4007, "MINVALUE cannot be made to exceed the current value", name.offset);
    SqliteStatement up(st.db(), "UPDATE \"SYS.SEQ$\" SET \"INCREMENT$\" = ?2, \"MINVALUE\" = ?3, \"MAXVALUE\" = ?4, "
                                "\"CYCLE#\" = ?5, \"CACHE\" = ?6 WHERE \"OBJ#\" = ?1");
    up.bind(1, seq->id).bind(2, static_cast<std::int64_t>(s.increment));
    bindNumber(up, 3, s.minValue);
    bindNumber(up, 4, s.maxValue);
    up.bind(5, static_cast<std::int64_t>(s.cycle ? 1 : 0)).bind(6, s.cache);
    up.run();
    st.catalog.touchObject(seq->id, st.now());
    st.objectChanged(seq->id);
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
