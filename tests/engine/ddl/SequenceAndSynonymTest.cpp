// Sequences (SEQ$ limits and refusals) and synonyms (SYN$, public and private).
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// SequenceTest adds nothing to DdlTest; its tests drive the fixture's ddl, ddlError, rows and
// scalar helpers against SEQ$ and OBJ$.
class SequenceTest : public DdlTest {};

TEST_F(SequenceTest, CreateRecordsOracleDefaultsAndOptions) {
    ddl("create sequence s1");
    ddl("create sequence plom.s2 start with 10 increment by 5 minvalue 5 maxvalue 100 cycle cache 5 order");
    ddl("create sequence s3 increment by -1 nocache");
    // Rows come back with columns joined by '|' and ordered by name. S1, given no options, gets
    // increment 1, min 1, max 1.0e+28, no cycle, cache 20 and last number 1. S3 counts down, so it
    // gets min -1.0e+27 and max -1, and its last number equals that max of -1. NOCACHE is stored
    // as CACHE 0.
    EXPECT_EQ(rows("SELECT o.\"NAME\", \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", \"CYCLE#\", \"CACHE\", \"LAST_NUMBER\" "
                   "FROM \"SYS.SEQ$\" JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") ORDER BY o.\"NAME\""),
              (std::vector<std::string>{"S1|1|1|1.0e+28|0|20|1", "S2|5|5|100|1|5|10", "S3|-1|-1.0e+27|-1|0|0|-1"}));
    // OBJ$ records a sequence with TYPE# 6.
    EXPECT_EQ(scalar("SELECT \"TYPE#\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'S1'"), "6");
}

TEST_F(SequenceTest, AlterChangesLimitsButNotTheStart) {
    ddl("create sequence s start with 50");
    // ALTER changes increment, max, cycle and cache in place, while LAST_NUMBER stays at the start
    // value of 50.
    ddl("alter sequence s increment by 2 maxvalue 1000 nocycle cache 10");
    EXPECT_EQ(scalar("SELECT \"INCREMENT$\" || '|' || \"MAXVALUE\" || '|' || \"CACHE\" || '|' || \"LAST_NUMBER\" FROM \"SYS.SEQ$\""),
              "2|1000|10|50");
    // A START WITH in ALTER is refused outright. A new MAXVALUE of 10, below the current
    // LAST_NUMBER of 50, is refused with its own code.
    EXPECT_EQ(ddlError("alter sequence s start with 1"), 2283);
    EXPECT_EQ(ddlError("alter sequence s maxvalue 10"), 4009);
}

TEST_F(SequenceTest, InconsistentOptionsAreRefused) {
    // Each statement is checked on its own, so S never exists between cases. A CACHE of 1 is
    // refused, and so is a cycling sequence that would cache 20 values in a range of 1 to 10 that
    // holds only ten.
    const std::pair<const char*, int> cases[] = {
        {"create sequence s start with 0", 4006},
        {"create sequence s maxvalue 10 start with 11", 4008},
        {"create sequence s increment by 0", 4002},
        {"create sequence s minvalue 10 maxvalue 5", 4004},
        {"create sequence s cache 1", 4010},
        {"create sequence s maxvalue 10 cycle cache 20", 4013},
        {"create sequence s bogus", 933},
        {"drop sequence nosuch", 2289},
        {"alter sequence nosuch nocache", 2289},
    };
    for (const auto& [statement, code] : cases) EXPECT_EQ(ddlError(statement), code) << statement;
    // A sequence shares its name space with tables, so the table S blocks CREATE SEQUENCE S.
    ddl("create table s (a number)");
    EXPECT_EQ(ddlError("create sequence s"), 955);
}

class SynonymTest : public DdlTest {};

TEST_F(SynonymTest, PrivateAndPublicSynonymsNameTheirTargets) {
    // Unqualified targets take the creator's schema PLOM, and qualified ones keep theirs. OWNER#
    // 10 is the creating user's number for both private synonyms.
    ddl("create synonym pr for direru.pr107par");
    ddl("create synonym loc for pr107par");
    // The context must hold both public-synonym privileges; without them the refusals test below
    // expects creating and dropping public synonyms to fail.
    context_.privileges = {"CREATE PUBLIC SYNONYM", "DROP PUBLIC SYNONYM"};
    ddl("create public synonym remote for zgodovina@tarvel.world");
    // The public synonym is owned by OWNER# 1, has an empty OWNER, and keeps the part after @ in
    // NODE.
    EXPECT_EQ(rows("SELECT o.\"OWNER#\", o.\"NAME\", s.\"OWNER\", s.\"NAME\", s.\"NODE\" FROM \"SYS.SYN$\" s "
                   "JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") ORDER BY o.\"NAME\""),
              (std::vector<std::string>{"10|LOC|PLOM|PR107PAR|", "10|PR|DIRERU|PR107PAR|",
                                        "1|REMOTE||ZGODOVINA|TARVEL.WORLD"}));
    ddl("drop public synonym remote");
    // Dropping the public synonym a second time finds nothing and gives its own code.
    EXPECT_EQ(ddlError("drop public synonym remote"), 1432);
}

TEST_F(SynonymTest, ReplaceOnlyWithOrReplace) {
    ddl("create synonym s for a");
    // Without OR REPLACE, an existing synonym name is refused. With it, the target changes in
    // place to B, but OR REPLACE never takes over a table's name.
    EXPECT_EQ(ddlError("create synonym s for b"), 955);
    ddl("create or replace synonym s for b");
    EXPECT_EQ(scalar("SELECT \"NAME\" FROM \"SYS.SYN$\""), "B");
    ddl("create table t (a number)");
    EXPECT_EQ(ddlError("create or replace synonym t for b"), 955);
}

TEST_F(SynonymTest, RefusalsCarryOracleNumbers) {
    // Here the context holds no public-synonym privileges. Dropping or creating a public synonym,
    // and creating a synonym in another user's schema, all give the same privilege code. A missing
    // FOR clause is a syntax error.
    const std::pair<const char*, int> cases[] = {
        {"drop synonym nosuch", 1434},
        {"drop public synonym nosuch", 1031},
        {"create public synonym x for y", 1031},
        {"create synonym direru.x for y", 1031},
        {"create synonym x", 905},
    };
    for (const auto& [statement, code] : cases) EXPECT_EQ(ddlError(statement), code) << statement;
}

} // namespace engine::ddl::test
