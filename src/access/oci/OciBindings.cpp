// Bind buffers, DATA_AT_EXEC callbacks and the conversion of bound values both ways.
#include "access/oci/OciBindings.h"

#include "access/CursorBackend.h"
#include "access/NumberText.h"

#include <cmath>
#include <limits>

namespace dbaccess::oci {

namespace {

// PL/SQL takes at most this many bytes in a VARCHAR2 or LONG bind.
constexpr int kPlSqlMaxBytes = 32767;
// Above this a SQL text bind reads as LONG to the server, which then refuses it for VARCHAR2
// columns; a RETURNING buffer stays within it.
constexpr int kSqlMaxTextBytes = 4000;
// UTF-8 takes up to four bytes a character.
constexpr int kMaxBytesPerChar = 4;
// The number of placeholder names that one OCIStmtGetBindInfo call asks for; the arrays in
// placeholders are this long.
constexpr ub4 kNameBatch = 64;

// The type a variable is bound with before encode picks one for its value. A null keeps it, so a
// null still matches its declared kind; String, PlSqlString and Rowid fall through to VARCHAR2.
ub2 nullType(VariableType type) {
    switch (type) {
    case VariableType::Integer: return kTypeInt;
    case VariableType::Float: return kTypeFlt;
    case VariableType::Date: return kTypeDat;
    case VariableType::Long: return kTypeLng;
    case VariableType::Blob:
    case VariableType::LongRaw: return kTypeLbi;
    case VariableType::Cursor: return kTypeRset;
    case VariableType::String:
    case VariableType::PlSqlString:
    case VariableType::Rowid: break;
    }
    return kTypeChr;
}

// A value coming back, shaped by the declared kind of its variable, as the embedded back end does.
QVariant shaped(const QVariant& raw, VariableType type) {
    // A null comes back as an invalid QVariant, whatever the declared kind.
    if (raw.isNull())
        return QVariant();
    switch (type) {
    // A double is rounded to the nearest whole number, so 2.7 gives 3. Text that is not a whole
    // number is read as a double and rounded, so "42" gives 42 and "4.6" gives 5.
    case VariableType::Integer:
        if (raw.typeId() == QMetaType::Double)
            return QVariant(static_cast<qlonglong>(std::llround(raw.toDouble())));
        if (raw.typeId() == QMetaType::QString) {
            bool whole = false;
            const qlonglong v = raw.toString().trimmed().toLongLong(&whole);
            return QVariant(whole ? v : static_cast<qlonglong>(std::llround(raw.toString().toDouble())));
        }
        return QVariant(raw.toLongLong());
    case VariableType::Float:
        return QVariant(raw.toDouble());
    case VariableType::Date:
        return raw.toDateTime();
    case VariableType::Blob:
    case VariableType::LongRaw:
        // Byte kinds keep byte arrays as they are; any other value becomes the UTF-8 bytes of its
        // text.
        return raw.typeId() == QMetaType::QByteArray ? raw : QVariant(raw.toString().toUtf8());
    case VariableType::Cursor:
        // A cursor's value is always null here; readBack fills the variable's cursor instead.
        return QVariant();
    case VariableType::String:
    case VariableType::PlSqlString:
    case VariableType::Long:
    case VariableType::Rowid:
        break;
    }
    // Text kinds keep strings unchanged and give every other value to NumberText::format.
    if (raw.typeId() == QMetaType::QString)
        return raw;
    return NumberText::format(raw);
}

// The names of the placeholders the statement holds, each once, upper-cased.
QStringList placeholders(const OciStatement& statement) {
    const Functions& api = statement.connection().api();
    OraText* names[kNameBatch] = {};
    ub1 nameLengths[kNameBatch] = {};
    OraText* indicatorNames[kNameBatch] = {};
    ub1 indicatorLengths[kNameBatch] = {};
    ub1 duplicates[kNameBatch] = {};
    OCIBind* handles[kNameBatch] = {};
    QStringList result;
    // Positions start at 1. found holds the total count, and is negative when it exceeds the
    // batch. With 70 placeholders, the first call gives found -70 and takes 64 names. Since 65 ≤
    // 70, a second call at start 65 takes min(64, 6) = 6 names, and the loop ends because 129 >
    // 70.
    for (ub4 start = 1;; start += kNameBatch) {
        sb4 found = 0;
        const sword status = api.stmtGetBindInfo(statement.handle(), statement.connection().errorHandle(), kNameBatch,
                                                 start, &found, names, nameLengths, indicatorNames, indicatorLengths,
                                                 duplicates, handles);
        // kNoData ends the search before check, so it is not treated as an error; every other
        // status goes through check.
        if (status == kNoData)
            break;
        statement.check(status);
        const ub4 total = static_cast<ub4>(std::abs(found));
        const ub4 here = std::min(kNameBatch, total - start + 1);
        // Names flagged as duplicates are skipped, so each placeholder appears once.
        for (ub4 i = 0; i < here; ++i)
            if (!duplicates[i])
                result << VariableList::normalizedName(
                    QString::fromUtf8(reinterpret_cast<const char*>(names[i]), nameLengths[i]));
        if (start + kNameBatch > total)
            break;
    }
    return result;
}

// What came back for one value: its bytes, length, indicator and return code.
struct Received {
    // Storage for the value the library writes; it grows to the capacity offered but is never
    // shrunk.
    QByteArray bytes;
    ub4 length = 0;
    // Starts at -1, so a Received that no callback has filled reads as null.
    sb2 indicator = -1;
    ub2 code = 0;

    // Hands the buffer to an out callback.
    void offer(int capacity, void** bufpp, ub4** alenpp, void** indpp, ub2** rcodepp) {
        // The length is set to the space on offer, and the library replaces it with the length it
        // wrote. The indicator and code are reset so that a value from an earlier row does not
        // linger.
        if (bytes.size() < capacity)
            bytes.resize(capacity);
        length = static_cast<ub4>(capacity);
        indicator = 0;
        code = 0;
        *bufpp = bytes.data();
        *alenpp = &length;
        *indpp = &indicator;
        *rcodepp = &code;
    }
};

} // namespace

// One bound variable. The library holds pointers into these fields, so a Slot must not move
// between binding and readBack.
struct OciBindings::Slot {
    std::size_t index = 0;       // of the variable in its list
    VariableType type = VariableType::String;
    int declaredSize = 0;
    ub2 dty = kTypeChr;
    // Sized for both directions by bindStatic, with at least one byte, so its data pointer is
    // always usable.
    QByteArray value;            // what is sent; static binds of a block receive into it too
    // The byte count of the encoded value, taken before bindStatic enlarges the buffer.
    ub4 inLength = 0;
    // -1 marks null, both going in and coming back.
    sb2 indicator = 0;
    // The 16-bit length the library reads and rewrites for static binds; valid only when
    // lengthKnown is set.
    ub2 length = 0;
    ub2 returnCode = 0;
    bool lengthKnown = false;    // the library reports the length that came back
    bool dynamic = false;
    // The buffer size each RETURNING row is given, from capacityFor with the 4000-byte SQL limit.
    int returnCapacity = 0;
    Received returned;           // the first row a RETURNING clause gave
    // Overwritten by each later row, so only the first row ever reaches the variable.
    Received further;            // rows after the first, which one variable cannot hold
    bool hasReturned = false;
    // The statement whose handle a REF CURSOR bind fills; moved out when readBack opens it.
    std::unique_ptr<OciStatement> cursor;
    OCIBind* bind = nullptr;
};

namespace {

// The value a variable sends, in the external type that carries it without loss.
void encode(const Variable& variable, OciBindings::Slot& slot) {
    const QVariant& v = variable.value;
    // The type, buffer and indicator are reset first, so any early return below leaves a null of
    // the variable's declared kind.
    slot.dty = nullType(variable.type);
    slot.value.clear();
    slot.indicator = -1;
    if (v.isNull() || !v.isValid() || variable.type == VariableType::Cursor)
        return;

    auto asText = [&](const QString& text) {
        // An empty string sends no bytes and stays null.
        if (text.isEmpty())
            return;
        slot.value = text.toUtf8();
        slot.indicator = 0;
    };
    auto asInteger = [&](qint64 whole) {
        slot.dty = kTypeInt;
        // The 8 host-order bytes of the integer, matching fixedSize's 8 for kTypeInt.
        slot.value = QByteArray(reinterpret_cast<const char*>(&whole), sizeof whole);
        slot.indicator = 0;
    };
    auto asDouble = [&](double real) {
        slot.dty = kTypeFlt;
        slot.value = QByteArray(reinterpret_cast<const char*>(&real), sizeof real);
        slot.indicator = 0;
    };

    switch (variable.type) {
    case VariableType::Integer: {
        bool ok = false;
        const qlonglong whole = v.toLongLong(&ok);
        // A floating value in an Integer variable goes as a double, so 2.7 keeps its fraction for
        // the server to handle. Otherwise a value that converts goes as an integer, and anything
        // else goes as text.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            asDouble(v.toDouble());
        else if (ok)
            asInteger(whole);
        else {
            slot.dty = kTypeChr;   // the server converts it, or says why it cannot
            asText(v.toString());
        }
        return;
    }
    case VariableType::Float: {
        bool ok = false;
        const double real = v.toDouble(&ok);
        if (ok)
            asDouble(real);
        else {
            slot.dty = kTypeChr;
            asText(v.toString());
        }
        return;
    }
    case VariableType::Date: {
        // A QDate is taken at the start of its day. An invalid date leaves the bind null.
        const QDateTime when = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!when.isValid())
            return;
        slot.value.resize(kDateSize);
        dateToBytes(when, reinterpret_cast<unsigned char*>(slot.value.data()));
        slot.indicator = 0;
        return;
    }
    case VariableType::Blob:
    case VariableType::LongRaw:
        slot.value = v.toByteArray();
        // An empty byte array is sent as null.
        slot.indicator = slot.value.isEmpty() ? -1 : 0;
        return;
    case VariableType::Cursor:
        return;
    case VariableType::String:
    case VariableType::PlSqlString:
    case VariableType::Long:
    case VariableType::Rowid:
        break;
    }
    // A double in a text variable is formatted by NumberText rather than by QVariant's own
    // conversion.
    if (v.typeId() == QMetaType::Double)
        asText(NumberText::format(v.toDouble()));
    else
        asText(v.toString());
}

// The byte size of the fixed-width types encode produces; 0 means the length varies with the
// value.
int fixedSize(ub2 dty) {
    switch (dty) {
    case kTypeInt:
    case kTypeFlt: return 8;
    case kTypeDat: return kDateSize;
    default: return 0;
    }
}

// How many bytes a value coming back may take.
int capacityFor(const OciBindings::Slot& slot, int textLimit) {
    // Fixed types take their own size. String kinds with a declared size take four bytes a
    // character, capped at the limit: a size of 100 gives 400, and a size of 2000 under the
    // 4000-byte SQL limit gives 4000. Rowid takes the whole limit, and the other kinds take 32767.
    if (const int fixed = fixedSize(slot.dty))
        return fixed;
    if (slot.type == VariableType::PlSqlString || slot.type == VariableType::String)
        return slot.declaredSize > 0 ? std::min(textLimit, slot.declaredSize * kMaxBytesPerChar) : textLimit;
    if (slot.type == VariableType::Rowid)
        return textLimit;
    return kPlSqlMaxBytes;
}

// Hands over the whole encoded value as one piece. A null value goes with length 0 and indicator
// -1.
sb4 supplyValue(void* context, OCIBind*, ub4, ub4, void** bufpp, ub4* alenp, ub1* piecep, void** indpp) {
    auto* slot = static_cast<OciBindings::Slot*>(context);
    *bufpp = slot->value.data();
    *alenp = slot->indicator == -1 ? 0 : slot->inLength;
    *piecep = kOnePiece;
    *indpp = &slot->indicator;
    return kContinue;
}

// Only iteration 0 and index 0 lands in returned and sets hasReturned; every other row is written
// into further.
sb4 receiveValue(void* context, OCIBind*, ub4 iteration, ub4 index, void** bufpp, ub4** alenpp, ub1* piecep,
                 void** indpp, ub2** rcodepp) {
    auto* slot = static_cast<OciBindings::Slot*>(context);
    const bool first = iteration == 0 && index == 0;
    Received& target = first ? slot->returned : slot->further;
    target.offer(slot->returnCapacity, bufpp, alenpp, indpp, rcodepp);
    *piecep = kOnePiece;
    if (first)
        slot->hasReturned = true;
    return kContinue;
}

} // namespace

OciBindings::OciBindings(OciStatement& statement, const VariableList& variables, StatementShape& shape)
    : statement_(statement), kind_(shape.kind) {
    const StatementKind kind = shape.kind;
    // DDL, Other and an empty variable list bind nothing. The slots then stay empty, and readBack
    // does nothing.
    if (kind == StatementKind::Ddl || kind == StatementKind::Other || variables.all().empty())
        return;
    // The placeholder names are asked for once and kept in shape, so later executions with the
    // same shape skip the query.
    if (!shape.bindNamesKnown) {
        shape.bindNames = placeholders(statement);
        shape.bindNamesKnown = true;
    }
    const QStringList& named = shape.bindNames;
    const std::vector<Variable>& all = variables.all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Variable& variable = all[i];
        // Variables the statement does not name are skipped, because the server would refuse an
        // unknown bind name.
        if (!named.contains(variable.name))
            continue;
        // Each slot lives on the heap, so its buffers stay where the library was told they are.
        auto slot = std::make_unique<Slot>();
        slot->index = i;
        slot->type = variable.type;
        slot->declaredSize = variable.size;
        const QByteArray name = ':' + variable.name.toUtf8();
        if (variable.type == VariableType::Cursor) {
            bindCursor(*slot, name);
        } else {
            encode(variable, *slot);
            slot->inLength = static_cast<ub4>(slot->value.size());
            if (kind == StatementKind::Dml)
                bindDynamic(*slot, name);
            else
                bindStatic(*slot, name, kind == StatementKind::PlSql);
        }
        slots_.push_back(std::move(slot));
    }
}

OciBindings::~OciBindings() = default;

void OciBindings::bindStatic(Slot& slot, const QByteArray& name, bool plsql) {
    // A block may write into any of its binds; a query only reads them.
    const int capacity = std::max({static_cast<int>(slot.inLength), fixedSize(slot.dty),
                                   plsql ? capacityFor(slot, kPlSqlMaxBytes) : 0});
    if (slot.value.size() < std::max(capacity, 1))
        slot.value.resize(std::max(capacity, 1));
    // The length travels as 16 bits; a longer value goes in whole and nothing comes back into it.
    slot.lengthKnown = capacity <= std::numeric_limits<ub2>::max();
    slot.length = static_cast<ub2>(slot.lengthKnown ? slot.inLength : 0);
    const sb4 size = slot.lengthKnown ? std::max(capacity, 1) : static_cast<sb4>(slot.inLength);
    OciConnection& c = statement_.connection();
    statement_.check(c.api().bindByName(statement_.handle(), &slot.bind, c.errorHandle(),
                                        reinterpret_cast<const OraText*>(name.constData()), static_cast<sb4>(name.size()),
                                        slot.value.data(), size, slot.dty, &slot.indicator,
                                        slot.lengthKnown ? &slot.length : nullptr, &slot.returnCode, 0, nullptr,
                                        kDefault));
}

void OciBindings::bindDynamic(Slot& slot, const QByteArray& name) {
    // No buffer or indicator is given here, because the callbacks supply both. The size is the
    // most the bind may carry in either direction.
    slot.dynamic = true;
    slot.returnCapacity = capacityFor(slot, kSqlMaxTextBytes);
    const sb4 size = std::max<sb4>({static_cast<sb4>(slot.inLength), slot.returnCapacity, 1});
    OciConnection& c = statement_.connection();
    statement_.check(c.api().bindByName(statement_.handle(), &slot.bind, c.errorHandle(),
                                        reinterpret_cast<const OraText*>(name.constData()), static_cast<sb4>(name.size()),
                                        nullptr, size, slot.dty, nullptr, nullptr, nullptr, 0, nullptr, kDataAtExec));
    // The slot's heap address is the context of both callbacks, so the slot must outlive the
    // execution.
    statement_.check(c.api().bindDynamic(slot.bind, c.errorHandle(), &slot, supplyValue, &slot, receiveValue));
}

void OciBindings::bindCursor(Slot& slot, const QByteArray& name) {
    OciConnection& c = statement_.connection();
    slot.dty = kTypeRset;
    slot.cursor = OciStatement::allocate(c);
    // The library writes a statement handle into the cursor's handle address when the block opens
    // the cursor; the size is 0 because a handle, not data, is exchanged.
    statement_.check(c.api().bindByName(statement_.handle(), &slot.bind, c.errorHandle(),
                                        reinterpret_cast<const OraText*>(name.constData()), static_cast<sb4>(name.size()),
                                        slot.cursor->handleAddress(), 0, kTypeRset, nullptr, nullptr, nullptr, 0,
                                        nullptr, kDefault));
}

void OciBindings::readBack(VariableList& variables, const CursorOpener& openCursor) {
    std::vector<Variable>& all = variables.all();
    for (const auto& slot : slots_) {
        // A slot whose index lies beyond the list, as after the list shrank, is skipped.
        if (slot->index >= all.size())
            continue;
        Variable& variable = all[slot->index];
        if (slot->cursor) {
            // Only a block hands its cursor over; for other kinds, the statement stays in the slot
            // and is released with it.
            if (kind_ == StatementKind::PlSql) {
                variable.cursor = openCursor(std::move(slot->cursor));
                variable.value = QVariant();
            }
        } else if (slot->dynamic) {
            // If no RETURNING row came back, the variable keeps the value it had.
            if (slot->hasReturned) {
                const Received& r = slot->returned;
                variable.value = r.indicator == -1 ? QVariant()
                                                   : shaped(valueFromBytes(slot->dty, r.bytes.constData(),
                                                                    static_cast<int>(r.length)),
                                                            slot->type);
            }
        } else if (kind_ == StatementKind::PlSql && slot->lengthKnown) {
            // Fixed types ignore the reported length and use their own size.
            const int length = fixedSize(slot->dty) ? fixedSize(slot->dty) : slot->length;
            variable.value = slot->indicator == -1
                                 ? QVariant()
                                 : shaped(valueFromBytes(slot->dty, slot->value.constData(), length), slot->type);
        }
    }
}

} // namespace dbaccess::oci
