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

#include <QByteArray>
#include <QVariant>

namespace dbaccess {
class JulianDayColumn;
}

namespace dbaccess::embedded {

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
// same type is overwritten, a text the slot alone holds keeps its buffer.
void assignFieldValue(QVariant& slot, const engine::ValueRef& value, engine::OraType type, JulianDayColumn* dates);
FieldDef fieldDef(const engine::ColumnDescription& column);
StatementKind statementKind(engine::StatementKind kind);
// `utf8Text` is the statement as sent, for the error's line and position.
OracleError oracleError(const engine::OraError& error, const QByteArray& utf8Text = {});

} // namespace dbaccess::embedded
