// Line and column counting over a unit's source text.
#include "engine/plsql/SourcePosition.h"

namespace engine::plsql {

void lineColumnOf(const std::string& text, int offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (int i = 0; i < offset && i < static_cast<int>(text.size()); ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= static_cast<int>(text.size()) || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r') {
            ++column;
        }
    }
}

} // namespace engine::plsql
