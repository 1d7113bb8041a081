// The statements of the errors window and the version check: listings, compile errors and version tags.
#pragma once

#include <QString>
#include <QStringList>

namespace deployment::queries {

// quInvalid without its order line. Beside the columns shown (names cut to 40 characters), the
// listing carries the owner and the full name, which compiling and dropping need: a cut name
// compiles nothing or drops another object.
inline QStringList invalidObjects() {
    return {QStringLiteral("select substr(object_name,1,40) object_name,object_type||'     ' object_type,status,"),
            QStringLiteral("          substr(timestamp,9,2)||'.'||substr(timestamp,6,2)||'.'||substr(timestamp,1,4)||'  '||substr(timestamp,12,5)||"),
            QStringLiteral("           '                ' last_modification ,timestamp,"),
            QStringLiteral("          decode(object_Name,'GETSEQUENCE','@',"),
            QStringLiteral("          decode(object_type,'PACKAGE','A',"),
            QStringLiteral("          decode(object_type,'PACKAGE BODY','B','C'))) poz,"),
            QStringLiteral("          owner,object_name full_name"),
            QStringLiteral("from all_objects"),
            QStringLiteral("where  owner=:lastnik and "),
            QStringLiteral("   (:stat like 'ALL' or status='INVALID' )  and (:ime is null  or object_name like :ime) and "),
            QStringLiteral("    object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')")};
}

// The order lines of quInvalid: the invalid listing in the order in which objects compile best
// (GETSEQUENCE, package specifications, bodies, the rest), the full listing as the user picks.
inline QString orderInvalid() { return QStringLiteral("order by Poz,object_type,object_name"); }
inline QString orderByType() { return QStringLiteral("order by object_type,object_name"); }
inline QString orderByLastModification() { return QStringLiteral("order by timestamp desc"); }
inline QString orderByName() { return QStringLiteral("order by object_name"); }

inline QStringList errors() {
    return {QStringLiteral("select * from all_errors where owner=:lastnik"), QStringLiteral(" order by name,sequence")};
}

// Whether the object just compiled is still invalid.
inline QStringList checkInvalid() {
    return {QStringLiteral("select object_name from all_objects"),
            QStringLiteral("  where owner=:upor and object_name=:ime and object_type=:tip and status='INVALID'")};
}

// The version check's three reads, each with :upor the owner.
inline QStringList verObjects() {
    return {QStringLiteral("select object_type,object_name,timestamp  from all_objects"),
            QStringLiteral("  where owner=:upor and"),
            QStringLiteral("   object_type in ('TRIGGER','PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY') "),
            QStringLiteral("order by object_type,object_name")};
}

// Ordered by line too, so that of several tag lines of one object the last one wins.
inline QStringList verTagLines() {
    return {QStringLiteral("select name,type,text from all_source"), QStringLiteral("  where owner=:upor  "),
            QStringLiteral("       and instr(text,'ORVI_VERSION')<>0"), QStringLiteral("order by type,name,line")};
}

inline QStringList verTriggers() {
    return {QStringLiteral("select trigger_name,trigger_body from all_triggers"), QStringLiteral("  where owner=:upor  "),
            QStringLiteral("order by trigger_name")};
}

} // namespace deployment::queries
