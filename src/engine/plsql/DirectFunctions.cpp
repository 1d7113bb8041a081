// The character and number functions run from PL/SQL without a query.
#include "engine/plsql/DirectFunctions.h"

#include "engine/builtins/SqlFunctionCall.h"
#include "engine/builtins/SqlFunctionFamilies.h"
#include "engine/sql/FunctionTable.h"

#include <cstring>

namespace engine::plsql {

namespace {

// What a character function asks of the session when it runs outside a statement: only the
// conversions between numbers and text (and a date mask should one be read).
class ConversionHost : public builtins::FunctionHost {
public:
    explicit ConversionHost(const ConversionContext& conversion) : conversion_(conversion) {}
    std::string nlsDateFormat() override { return conversion_.nlsDateFormat; }
    double now() override { return conversion_.now; }
    std::string user() override { return {}; }
    std::int64_t uid() override { return 0; }
    std::string userenv(const std::string&) override { return {}; }
    char decimalCharacter() override { return conversion_.decimalCharacter; }

private:
    const ConversionContext& conversion_;
};

bool plainArgument(const Expr& e) {
    const PlType& type = e.ref.type;
    return type.base == BaseType::Varchar2 || type.base == BaseType::Char || type.isNumeric();
}

} // namespace

DirectFunction directSqlFunction(const std::string& name, const std::vector<ExprPtr>& args) {
    const sql::FunctionSpec* spec = sql::findBuiltinFunction(name);
    if (!spec || spec->aggregate) return nullptr;
    for (const auto& a : args)
        if (!a || !plainArgument(*a)) return nullptr;
    const int argc = static_cast<int>(args.size());
    for (auto family : {builtins::textFunctionSpecs(), builtins::numberFunctionSpecs()})
        for (const auto& body : family)
            if (std::strcmp(body.name, spec->sqliteName) == 0 && argc >= body.minArgs && (body.maxArgs < 0 || argc <= body.maxArgs))
                return body.body;
    return nullptr;
}

Value callDirectFunction(DirectFunction function, std::span<const Value> args, const ConversionContext& conversion) {
    ConversionHost host(conversion);
    builtins::SqlFunctionCall call(args, host);
    return function(call);
}

} // namespace engine::plsql
