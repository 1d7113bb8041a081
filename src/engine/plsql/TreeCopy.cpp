/*
 * Makes a deep copy of a parsed Unit. TreeCopier starts from the unit's top-level pointers and
 * lists. node() copies each shared_ptr node once, records the copy in copies_ under the original's
 * address, then calls the children overload for the node's type, which replaces every child
 * pointer with the child's copy. Because copies_ is checked before anything is copied, a node
 * reached along two paths maps to one copy, so sharing in the input survives into the output. Each
 * copyTree call uses a fresh copier, so no copies carry over between units.
 */
#include "engine/plsql/TreeCopy.h"

#include <unordered_map>

namespace engine::plsql {

namespace {

class TreeCopier {
public:
    Unit copy(const Unit& parsed) {
        // The plain copy leaves every pointer still aimed at the parser's nodes. Each pointer is
        // swapped for its copy below.
        Unit u = parsed;
        u.block = node(parsed.block);
        u.sub = node(parsed.sub);
        // These walk u's own lists, which came from parsed in the plain copy, and replace each
        // element's pointers in place.
        decls(u.packageDecls);
        stmts(u.initBody);
        handlers(u.initHandlers);
        u.whenCondition = node(parsed.whenCondition);
        return u;
    }

private:
    template <class T>
    std::shared_ptr<T> node(const std::shared_ptr<T>& from) {
        if (!from) return nullptr;
        auto done = copies_.find(from.get());
        if (done != copies_.end()) return std::static_pointer_cast<T>(done->second);
        // The new node is copy-constructed, so its child pointers still refer to the originals
        // until children() re-points them.
        auto to = std::make_shared<T>(*from);
        // The copy is recorded before its children are visited. A child that leads back to this
        // node therefore gets this copy instead of starting a second one.
        copies_.emplace(from.get(), to);
        children(*to);
        return to;
    }

    void exprs(std::vector<ExprPtr>& list) {
        for (auto& e : list) e = node(e);
    }
    void stmts(std::vector<StmtPtr>& list) {
        for (auto& s : list) s = node(s);
    }
    void params(std::vector<ParamDecl>& list) {
        for (auto& p : list) p.defaultValue = node(p.defaultValue);
    }
    void handlers(std::vector<Handler>& list) {
        for (auto& h : list) stmts(h.body);
    }
    void decls(std::vector<Decl>& list) {
        for (auto& d : list) {
            d.var = node(d.var);
            d.cursor = node(d.cursor);
            d.type = node(d.type);
            d.exception = node(d.exception);
            d.sub = node(d.sub);
        }
    }

    void children(Expr& e) {
        exprs(e.args);
        exprs(e.boundArgs);
        e.sql = node(e.sql);
    }
    void children(SqlText& s) {
        exprs(s.into);
        exprs(s.binds);
    }
    void children(Stmt& s) {
        s.target = node(s.target);
        s.value = node(s.value);
        // Each branch pairs a condition with the statements it guards, and both are re-pointed in
        // place.
        for (auto& [condition, body] : s.branches) {
            condition = node(condition);
            stmts(body);
        }
        stmts(s.elseBody);
        stmts(s.body);
        s.low = node(s.low);
        s.high = node(s.high);
        s.cursor = node(s.cursor);
        s.sql = node(s.sql);
        s.block = node(s.block);
        exprs(s.into);
        exprs(s.usingArgs);
        s.limit = node(s.limit);
        s.indicesOf = node(s.indicesOf);
    }
    void children(Block& b) {
        decls(b.decls);
        stmts(b.body);
        handlers(b.handlers);
    }
    void children(VarDecl& v) { v.init = node(v.init); }
    void children(CursorDecl& c) {
        params(c.params);
        c.query = node(c.query);
    }
    // These two overloads re-point nothing, so whatever these nodes hold stays as the plain copy
    // left it.
    void children(TypeDecl&) {}
    void children(ExceptionDecl&) {}
    void children(Subprogram& s) {
        params(s.params);
        s.body = node(s.body);
    }

    // Keyed by the original node's address. The copy is type-erased so that one map serves every
    // node type, and node() casts it back to T.
    std::unordered_map<const void*, std::shared_ptr<void>> copies_;
};

} // namespace

Unit copyTree(const Unit& parsed) { return TreeCopier().copy(parsed); }

} // namespace engine::plsql
