// Oracle's data type names and their dictionary lengths (DATA_LENGTH, precision, scale).
#include "engine/ddl/ColumnTypes.h"

namespace engine::ddl {

namespace {

int lengthIn(DdlParser& p, int maximum, bool allowSemantics) {
    p.expectOperator("(");
    int offset = p.peek().offset;
    std::int64_t n = p.integer();
    if (allowSemantics) {
        if (!p.acceptWord("BYTE")) p.acceptWord("CHAR");
    }
    p.expectOperator(")");
    if (n <= 0) p.failAt(1723, offset, "zero-length columns are not allowed");
    if (n > maximum) p.failAt(910, offset, "specified length too long for its datatype");
    return static_cast<int>(n);
}

void numberPrecision(DdlParser& p, ColumnDef& c) {
    if (!p.acceptOperator("(")) return;
    if (p.acceptOperator("*")) {
        c.precision.reset();
    } else {
        int offset = p.peek().offset;
        std::int64_t precision = p.integer();
        if (precision < 1 || precision > 38)
            p.failAt(1727, offset, "numeric precision specifier is out of range (1 to 38)");
        c.precision = static_cast<int>(precision);
    }
    c.scale = 0;
    if (p.acceptOperator(",")) {
        int offset = p.peek().offset;
        std::int64_t scale = p.integer();
        if (scale < -84 || scale > 127) p.failAt(1728, offset, "numeric scale specifier is out of range (-84 to 127)");
        c.scale = static_cast<int>(scale);
    }
    p.expectOperator(")");
}

} // namespace

void parseColumnType(DdlParser& p, ColumnDef& c) {
    const sql::Token& t = p.peek();
    if (!t.is(sql::TokenKind::Identifier)) p.fail(902);
    std::string word = t.text;
    p.next();
    c.precision.reset();
    c.scale.reset();
    if (word == "VARCHAR2" || word == "VARCHAR" || word == "NVARCHAR2") {
        c.typeName = word == "NVARCHAR2" ? "NVARCHAR2" : "VARCHAR2";
        c.length = lengthIn(p, 4000, true);
    } else if (word == "CHAR" || word == "NCHAR" || word == "CHARACTER") {
        c.typeName = word == "NCHAR" ? "NCHAR" : "CHAR";
        if (p.isWord("VARYING")) {
            p.next();
            c.typeName = "VARCHAR2";
            c.length = lengthIn(p, 4000, true);
        } else {
            c.length = p.isOperator("(") ? lengthIn(p, 2000, true) : 1;
        }
    } else if (word == "NUMBER" || word == "NUMERIC" || word == "DECIMAL" || word == "DEC") {
        c.typeName = "NUMBER";
        c.length = 22;
        numberPrecision(p, c);
        if (word != "NUMBER" && !c.scale) c.scale = 0;
    } else if (word == "INTEGER" || word == "INT" || word == "SMALLINT") {
        c.typeName = "NUMBER";
        c.length = 22;
        c.scale = 0;
    } else if (word == "FLOAT") {
        c.typeName = "FLOAT";
        c.length = 22;
        c.precision = 126;
        if (p.acceptOperator("(")) {
            c.precision = static_cast<int>(p.integer());
            p.expectOperator(")");
        }
    } else if (word == "REAL") {
        c.typeName = "FLOAT";
        c.length = 22;
        c.precision = 63;
    } else if (word == "DOUBLE") {
        p.expectWord("PRECISION");
        c.typeName = "FLOAT";
        c.length = 22;
        c.precision = 126;
    } else if (word == "DATE") {
        c.typeName = "DATE";
        c.length = 7;
    } else if (word == "TIMESTAMP") {
        // Kept as DATE: the engine stores seconds, which is all the tool reads of a timestamp.
        c.typeName = "DATE";
        c.length = 7;
        if (p.acceptOperator("(")) {
            p.integer();
            p.expectOperator(")");
        }
        if (p.isWord("WITH")) p.failAt(3001, t.offset, "TIMESTAMP WITH TIME ZONE");
    } else if (word == "INTERVAL") {
        // DAY TO SECOND is kept as a NUMBER of days, which date arithmetic adds as it is; a
        // YEAR TO MONTH one would need ADD_MONTHS wherever a column of it meets a date.
        if (p.acceptWord("YEAR")) p.failAt(3001, t.offset, "INTERVAL YEAR TO MONTH columns");
        p.expectWord("DAY");
        auto precision = [&](int fallback) {
            if (!p.acceptOperator("(")) return fallback;
            const int offset = p.peek().offset;
            const std::int64_t n = p.integer();
            if (n < 0 || n > 9) p.failAt(30088, offset, "datetime/interval precision is out of range");
            p.expectOperator(")");
            return static_cast<int>(n);
        };
        const int days = precision(2);
        p.expectWord("TO");
        p.expectWord("SECOND");
        const int fraction = precision(6);
        c.typeName = "INTERVAL DAY(" + std::to_string(days) + ") TO SECOND(" + std::to_string(fraction) + ")";
        // Its day and fraction digits are in the name only: as a NUMBER's they would limit the days.
        c.length = 11;
    } else if (word == "LONG") {
        c.typeName = p.acceptWord("RAW") ? "LONG RAW" : "LONG";
        c.length = 0;
    } else if (word == "RAW") {
        c.typeName = "RAW";
        c.length = lengthIn(p, 2000, false);
    } else if (word == "CLOB" || word == "NCLOB" || word == "BLOB") {
        c.typeName = word;
        c.length = 4000;
    } else if (word == "BFILE") {
        c.typeName = word;   // the locator BFILENAME gives, kept as a BLOB's bytes are
        c.length = 530;
    } else if (word == "ROWID" || word == "UROWID") {
        c.typeName = "ROWID";
        c.length = 10;
        if (word == "UROWID" && p.isOperator("(")) lengthIn(p, 4000, false);
    } else {
        // [owner.]type: the statement decides whether it names a type of the schema
        c.userTypeOffset = t.offset;
        c.userType = word;
        if (p.acceptOperator(".")) {
            if (!p.peek().is(sql::TokenKind::Identifier)) p.fail(902);
            c.userTypeOwner = word;
            c.userType = p.next().text;
        }
        c.typeName = c.userType;
    }
}

} // namespace engine::ddl
