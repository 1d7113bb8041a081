#include "engine/plsql/builtins/DbmsCrypto.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/UtlRaw.h"

#include <openssl/evp.h>

#include <map>

namespace engine::plsql {

namespace {

// The package's numbers for its hash algorithms.
const std::map<std::string, std::int64_t>& hashConstants() {
    static const std::map<std::string, std::int64_t> constants = {
        {"HASH_MD4", 1}, {"HASH_MD5", 2}, {"HASH_SH1", 3}, {"HASH_SH256", 4}, {"HASH_SH384", 5}, {"HASH_SH512", 6},
    };
    return constants;
}

const EVP_MD* digestOf(std::int64_t type) {
    switch (type) {
    case 1: return EVP_md4();
    case 2: return EVP_md5();
    case 3: return EVP_sha1();
    case 4: return EVP_sha256();
    case 5: return EVP_sha384();
    case 6: return EVP_sha512();
    default: return nullptr;
    }
}

} // namespace

DbmsCrypto::DbmsCrypto() {
    // SRC is taken as the caller holds it: RAW and BLOB as bytes, CLOB and text as their characters' bytes.
    members_ = {
        {"HASH", {inParam("SRC", OraType::Blob), inParam("TYP", OraType::Number)}, OraType::Raw},
    };
}

std::optional<Value> DbmsCrypto::constant(const std::string& name) const {
    auto it = hashConstants().find(name);
    if (it == hashConstants().end()) return std::nullopt;
    return Value::integer(it->second);
}

Value DbmsCrypto::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext&) {
    if (member.name != "HASH") throw unimplemented("DBMS_CRYPTO." + member.name);
    const EVP_MD* digest = digestOf(integerArgument(args[1]).value_or(0));
    // ORA-28817: PL/SQL function returned an error (the package's own error for a bad algorithm)
    if (!digest) throw oraError(28817, "PL/SQL function returned an error.");
    std::vector<unsigned char> source;
    if (args[0].isBlob()) {
        source = args[0].asBlob().bytes;
    } else if (!args[0].isNull()) {
        const std::string text = textArgument(args[0]);
        source.assign(text.begin(), text.end());
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(source.data(), source.size(), out, &size, digest, nullptr)) {
        // OpenSSL 3 leaves MD4 to its legacy provider, which may not be loaded
        throw unimplemented("DBMS_CRYPTO.HASH with this algorithm");
    }
    return rawValue(std::vector<unsigned char>(out, out + size));
}

} // namespace engine::plsql
