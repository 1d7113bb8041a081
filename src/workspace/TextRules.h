// Text rules the shared services offer every window: path split, schema-name substitution, trailing semicolon, live query, field separator.
#pragma once

#include <QString>

namespace workspace {

// Splits at the last path separator; the folder keeps its separator. Both "\" (Windows paths in
// settings and scripts) and "/" (paths from this system's file dialogs) count as separators.
void FileDirName(const QString& niz, QString& fileName, QString& FileDir);

// Replaces each occurrence of `nizOld` (found without regard to case) that follows one of the
// separators "\n\r\t+*. (=,<>/'"; one at the very start of the text, or directly after the
// previous occurrence, stays; so does one that is the start of a longer name ("TO ZDR" in
// "TO ZDRAVNIK"). Untouched text keeps its case.
QString zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew);

// The owners PLOM and DIRERU of a statement replaced by those of an installation (`plomOwner`,
// `fakturOwner`), as whole names, quoted or not; kind "SKRIPTA" is the thorough one used for scripts.
QString zamenjave(const QString& niz, const QString& tip, const QString& plomOwner, const QString& fakturOwner);

// Drops the last semicolon of a SQL statement that has at least 20 blanks or line ends after it;
// a block (END within the 11 characters before the semicolon) keeps it.
QString f_venPodpicje(const QString& niz);

// Every occurrence of `find` (case-sensitive) replaced; the inserted text is never searched again.
QString replaceAll(const QString& text, const QString& find, const QString& replacement);

struct LiveQuery {
    QString text;
    bool refusedGroupBy = false;   // the caller shows the refusal
};

// A query rewritten so that its rows can be edited: the ROWID of its table added to the select
// list, qualified by the table's alias, or by the alias "xxx" that the rule gives the table.
// The statement is read token by token at its outermost level, so that only a query of one table
// (with a real alias or none) is changed: a join, a list of tables, a set operation or DISTINCT
// leaves it as it is, and FOR UPDATE, CONNECT BY or a qualified column are never taken for aliases.
LiveQuery postaviLiveQuery(const QString& tekst);

// The text shown when a query with GROUP BY cannot be made live.
QString liveQueryGroupByMessage();

// The column separator of the setting CURR_DESCRIPTOR: "#" and a number give the character of
// that code ("#9" a tab); anything else is the separator itself.
QString pretvoriDescriptor(const QString& currDescriptor);

} // namespace workspace
