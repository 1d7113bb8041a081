// Binds a parse tree to the dictionary: names to tables and columns, binds to parameters,
// Oracle types and conversions to every expression. Builds a new bound tree.
#pragma once

#include "engine/sql/Ast.h"
#include "engine/sql/Bound.h"
#include "engine/sql/CompileContext.h"

namespace engine::sql {

// Which clause an expression stands in: decides what it may contain.
enum class Clause { SelectList, Where, On, GroupBy, Having, OrderBy, ConnectBy, Values, Set, Returning, Check };

// The clauses where a group function is ORA-00934.
bool aggregatesForbidden(Clause clause);

// The FROM items visible at one query level, inside those of enclosing levels.
struct Scope {
    std::vector<bound::Source>* sources = nullptr;
    const Scope* parent = nullptr;
    bound::Hierarchy* hierarchy = nullptr;   // LEVEL and PRIOR are valid here (and the walk may carry more)
    bool inPrior = false;                          // names bind to the parent row
    bool unqualifiedColumns = false;               // RETURNING: SQLite wants bare names
};

class Resolver {
public:
    explicit Resolver(CompileContext& context) : context_(context) {}

    bound::QueryPtr resolveQuery(const ast::Query& query, const Scope* outer, bool topLevel = false);
    bound::Dml resolveDml(const ast::Statement& statement);
    bound::ExprPtr resolveExpr(const ast::Expr& expr, const Scope& scope, Clause clause);

    // For a bound top-level query: FOR UPDATE details.
    struct LockInfo {
        bool forUpdate = false;
        bool nowait = false;
        std::vector<std::pair<std::int64_t, int>> rowidColumns;
    };
    const LockInfo& locks() const { return locks_; }

    // A table or view named in the statement, checked for `privilege`.
    ObjectInfo findTable(const std::string& owner, const std::string& name, const std::string& link,
                         const std::string& privilege, int offset);
    bound::Source tableSource(const ObjectInfo& object, const std::string& alias);
    // The columns an inline view's query gives it.
    static std::vector<ColumnInfo> viewColumns(const bound::Query& query);

private:
    // ResolveSelect.cpp
    std::shared_ptr<bound::Block> resolveBlock(const ast::Query& query, const Scope* outer, bool topLevel,
                                               std::vector<ColumnDescription>& columns);
    void addFromItem(const ast::FromItem& item, bound::SourceJoin join, const Scope* outer,
                     std::vector<bound::Source>& sources, std::vector<std::pair<std::size_t, const ast::Expr*>>& ons);
    void joinUsing(const ast::FromItem& item, std::size_t leftCount, std::vector<bound::Source>& sources);
    void resolveSelectList(const ast::QueryBlock& block, bound::Block& out, const Scope& scope);
    void resolveOrderBy(const std::vector<ast::OrderItem>& items, const ast::QueryBlock* block, bound::Block* out,
                        const Scope* scope, std::vector<bound::OrderTerm>& terms, const std::vector<ColumnDescription>& columns);
    void resolveForUpdate(const ast::ForUpdate& forUpdate, bound::Block& block, const Scope& scope);
    void splitWhere(const ast::Expr* where, std::vector<const ast::Expr*>& conjuncts);
    bound::ExprPtr rownumLimit(const ast::Expr& conjunct, const Scope& scope);
    void checkGrouping(const bound::Block& block);

    void resolveDefaults(bound::Dml& dml);
    bound::ExprPtr columnDefault(const ColumnInfo& column, int offset);
    bound::ExprPtr nullSkippingLag(bool lag, std::vector<bound::ExprPtr> args, OraType type, int size,
                                   std::shared_ptr<bound::Window>& window, int offset);
    // ResolveErrorLogging.cpp: LOG ERRORS' table (ORA-00942 without one, INSERT privilege needed),
    // tag and reject limit.
    std::shared_ptr<bound::ErrorLogTarget> resolveErrorLogging(const ast::ErrorLogging& logging, const bound::Dml& dml);
    // INSERT ... SELECT into a CHAR column: the query's column `index` padded as the column stores it.
    void padForColumn(bound::Query& query, std::size_t index, const ColumnInfo& column);
    bound::ExprPtr identityOnNull(bound::ExprPtr value, const ColumnInfo& column);
    static bool isPlainDefault(const std::string& text);

    // ResolveReadPath.cpp: an INDEX hint that lets a table be read from its index alone, and the
    // guard that makes reading a damaged row fail (or pass over a marked block).
    void applyIndexHints(const std::string& hint, bound::Block& block);
    void guardDamagedBlocks(bound::Block& block);
    void guardDamagedTarget(bound::Dml& dml);

    // ResolveHierarchy.cpp
    void resolveHierarchy(const ast::QueryBlock& block, bound::Block& out, const Scope& scope);
    // SYS_CONNECT_BY_PATH, CONNECT_BY_ROOT and CONNECT_BY_ISLEAF: values the walk carries along.
    bound::ExprPtr resolveWalkFunction(const ast::Expr& expr, const Scope& scope, Clause clause);

    // ResolveExpression.cpp
    bound::ExprPtr resolveName(const ast::Expr& expr, const Scope& scope, Clause clause);
    bound::ExprPtr findColumn(const std::vector<std::string>& parts, const Scope& scope, int offset);
    bound::ExprPtr resolveComparison(const ast::Expr& expr, const Scope& scope, Clause clause);
    // An operand of a comparison or IN, where a row of values (a, b) may stand.
    bound::ExprPtr resolveOperand(const ast::Expr& expr, const Scope& scope, Clause clause);
    bound::ExprPtr resolveArithmetic(const ast::Expr& expr, const Scope& scope, Clause clause);
    bound::ExprPtr resolveCase(const ast::Expr& expr, const Scope& scope, Clause clause);
    bound::ExprPtr resolveQuantified(const ast::Expr& expr, const Scope& scope, Clause clause);
    bound::QueryPtr resolveSubquery(const ast::Query& query, const Scope& scope);

    // ResolveAnalytic.cpp
    static bool isAnalyticOnly(const std::string& name);
    bound::ExprPtr resolveAnalytic(const ast::Expr& expr, const Scope& scope, Clause clause);
    std::shared_ptr<bound::Window> resolveWindow(const ast::WindowSpec& spec, const Scope& scope, Clause clause);

    // ResolveFunction.cpp
    bound::ExprPtr resolveCall(const ast::Expr& expr, const Scope& scope, Clause clause);
    // CAST(x AS type): the type comes as the parser wrote it out, e.g. "VARCHAR2(30)".
    bound::ExprPtr resolveCast(const ast::Expr& expr, bound::ExprPtr value, int offset);
    bound::ExprPtr resolveWithinGroup(const ast::Expr& expr, std::vector<bound::ExprPtr> args, const Scope& scope,
                                      Clause clause);
    bound::ExprPtr resolveStoredCall(const ast::Expr& expr, std::vector<bound::ExprPtr> args, bool mustExist);

    // ResolveCollection.cpp: TABLE(collection) in FROM, its rows with the columns of its type.
    bound::Source collectionSource(const ast::FromItem& item, const Scope* outer);
    // (SELECT ORA_COLLECT(c1, c2, ...) FROM (rows)): the rows of a query packed as one collection.
    bound::ExprPtr packedRows(bound::QueryPtr rows, int offset);

    // ResolveLateral.cpp: a LATERAL inline view or the right side of APPLY, which reads the
    // columns of `left` (the sources before it at its level).
    bound::Source lateralSource(const ast::FromItem& item, const Scope* outer, std::vector<bound::Source>& left);
    // A column of `source` as an expression (`alias` qualifies it, empty for none); a virtual
    // column's is its expression over the source's other columns (VirtualColumns.cpp).
    bound::ExprPtr sourceColumn(const std::string& alias, const bound::Source& source, const ColumnInfo& column,
                                int offset);
    bound::ExprPtr virtualColumn(const std::string& alias, const bound::Source& source, const ColumnInfo& column,
                                 int offset);
    // CAST(MULTISET(query) AS type), COLLECT(x), CAST(x AS type), CARDINALITY(x): null for other calls.
    bound::ExprPtr resolveCollectionFunction(const ast::Expr& expr, const Scope& scope, Clause clause);
    // TYPE(e1, e2, ...) of a collection type of the schema, packed as one value; null for other names.
    bound::ExprPtr typeConstructor(const ast::Expr& expr, std::vector<bound::ExprPtr>& args);

    // ResolveObjectValue.cpp: values of the object and collection types of the schema.
    // The type of the schema `qualified` (OWNER.NAME) names, or nothing.
    static std::optional<ObjectInfo> schemaTypeNamed(SchemaLookup& schema, const std::string& qualified);
    // ALIAS.COLUMN.ATTRIBUTE... of an object column; null when the name is no such path.
    bound::ExprPtr attributePath(const std::vector<std::string>& parts, const Scope& scope, int offset);
    // SET alias.column.attribute... = value: the column's object with that attribute changed.
    bound::ExprPtr attributeAssignment(const ColumnInfo& column,
                                       const std::vector<std::string>& attributes, bound::ExprPtr value, int offset);
    // The object a method call alias.column[.attribute...].method() is made on; null for other names.
    bound::ExprPtr methodTarget(const std::vector<std::string>& parts, const Scope& scope, int offset);
    // VALUE(alias) and OBJECT_VALUE of an object table's row; null for other expressions.
    bound::ExprPtr rowObject(const ast::Expr& expr, const Scope& scope);
    // INSERT INTO object_table VALUES (object): the object's attributes, one per column; none
    // when the target is no object table or the value no object of its type.
    std::vector<bound::ExprPtr> objectRowValues(const bound::Source& target, const ast::Expr& value);
    // TYPE(a1, a2, ...) of an object type: the attributes packed as one value.
    bound::ExprPtr objectConstructor(const ObjectInfo& type, std::vector<bound::ExprPtr>& args, int offset);
    // TABLE(alias.column): the collection is a column of a FROM item to the left.
    static bool readsLeftColumn(const ast::FromItem& item, const std::vector<bound::Source>& left);
    // The type of the schema a collection expression of TABLE() has, from its bound value.
    std::optional<ObjectInfo> typeOfValue(const bound::Expr& value);
    // How a client is shown the values of the type (ObjectValue.h).
    std::string typeShape(const std::string& schemaType, int depth = 0);
public:
    // The object and collection columns of a query for a client: as text, the way Oracle's
    // tools show them. PL/SQL fetches them whole instead.
    void presentObjects(bound::Query& query);
private:

    CompileContext& context_;
    LockInfo locks_;
};

} // namespace engine::sql
