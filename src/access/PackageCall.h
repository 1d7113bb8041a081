// Calls into a stored package: builds the PL/SQL block with binds and runs it as a Query.
#pragma once

#include "access/VariableType.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace dbaccess {

class Session;

// An argument that receives a value: pass PackageCall::out(...) in the argument list and read
// the value with parameter(i) after the call.
struct OutParameter {
    VariableType type = VariableType::String;
    int size = 0;
    QVariant value;      // sent IN as well, for IN OUT parameters
};

class PackageCall {
public:
    // `packageName` is "OWNER.PACKAGE" or "PACKAGE"; it is written into the block as given.
    PackageCall(Session& session, const QString& packageName);

    static QVariant out(VariableType type, int size = 0);
    static QVariant inOut(VariableType type, const QVariant& value, int size = 0);

    // Positional arguments: a plain QVariant is an IN argument whose kind follows its type
    // (integer, floating, date, bytes, else text); a null QVariant is NULL.
    void callProcedure(const QString& name, const QVariantList& arguments = {});
    QVariant callFunction(const QString& name, VariableType resultType, const QVariantList& arguments = {});
    QString callStringFunction(const QString& name, const QVariantList& arguments = {});
    qint64 callIntegerFunction(const QString& name, const QVariantList& arguments = {});
    double callFloatFunction(const QString& name, const QVariantList& arguments = {});

    // The value of the argument at `index` (0-based) after the last call: OUT values, or the
    // IN value as sent.
    QVariant parameter(int index) const;
    const QString& packageName() const { return package_; }

    // The block a call runs, e.g. "begin :RESULT := PLOM.PCKLOGPARAM.getUser; end;".
    static QString blockText(const QString& package, const QString& member, int argumentCount, bool isFunction);

private:
    QVariant call(const QString& name, const QVariantList& arguments, bool isFunction, VariableType resultType);

    Session& session_;
    QString package_;
    QVariantList parameters_;
};

} // namespace dbaccess

Q_DECLARE_METATYPE(dbaccess::OutParameter)
