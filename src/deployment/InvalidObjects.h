// An owner's PL/SQL objects and views: the listing, compiling one or all of them, and dropping one.
#pragma once

#include "access/OracleError.h"
#include "access/Query.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace dbaccess {
class DataSet;
class Session;
}

namespace deployment {

// An object as the listing names it: the owner, the full name and the type as the dictionary
// gives them ("PACKAGE BODY" for a body).
struct ObjectRef {
    QString owner;
    QString name;
    QString type;
    bool operator==(const ObjectRef&) const = default;
};

enum class CompileOutcome { Valid, StillInvalid, Failed };

struct CompileResult {
    CompileOutcome outcome = CompileOutcome::Valid;
    std::optional<dbaccess::OracleError> error;   // with Failed: why nothing was compiled
};

// The statements run on one session; compile() and its pass may run on a worker thread, one
// call at a time. Owner and name go into ALTER and DROP as quoted identifiers, so that a name
// the dictionary holds in mixed case reaches its object; a name with a double quote is refused
// before anything runs.
class InvalidObjects {
public:
    enum class Listing { Invalid, All };
    enum class Order { Type, Name, LastModification };

    explicit InvalidObjects(dbaccess::Session& session);

    // The listing's last line: the invalid listing in compile order, the full one as chosen.
    static QString orderLine(Listing listing, Order order);
    // Puts the listing's statement and variables on `quInvalid` (closed first): :lastnik the
    // owner, :stat "INVALID" or "ALL", :ime a LIKE pattern or empty for all names.
    static void prepareListing(dbaccess::DataSet& quInvalid, Listing listing, Order order, const QString& owner,
                               const QString& stat, const QString& ime);
    // Prepares and opens the listing with every row fetched, so that a grid showing it never
    // reads from the session; for a worker holding the session.
    static void openListing(dbaccess::DataSet& quInvalid, Listing listing, Order order, const QString& owner,
                            const QString& stat, const QString& ime);
    // The owner's compile errors, every row fetched; for a worker holding the session.
    static void openErrors(dbaccess::DataSet& quErrors, const QString& owner);
    // The object of a fetched row of the listing.
    static ObjectRef objectAt(const dbaccess::DataSet& quInvalid, int row);
    // Every object of the listing, in its order (the rest is fetched first).
    static std::vector<ObjectRef> objectsOf(dbaccess::DataSet& quInvalid);

    // Why the object cannot be named in a statement, or nothing when it can.
    static std::optional<dbaccess::OracleError> refusal(const ObjectRef& object);
    // ALTER ... COMPILE: a package specification with "PACKAGE", a body as the package with
    // "BODY", every other kind with nothing after COMPILE.
    static QString compileStatement(const ObjectRef& object);
    static QString dropStatement(const ObjectRef& object);

    // Compiles the object and looks it up: valid, still invalid, or failed with the error of
    // the compile statement (the object then is as it was).
    CompileResult compile(const ObjectRef& object);
    // Throws the look-up's error.
    bool stillInvalid(const ObjectRef& object);
    // Throws the refusal or the server's error.
    void drop(const ObjectRef& object);

    // One pass: each object in turn until the list ends or `cancel` is set, which is read
    // before each object. Every compiled object is reported with its result.
    void compileAll(const std::vector<ObjectRef>& objects, const std::atomic<bool>& cancel,
                    const std::function<void(const ObjectRef&, const CompileResult&)>& report);

    dbaccess::Query quExecute;        // the compile statement
    dbaccess::Query quCheckInvalid;   // the still-invalid look-up
    dbaccess::Query quDyn;            // the drop statement
};

} // namespace deployment
