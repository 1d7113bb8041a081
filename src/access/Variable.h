// One bind variable declared at run time: its name, kind, value and, for OUT text, buffer size.
#pragma once

#include "access/VariableType.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace dbaccess {

class CursorBackend;

struct Variable {
    QString name;                           // upper-cased, without the colon
    VariableType type = VariableType::String;
    QVariant value;                         // a null QVariant is NULL
    int size = 0;                           // buffer size of PL/SQL string OUT binds
    std::shared_ptr<CursorBackend> cursor;  // for Cursor variables: what the last execution opened
};

} // namespace dbaccess
