// Statement texts reach the engine whole: an open comment is refused, a NUL inside a literal is
// kept as data in SQL and in PL/SQL.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;
using namespace std::string_literals;

namespace {

class StatementText : public ServerFixture {};

TEST_F(StatementText, UnterminatedCommentFailsWithOra01742) {
    auto s = logon("plom", "plom");
    const auto before = rows(*s, "select count(*) from pr107par");
    for (const char* text : {"select 1 from dual /* the rest", "begin null; end; /* never closed",
                             "delete from pr107par /* where 1 = 0"}) {
        BindSet binds;
        try {
            s->execute(text, binds);
            ADD_FAILURE() << text;
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), 1742) << text;
            EXPECT_EQ(e.message(), "ORA-01742: comment not properly terminated") << text;
        }
    }
    EXPECT_EQ(rows(*s, "select count(*) from pr107par"), before);
}

TEST_F(StatementText, NulInsideALiteralIsKept) {
    auto s = logon("plom", "plom");
    exec(*s, "create table t (id number, txt varchar2(20))");
    exec(*s, "insert into t values (1, 'a\0b''c\0')"s);
    exec(*s, "begin insert into t values (2, 'x\0y'); end;"s);
    EXPECT_EQ(rows(*s, "select id, length(txt), txt from t order by id"),
              (std::vector<std::string>{"1|6|a\0b'c\0"s, "2|3|x\0y"s}));
    EXPECT_EQ(rows(*s, "select id from t where txt = 'x\0y'"s), std::vector<std::string>{"2"});
    // Outside a literal a NUL is no character of the language, and never the end of the text.
    EXPECT_EQ(errorOf(*s, "select id from t\0 where id = 1"s), 911);
}

} // namespace
