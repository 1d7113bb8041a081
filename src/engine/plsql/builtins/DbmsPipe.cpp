// DBMS_PIPE over the database's PipeRegistry; each session packs and unpacks in buffers of its own.
#include "engine/plsql/builtins/DbmsPipe.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/PipeRegistry.h"

namespace engine::plsql {

namespace {

// A thousand days, DBMS_PIPE.MAXWAIT, in seconds.
constexpr std::int64_t kMaxWait = 86400000;
// The cap on the summed PipeItem sizes of the message being packed.
constexpr std::int64_t kBufferLimit = 4096;

// The message being packed and the one being unpacked.
struct PipeBuffers {
    PipeMessage outgoing;
    PipeMessage incoming;
    // Index into incoming of the item the next UNPACK_MESSAGE reads; RECEIVE_MESSAGE resets it to
    // 0.
    std::size_t next = 0;
};

// Made on the session's first DBMS_PIPE call and kept in the session slot. Later calls of the same
// session see the same packed and unpacked state. The cast relies on this function being the only
// writer of the "DBMS_PIPE" slot shown here.
PipeBuffers& buffersOf(BuiltinContext& context) {
    auto& slot = context.sessionSlot("DBMS_PIPE");
    if (!slot) slot = std::make_shared<PipeBuffers>();
    return *std::static_pointer_cast<PipeBuffers>(slot);
}

// Private pipes belong to the user whose rights the caller runs with (the owner of stored code).
PipeCaller callerOf(BuiltinContext& context) {
    const BuiltinContext::Caller caller = context.caller();
    return PipeCaller{caller.rightsUserId, caller.rightsSysdba};
}

// The name is kept as given, not upper-cased. An empty text raises ORA-23321, and so does one
// longer than 128 characters.
std::string pipeName(const Value& value) {
    std::string name = textArgument(value);
    if (name.empty()) throw oraError(23321, "Pipename may not be null");
    if (name.size() > 128) throw oraError(23321, "Pipename may not be longer than 128 characters");
    return name;
}

double seconds(const Value& value) {
    auto number = numberArgument(value);
    // A NULL timeout waits the full kMaxWait.
    return number ? *number : static_cast<double>(kMaxWait);
}

std::int64_t pipeSize(const Value& value) {
    auto size = integerArgument(value);
    // A NULL, zero or negative size falls back to the registry's default.
    return size && *size > 0 ? *size : PipeRegistry::kDefaultSize;
}

// The kind comes from the declared type of the overload that was resolved, not from the value. Any
// type other than NUMBER or DATE packs as a string.
PipeItem::Kind kindOf(OraType type) {
    if (type == OraType::Number) return PipeItem::Kind::Number;
    if (type == OraType::Date) return PipeItem::Kind::Date;
    return PipeItem::Kind::Varchar2;
}

const char* kindName(PipeItem::Kind kind) {
    switch (kind) {
    case PipeItem::Kind::Number: return "number";
    case PipeItem::Kind::Date: return "date";
    case PipeItem::Kind::Varchar2: break;
    }
    return "string";
}

// The used size is recounted on each call. With 4000 used and an item of size 100, the total is
// 4100 > 4096 and raises ORA-06558. The buffer is left as it was.
void pack(PipeBuffers& buffers, const BuiltinMember& member, const Value& value) {
    PipeItem item{kindOf(member.params.at(0).type), value};
    std::int64_t used = 0;
    for (const auto& packed : buffers.outgoing) used += packed.size();
    if (used + item.size() > kBufferLimit) throw oraError(6558, "buffer in dbms_pipe package is full. No more items allowed");
    buffers.outgoing.push_back(std::move(item));
}

// Items are read in packing order. A kind mismatch raises ORA-06559 without advancing next, so a
// retry with the right overload reads the same item.
void unpack(PipeBuffers& buffers, const BuiltinMember& member, Value& target) {
    if (buffers.next >= buffers.incoming.size())
        throw oraError(6556, "the pipe is empty, cannot fulfill the unpack_message request");
    const PipeItem& item = buffers.incoming[buffers.next];
    const PipeItem::Kind wanted = kindOf(member.params.at(0).type);
    if (item.kind != wanted)
        throw oraError(6559, std::string("wrong datatype requested, ") + kindName(wanted) + ", actual datatype is " +
                                 kindName(item.kind));
    target = item.value;
    ++buffers.next;
}

} // namespace

DbmsPipe::DbmsPipe() {
    const OraType itemTypes[] = {OraType::Varchar2, OraType::Number, OraType::Date};
    members_ = {
        {"CREATE_PIPE",
         {inParam("PIPENAME", OraType::Varchar2), inParam("MAXPIPESIZE", OraType::Number, Value::integer(8192)),
          inParam("PRIVATE", OraType::Boolean, booleanValue(true))},
         OraType::Number},
        {"REMOVE_PIPE", {inParam("PIPENAME", OraType::Varchar2)}, OraType::Number},
        {"PURGE", {inParam("PIPENAME", OraType::Varchar2)}, std::nullopt},
        {"RESET_BUFFER", {}, std::nullopt},
        {"SEND_MESSAGE",
         {inParam("PIPENAME", OraType::Varchar2), inParam("TIMEOUT", OraType::Number, Value::integer(kMaxWait)),
          inParam("MAXPIPESIZE", OraType::Number, Value::integer(8192))},
         OraType::Number},
        {"RECEIVE_MESSAGE",
         {inParam("PIPENAME", OraType::Varchar2), inParam("TIMEOUT", OraType::Number, Value::integer(kMaxWait))},
         OraType::Number},
        {"NEXT_ITEM_TYPE", {}, OraType::Number},
    };
    // One PACK_MESSAGE and one UNPACK_MESSAGE overload per item type. The resolved overload's
    // parameter type drives kindOf.
    for (OraType type : itemTypes) {
        members_.push_back({"PACK_MESSAGE", {inParam("ITEM", type)}, std::nullopt});
        members_.push_back({"UNPACK_MESSAGE", {outParam("ITEM", type)}, std::nullopt});
    }
}

std::optional<Value> DbmsPipe::constant(const std::string& name) const {
    if (name == "MAXWAIT") return Value::integer(kMaxWait);
    return std::nullopt;
}

// The lock makes sessions that reach an empty slot at the same moment share the one registry
// rather than each making its own.
std::shared_ptr<PipeRegistry> DbmsPipe::registry(std::shared_ptr<void>& databaseSlot) {
    std::lock_guard lock(slotMutex_);
    if (!databaseSlot) databaseSlot = std::make_shared<PipeRegistry>();
    return std::static_pointer_cast<PipeRegistry>(databaseSlot);
}

Value DbmsPipe::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& m = member.name;
    PipeBuffers& buffers = buffersOf(context);
    // Packing, unpacking, NEXT_ITEM_TYPE and RESET_BUFFER touch only the session's buffers. They
    // return before the registry is looked up.
    if (m == "PACK_MESSAGE") {
        pack(buffers, member, args.at(0));
        return Value::null();
    }
    if (m == "UNPACK_MESSAGE") {
        unpack(buffers, member, args.at(0));
        return Value::null();
    }
    if (m == "NEXT_ITEM_TYPE") {
        if (buffers.next >= buffers.incoming.size()) return Value::integer(0);
        // Returns the Kind's integer value, or 0 when every received item has been read.
        return Value::integer(static_cast<int>(buffers.incoming[buffers.next].kind));
    }
    if (m == "RESET_BUFFER") {
        // Drops both messages and the read position together.
        buffers = PipeBuffers{};
        return Value::null();
    }
    auto pipes = registry(context.databaseSlot(name_));
    const PipeCaller caller = callerOf(context);
    const auto checkBreak = [&context] { context.checkBreak(); };
    if (m == "CREATE_PIPE") {
        auto isPrivate = integerArgument(args.at(2));
        // A NULL or any nonzero PRIVATE gives a private pipe; only 0 makes it public.
        return Value::integer(pipes->create(pipeName(args.at(0)), pipeSize(args.at(1)), !isPrivate || *isPrivate != 0, caller));
    }
    if (m == "REMOVE_PIPE") return Value::integer(pipes->remove(pipeName(args.at(0)), caller));
    if (m == "PURGE") {
        pipes->purge(pipeName(args.at(0)), caller);
        return Value::null();
    }
    if (m == "SEND_MESSAGE") {
        int result = pipes->send(pipeName(args.at(0)), buffers.outgoing, seconds(args.at(1)), pipeSize(args.at(2)), caller,
                                 checkBreak);
        // On any other result the packed message stays, so the same message can be sent again.
        if (result == PipeRegistry::kSuccess) buffers.outgoing.clear();
        return Value::integer(result);
    }
    if (m == "RECEIVE_MESSAGE") {
        PipeMessage message;
        int result = pipes->receive(pipeName(args.at(0)), seconds(args.at(1)), caller, checkBreak, message);
        // The received message replaces incoming only on success. On a timeout, unread items and
        // the read position stay as they were.
        if (result == PipeRegistry::kSuccess) {
            buffers.incoming = std::move(message);
            buffers.next = 0;
        }
        return Value::integer(result);
    }
    throw unimplemented("DBMS_PIPE." + m);
}

} // namespace engine::plsql
