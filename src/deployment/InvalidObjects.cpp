// An owner's PL/SQL objects and views: the listing, compiling one or all of them, and dropping one.
#include "deployment/InvalidObjects.h"

#include "access/DataSet.h"
#include "access/OracleName.h"
#include "deployment/ObjectQueries.h"

namespace deployment {

namespace {

// Quotes owner and name as one qualified name; refusal() has already kept out names with a double
// quote.
QString qualified(const ObjectRef& object) {
    return dbaccess::quotedName(object.owner, object.name);
}

} // namespace

// The look-up's statement and its three variables are set once here, so stillInvalid() only fills
// in values on each call.
InvalidObjects::InvalidObjects(dbaccess::Session& session) : quExecute(session), quCheckInvalid(session), quDyn(session) {
    quCheckInvalid.setSql(queries::checkInvalid());
    for (const char* name : {"upor", "ime", "tip"})
        quCheckInvalid.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
}

// Example: Listing::Invalid with Order::Type still gives orderInvalid(); Listing::All with
// Order::Name falls to orderByName() after the switch.
QString InvalidObjects::orderLine(Listing listing, Order order) {
    if (listing == Listing::Invalid)
        return queries::orderInvalid();
    switch (order) {
    case Order::Type: return queries::orderByType();
    case Order::LastModification: return queries::orderByLastModification();
    case Order::Name: break;
    }
    return queries::orderByName();
}

void InvalidObjects::prepareListing(dbaccess::DataSet& quInvalid, Listing listing, Order order, const QString& owner,
                                    const QString& stat, const QString& ime) {
    quInvalid.close();
    // The order line is appended as the last line of the listing's statement.
    quInvalid.setSql(queries::invalidObjects() << orderLine(listing, order));
    // Clears whatever variables the data set held before, so a set reused for another statement
    // gets only these three.
    quInvalid.deleteVariables();
    for (const char* name : {"lastnik", "stat", "ime"})
        quInvalid.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quInvalid.setVariable(QStringLiteral("lastnik"), owner);
    quInvalid.setVariable(QStringLiteral("stat"), stat);
    quInvalid.setVariable(QStringLiteral("ime"), ime);
}

void InvalidObjects::openListing(dbaccess::DataSet& quInvalid, Listing listing, Order order, const QString& owner,
                                 const QString& stat, const QString& ime) {
    prepareListing(quInvalid, listing, order, owner, stat, ime);
    quInvalid.open();
    quInvalid.fetchAll();
    quInvalid.first();
}

void InvalidObjects::openErrors(dbaccess::DataSet& quErrors, const QString& owner) {
    quErrors.close();
    quErrors.setSql(queries::errors());
    quErrors.deleteVariables();
    quErrors.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quErrors.setVariable(QStringLiteral("lastnik"), owner);
    quErrors.open();
    quErrors.fetchAll();
    quErrors.first();
}

// Reads row `row` by index, whichever record is current.
ObjectRef InvalidObjects::objectAt(const dbaccess::DataSet& quInvalid, int row) {
    const auto text = [&](const char* field) {
        return quInvalid.field(row, quInvalid.fieldIndex(QString::fromLatin1(field))).asString();
    };
    return ObjectRef{text("OWNER"), text("FULL_NAME"), text("OBJECT_TYPE")};
}

std::vector<ObjectRef> InvalidObjects::objectsOf(dbaccess::DataSet& quInvalid) {
    std::vector<ObjectRef> objects;
    // A closed listing gives an empty list rather than an error.
    if (!quInvalid.isOpen())
        return objects;
    // A listing read whole never goes back to the session here.
    if (quInvalid.canFetchMore())
        quInvalid.fetchAll();
    // recordCount() is read after fetchAll(), so it counts every row of the listing.
    objects.reserve(static_cast<std::size_t>(quInvalid.recordCount()));
    for (int row = 0; row < quInvalid.recordCount(); ++row)
        objects.push_back(objectAt(quInvalid, row));
    return objects;
}

std::optional<dbaccess::OracleError> InvalidObjects::refusal(const ObjectRef& object) {
    for (const QString* part : {&object.owner, &object.name}) {
        if (part->contains(u'"'))
            return dbaccess::OracleError(0, QStringLiteral("The name %1.%2 holds a double quote; it cannot be named in a "
                                                           "statement, so nothing was run for it.")
                                                .arg(object.owner, object.name));
    }
    return std::nullopt;
}

QString InvalidObjects::compileStatement(const ObjectRef& object) {
    QString type = object.type;
    QString option;
    if (type.startsWith(QStringLiteral("PACKAGE"))) {
        // Example: "PACKAGE" has 7 characters, so it compiles as ALTER PACKAGE ... COMPILE
        // PACKAGE; "PACKAGE BODY" has 12, giving ALTER PACKAGE ... COMPILE BODY.
        option = type.size() < 8 ? QStringLiteral("PACKAGE") : QStringLiteral("BODY");
        type = QStringLiteral("PACKAGE");
    }
    // For any other type the option is empty, so the statement ends right after COMPILE.
    return QStringLiteral("ALTER ") + type + u' ' + qualified(object) + QStringLiteral(" COMPILE ") + option;
}

QString InvalidObjects::dropStatement(const ObjectRef& object) {
    return QStringLiteral("DROP ") + object.type + u' ' + qualified(object);
}

CompileResult InvalidObjects::compile(const ObjectRef& object) {
    // A refused name returns Failed without touching the session.
    if (auto refused = refusal(object))
        return CompileResult{CompileOutcome::Failed, refused};
    try {
        quExecute.setSqlText(compileStatement(object));
        quExecute.execute();
        // An object that compiles with errors raises nothing; the dictionary tells.
        return CompileResult{stillInvalid(object) ? CompileOutcome::StillInvalid : CompileOutcome::Valid, std::nullopt};
    } catch (const dbaccess::OracleError& error) {
        return CompileResult{CompileOutcome::Failed, error};
    }
}

bool InvalidObjects::stillInvalid(const ObjectRef& object) {
    quCheckInvalid.setVariable(QStringLiteral("upor"), object.owner);
    quCheckInvalid.setVariable(QStringLiteral("ime"), object.name);
    quCheckInvalid.setVariable(QStringLiteral("tip"), object.type);
    // Any row found counts as still invalid; the query is closed so the next call runs it again.
    quCheckInvalid.execute();
    const bool found = !quCheckInvalid.eof();
    quCheckInvalid.close();
    return found;
}

void InvalidObjects::drop(const ObjectRef& object) {
    // The refusal is thrown as an ordinary OracleError, so callers handle it like a server error.
    if (auto refused = refusal(object))
        throw *refused;
    quDyn.setSqlText(dropStatement(object));
    quDyn.execute();
}

void InvalidObjects::compileAll(const std::vector<ObjectRef>& objects, const std::atomic<bool>& cancel,
                                const std::function<void(const ObjectRef&, const CompileResult&)>& report) {
    for (const ObjectRef& object : objects) {
        // Checked before each object only, so an object already being compiled finishes and is
        // reported before the pass stops.
        if (cancel.load())
            return;
        // report runs on the thread running the pass.
        report(object, compile(object));
    }
}

} // namespace deployment
