// PRINT_POST_PROCESSED_SOURCE of a stored unit (type, schema, name) or of a text. The lines the
// preprocessor emptied are left out and each line is printed without its outer blanks, as the
// procedure prints them.
#include "engine/plsql/builtins/DbmsPreprocessor.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/OutputBuffer.h"

#include <algorithm>
#include <cctype>

namespace engine::plsql {

namespace {

std::string upperText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Splits at each '\n'. A line of only blanks, tabs or carriage returns is skipped, and every other
// line is trimmed of them at both ends. "  a\n\n b \r" prints "a" and then "b". The start <= size
// condition lets the last line, after the final '\n', be looked at too. The buffer's false return
// raises ORU-10027 with its limit.
void printLines(const std::string& text, BuiltinContext& context) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            const std::size_t last = line.find_last_not_of(" \t\r");
            if (!context.output().putLine(line.substr(first, last - first + 1)))
                throw OraError(20000, "ORU-10027: buffer overflow, limit of " + std::to_string(context.output().limit()) + " bytes");
        }
        // Without a further '\n' the text is done.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

} // namespace

DbmsPreprocessor::DbmsPreprocessor() {
    members_ = {
        {"PRINT_POST_PROCESSED_SOURCE",
         {inParam("OBJECT_TYPE", OraType::Varchar2), inParam("SCHEMA_NAME", OraType::Varchar2),
          inParam("OBJECT_NAME", OraType::Varchar2)},
         std::nullopt},
        {"PRINT_POST_PROCESSED_SOURCE", {inParam("SOURCE", OraType::Varchar2)}, std::nullopt},
    };
}

Value DbmsPreprocessor::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    if (member.name != "PRINT_POST_PROCESSED_SOURCE") throw unimplemented("DBMS_PREPROCESSOR." + member.name);
    // The overload is told apart by argument count. Three arguments name a stored unit,
    // upper-cased so 'emp' looks up EMP. One argument is the source text itself, taken as it is.
    if (args.size() == 3)
        printLines(context.postProcessedSource(upperText(textArgument(args[0])), upperText(textArgument(args[1])),
                                               upperText(textArgument(args[2]))),
                   context);
    else
        printLines(context.postProcessedText(textArgument(args[0])), context);
    return Value::null();
}

} // namespace engine::plsql
