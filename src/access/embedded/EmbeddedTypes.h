// Conversions between the access layer's Qt values and the embedded engine's values, types and errors.
#pragma once

#include "access/FieldDef.h"
#include "access/OracleError.h"
#include "access/StatementKind.h"
#include "access/Variable.h"
#include "engine/Cursor.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/Value.h"

#include "access/JulianDay.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string>

namespace dbaccess::embedded {

// What converting one column of fetched rows keeps from one row to the next. The rows of a log or
// a report repeat a value row after row (a status, a user, a day): it is converted once and the
// rows share it.
struct ColumnMemory {
    JulianDayColumn dates;
    bool hasText = false;
    std::string textBytes;   // the last short text as the engine gave it
    QString text;            // and as the rows hold it
};

engine::OraType engineType(VariableType type);
// The value a variable sends: dates as Julian days, empty text as NULL.
engine::Value engineValue(const Variable& variable);
// A value coming back, shaped by the declared kind of its variable.
QVariant variableValue(const engine::Value& value, VariableType type);
// A fetched value, shaped by the Oracle type of its column; from where it lies, without a copy
// on the way. `dates`, when given, builds the column's dates.
QVariant fieldValue(const engine::ValueRef& value, engine::OraType type, JulianDayColumn* dates = nullptr);
QVariant fieldValue(const engine::Value& value, engine::OraType type);
// fieldValue() into `slot`, reusing what the slot holds where it can: a number or a date of the
// same type is overwritten, a text the slot alone holds keeps its buffer. `memory` is the column's.
void assignFieldValue(QVariant& slot, const engine::ValueRef& value, engine::OraType type, ColumnMemory& memory);
FieldDef fieldDef(const engine::ColumnDescription& column);
StatementKind statementKind(engine::StatementKind kind);
// `utf8Text` is the statement as sent, for the error's line and position.
OracleError oracleError(const engine::OraError& error, const QByteArray& utf8Text = {});

} // namespace dbaccess::embedded
