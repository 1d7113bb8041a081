// Runs the DDL statements of the embedded database (CREATE, ALTER, DROP, GRANT, ...) for one session.
#pragma once

#include "engine/ddl/DdlContext.h"

#include <string_view>

namespace engine::ddl {

class DdlExecutor {
public:
    // True when the statement's first words make it DDL that this executor runs (stored
    // PL/SQL units included). ALTER SESSION and ALTER SYSTEM are the server's own.
    static bool handles(std::string_view text);

    // Runs the statement as one unit: on failure nothing of it remains. Throws OraError with
    // the offset of the failing token.
    void execute(std::string_view text, DdlContext& context);
};

} // namespace engine::ddl
