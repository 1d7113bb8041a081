// A BFILE's locator: the directory object and the file name BFILENAME gives, carried as a
// binary value of its own form, so that a BFILE travels through columns, binds and variables
// as a BLOB does and DBMS_LOB still tells it from one.
#pragma once

#include "engine/Value.h"

#include <optional>
#include <string>

namespace engine::builtins {

struct BfileName {
    std::string directory;   // as BFILENAME was given it (directory names are case-sensitive there)
    std::string file;
};

Value bfileLocator(const BfileName& name);
// The directory and file a locator names; nothing for any other value.
std::optional<BfileName> bfileOf(const Value& value);

} // namespace engine::builtins
