// Bind variables of one statement: named, typed, in and out.
#pragma once

#include "engine/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Cursor;

struct BindVariable {
    std::string name;                 // upper-cased, without the colon ("SKRIPTA", "1")
    OraType type = OraType::Varchar2; // the declared type; Unknown lets the value decide
    Value value;                      // in: the value sent; out: the value returned
    int maxSize = 0;                  // for character OUT binds: the buffer size (ORA-06502 beyond it)
    std::shared_ptr<Cursor> cursor;   // for OraType::Cursor binds: the cursor opened by the block
};

class BindSet {
public:
    BindVariable& declare(const std::string& name, OraType type, int maxSize = 0);
    BindVariable* find(const std::string& name);  // case-insensitive, colon optional
    const BindVariable* find(const std::string& name) const;
    std::vector<BindVariable>& all() { return binds_; }
    const std::vector<BindVariable>& all() const { return binds_; }
    void clear() { binds_.clear(); }

private:
    std::vector<BindVariable> binds_;
};

} // namespace engine
