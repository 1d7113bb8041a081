// The types of PL/SQL values and the conversions and length checks of assignment.
#pragma once

#include "engine/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::plsql {

enum class BaseType { Unknown, Varchar2, Char, Number, Integer, Boolean, Date, Rowid, Long, RefCursor, Record, FileType,
                      Collection };

struct RecordType;
struct CollectionType;

struct PlType {
    BaseType base = BaseType::Unknown;
    int length = 0;                                // character types: the maximum; 0 = none
    std::shared_ptr<const RecordType> record;      // Record
    std::shared_ptr<const CollectionType> collection;   // Collection
    // Held whole rather than as one value: records, cursors and collections.
    bool isWhole() const { return base == BaseType::Record || base == BaseType::RefCursor || base == BaseType::Collection; }

    OraType oraType() const;
    bool isCharacter() const { return base == BaseType::Varchar2 || base == BaseType::Char || base == BaseType::Long || base == BaseType::Rowid; }
    bool isNumeric() const { return base == BaseType::Number || base == BaseType::Integer; }
    static PlType of(BaseType base, int length = 0) { PlType t; t.base = base; t.length = length; return t; }
    static PlType fromOra(OraType type, int length = 0);
    std::string name() const;   // VARCHAR2, NUMBER, ... as ALL_ARGUMENTS shows it
};

struct RecordField {
    std::string name;
    PlType type;
};

struct RecordType {
    std::vector<RecordField> fields;
    std::string objectType;   // an object type of the schema (OWNER.NAME): it has a constructor
    std::string supertype;    // the object type's supertype (OWNER.NAME), whose attributes come first
    bool final = true;        // no subtype may be made under it
    int index(const std::string& name) const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

// An associative array (INDEX BY), a nested table or a VARRAY, of scalars or records.
struct CollectionType {
    PlType element;
    bool associative = false;
    bool indexedByText = false;   // INDEX BY VARCHAR2
    bool varray = false;
    std::int64_t limit = 0;       // VARRAY(n)
    std::string schemaType;       // a type of the schema (OWNER.NAME), as SQL knows it
};

// Session facts conversions need.
struct ConversionContext {
    std::string nlsDateFormat = "DD-MON-RR";
    double now = 0;
    std::string nlsDateLanguage = "AMERICAN";
    char decimalCharacter = '.';
};

// `value` converted to `type` as PL/SQL assignment does: text to number (ORA-06502 when not
// numeric), number to text, text to date with the session's format, the length check of
// character types (ORA-06502 "character string buffer too small"), CHAR padding.
Value convertForAssignment(const Value& value, const PlType& from, const PlType& to, const ConversionContext& context);

// A value written as text the way Oracle writes it (numbers without a mask, dates with NLS_DATE_FORMAT).
std::string valueToText(const Value& value, const PlType& type, const ConversionContext& context);
// A value read as a number (ORA-06502 for text that is not numeric).
Value valueToNumber(const Value& value, const PlType& type, const ConversionContext& context);
// A value read as a date.
Value valueToDate(const Value& value, const PlType& type, const ConversionContext& context);

// ORA-06502 with Oracle's wording for the cases PL/SQL distinguishes.
[[noreturn]] void valueError(const std::string& detail);

} // namespace engine::plsql
