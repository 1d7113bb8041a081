// The rules of the system parameter table: which value fields a parameter uses, whether a value fits its definition, and copying the definitions to a partner.
#pragma once

#include "platform/DateTimeFormat.h"

#include <QString>
#include <QStringList>

namespace dbaccess {
class DataSet;
class Session;
}

namespace shell {

// Rows of the pseudo-partner "SETUP" define the parameters; the rows of a real partner carry its
// values. The types are stored as their letter ("C", "N", "D"), the column holding one character.
class SystemParameters {
public:
    static inline const QString kSetup = QStringLiteral("SETUP");

    // The value fields a row's PARAM_VNOS_VREDNOSTI asks for ("1", "2", "3" and "M").
    struct ValueFields {
        bool first = false;
        bool second = false;
        bool third = false;
        bool memo = false;
        bool operator==(const ValueFields&) const = default;
    };
    static ValueFields valueFields(const QString& inputDefinition);

    // The messages a value earns against a type and a set of allowed values separated by commas;
    // none when it fits. The type and the set are tested both, so one value can earn two. An
    // empty value always fits; dates are read in `dates`' short date pattern.
    static QStringList valueRefusals(const QString& value, const QString& type, const QString& allowed,
                                     const platform::DateTimeFormat& dates = platform::DateTimeFormat());

    // The letter a type item of the combo boxes stores ("N - numerično" gives "N").
    static QString typeLetter(const QString& item);
    static const QStringList& typeItems();

    // Opens `dataSet` (the editor's) on `partner`'s rows whose name is like `namePattern` + "%".
    static void open(dbaccess::DataSet& dataSet, const QString& partner, const QString& namePattern);
    // The same with every row fetched and the first current, so that a grid showing the rows
    // never reads from the session; for a worker holding the session.
    static void read(dbaccess::DataSet& dataSet, const QString& partner, const QString& namePattern);

    // Gives `partner` a row for every definition: a missing one is inserted with the definition's
    // type, allowed values and value fields; one that differs in those takes the definition's,
    // keeping its values. Rows without a definition are left alone. The session commits at the
    // end; on an error it commits what was written before, and the error is thrown. Returns the
    // rows inserted or changed.
    struct Copied {
        int inserted = 0;
        int updated = 0;
    };
    static Copied copyDefinitions(dbaccess::Session& session, const QString& partner);
};

} // namespace shell
