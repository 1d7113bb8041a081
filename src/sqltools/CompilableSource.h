// Turns the stored source of an object into a text that the PL/SQL editor compiles in the object's own schema.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools {

// The first line is upper-cased. One that does not begin with CREATE (ALL_SOURCE gives
// "PACKAGE BODY K IS") gets "CREATE OR REPLACE  " in front and the owner before the object's name:
// after the kind word and, when the next word is BODY, after that word too. A name that stands
// on a later line gets the owner there. No lines give no lines.
QStringList firstLineRule(const QStringList& lines, const QString& owner);

// A trigger as CREATE OR REPLACE TRIGGER text. The dictionary's description names the trigger
// and its table without owners, and leaves out the WHEN clause: both are put back, so that a
// recompile creates the same trigger in the same schema. A disabled trigger gets DISABLE before
// its WHEN clause, as CREATE OR REPLACE would otherwise enable it.
QString triggerText(const QString& owner, const QString& tableOwner, const QString& description,
                    const QString& whenClause, const QString& body, bool disabled = false);

} // namespace sqltools
