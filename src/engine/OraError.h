// The error every engine call reports: an Oracle error number, its full message and where it happened.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class OraError : public std::runtime_error {
public:
    // `code` is the Oracle number (942 for ORA-00942); `message` is the full text
    // ("ORA-00942: table or view does not exist"); `offset` is the character offset of the
    // failing token in the statement text as sent, or -1 when there is none.
    OraError(int code, std::string message, int offset = -1)
        : std::runtime_error(message), code_(code), message_(std::move(message)), offset_(offset) {}

    int code() const { return code_; }
    const std::string& message() const { return message_; }
    int offset() const { return offset_; }
    void setOffset(int offset) { offset_ = offset; }

private:
    int code_;
    std::string message_;
    int offset_;
};

// Builds the standard message of an Oracle error from its number and the words it takes:
// oraError(942) -> "ORA-00942: table or view does not exist";
// oraError(1, "PLOM.PK_X") -> "ORA-00001: unique constraint (PLOM.PK_X) violated".
// Numbers without a standard text take `detail` as their text.
OraError oraError(int code, const std::string& detail = {}, int offset = -1);

// "ORA-03001: unimplemented feature: <what>", the answer for anything the engine does not cover.
OraError unimplemented(const std::string& what, int offset = -1);

// Formats the "ORA-nnnnn" prefix (5 digits) of a number.
std::string oraPrefix(int code);

} // namespace engine
