// One grant or revoke over an owner's objects: the typed values checked, the block chosen and run, its result.
#pragma once

#include <QString>
#include <QStringList>

namespace dbaccess {
class Query;
}

namespace deployment {

// The typed values go into the statements the block builds, so they are checked first: owner
// and grantee are names by the rule for typed names, the rights privilege words. The filter and
// the types are bound.
class BulkGrant {
public:
    struct Inputs {
        QString owner;
        QString filter;
        QString types;
        QString rights;
        QString grantee;
        bool revoke = false;
    };

    // What refuses the values, in the program's language; empty when they may run.
    static QString refusal(const Inputs& inputs, bool slovenian);

    // The connected user's own objects (in any letter case) take the own-objects block.
    static bool ownObjects(const QString& owner, const QString& connectedUser);
    // The other-owner block with the first "XXXXX" replaced by the typed owner, quoted in the
    // dictionary's form.
    static QString withOwner(const QString& blockText, const QString& owner);

    // Binds the values and runs the block; its :vIzhod. Throws when the block fails as a whole.
    static QString run(dbaccess::Query& block, const Inputs& inputs);

    // What a block that failed as a whole shows: the fixed text of its variant, then the
    // server's message.
    static QString blockFailure(bool ownObjects, const QString& owner, const QString& serverMessage);

    static bool isOk(const QString& result) { return result == QStringLiteral("OK"); }
    // The result's lines without the empty last one.
    static QStringList listed(const QString& result);
};

} // namespace deployment
