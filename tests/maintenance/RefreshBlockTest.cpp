// The refresh block's pieces and checks, the pipe messages and the refresh files.
#include "../platform/QtPrinters.h"

#include "maintenance/RefreshBlockGenerator.h"
#include "maintenance/RefreshFileReader.h"
#include "maintenance/RefreshMessageParser.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace maintenance;

namespace {

// The inputs copy PLOM.SRC into PLOM.DST with the single key "ID NUMBER". The columns are kept in
// the given order, and a column is ticked when its name is in `ticked`.
RefreshInputs tableOf(const QStringList& columns, const QStringList& ticked = {}) {
    RefreshInputs in;
    in.sourceOwner = QStringLiteral("PLOM");
    in.sourceTable = QStringLiteral("SRC");
    in.destOwner = QStringLiteral("PLOM");
    in.destTable = QStringLiteral("DST");
    in.keys = {QStringLiteral("ID NUMBER")};
    for (const QString& c : columns) in.columns.append({c, ticked.contains(c)});
    return in;
}

// Builds the names "C1" to "Cn", used where only the number of columns matters.
QStringList names(int n) {
    QStringList list;
    for (int i = 1; i <= n; ++i) list << QStringLiteral("C%1").arg(i);
    return list;
}

// This is the expected guard for one ticked column: the values differ, or exactly one of them is
// null. The null part is needed because in SQL "<>" is not true when either side is null.
QString diffTerm(const QString& n) {
    return QStringLiteral("((rS.%1<> rD.%1) or ( ( rS.%1 is null or rD.%1 is null) and not (rS.%1 is null and rD.%1 is null)) )").arg(n);
}

} // namespace

// Each key is a name and a type. The type decides the text form: NUMBER and DATE are wrapped in
// to_char, while CHAR and VARCHAR are used as they are. Several keys are joined with "||'  '||" in
// the texts and with " and " in the condition, which always ends in a blank.
TEST(RefreshBlockGenerator, KeyPieces) {
    struct Case {
        QStringList keys;
        QString params, condition, sourceList, sourceText, destText;
    };
    const Case cases[] = {
        {{"ID NUMBER"}, "sUnique1 NUMBER", "ID=sUnique1 ", "rS.ID", "to_char(rS.ID)", "to_char(rD.ID)"},
        {{"A VARCHAR2", "B DATE"}, "sUnique1 VARCHAR2,sUnique2 DATE", "A=sUnique1 and B=sUnique2 ", "rS.A,rS.B",
         "rS.A||'  '||to_char(rS.B)", "rD.A||'  '||to_char(rD.B)"},
        {{"K CHAR", "V VARCHAR"}, "sUnique1 CHAR,sUnique2 VARCHAR", "K=sUnique1 and V=sUnique2 ", "rS.K,rS.V", "rS.K||'  '||rS.V", "rD.K||'  '||rD.V"},
    };
    for (const Case& c : cases) {
        // Only the keys vary here; the single column does not affect the key pieces.
        RefreshInputs in = tableOf({"ID"});
        in.keys = c.keys;
        RefreshBlockGenerator g(in);
        SCOPED_TRACE(c.keys.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(g.keyParams(), c.params);
        EXPECT_EQ(g.keyCondition(), c.condition);
        EXPECT_EQ(g.sourceKeyList(), c.sourceList);
        // The destination list is the source list with each "rS." prefix turned into "rD.".
        EXPECT_EQ(g.destKeyList(), QString(c.sourceList).replace("rS.", "rD."));
        EXPECT_EQ(g.sourceKeyText(), c.sourceText);
        EXPECT_EQ(g.destKeyText(), c.destText);
    }
}

TEST(RefreshBlockGenerator, ColumnPieces) {
    // Thirteen columns: six names on the first line, seven on the next, which begins with its comma.
    RefreshInputs wide = tableOf(names(13));
    // A break is CRLF followed by seven blanks, and the comma of the next item follows the break.
    EXPECT_EQ(RefreshBlockGenerator(wide).insertColumns(), "C1,C2,C3,C4,C5,C6\r\n       ,C7,C8,C9,C10,C11,C12,C13");
    EXPECT_EQ(RefreshBlockGenerator(wide).insertValues(),
              "rS.C1,rS.C2,rS.C3,rS.C4,rS.C5,rS.C6\r\n       ,rS.C7,rS.C8,rS.C9,rS.C10,rS.C11,rS.C12,rS.C13");

    // No tick: every column but DATUMIPL and USER_IPL is set, always; both are still inserted.
    RefreshInputs noTick = tableOf({"ID", "NAME", "DATUMIPL", "USER_IPL"});
    RefreshBlockGenerator g(noTick);
    // Without a tick, DATUMIPL and USER_IPL are left out of the SET list but still inserted. No
    // guard is made, so no "IF ((rS." line appears.
    EXPECT_EQ(g.updateSet(), "ID=rS.ID,NAME=rS.NAME");
    EXPECT_EQ(g.updateCondition(), "");
    EXPECT_EQ(g.insertColumns(), "ID,NAME,DATUMIPL,USER_IPL");
    EXPECT_FALSE(g.block(true).join('\n').contains("IF ((rS."));

    // One tick of ten: only that column is set, guarded by its difference.
    RefreshInputs oneTick = tableOf(names(10), {"C3"});
    RefreshBlockGenerator t(oneTick);
    // With a tick, only the ticked columns are set, and the update runs only when the guard finds
    // a difference.
    EXPECT_EQ(t.updateSet(), "C3=rS.C3");
    EXPECT_EQ(t.updateCondition(), "IF " + diffTerm("C3") + "\r\n             THEN");
    const QStringList block = t.block(true);
    // Inside the block the guard is indented by six blanks and closed by "END if;  ", trailing
    // blanks included.
    EXPECT_TRUE(block.contains("      " + t.updateCondition()));
    EXPECT_TRUE(block.contains("      END if;  "));

    // Two ticks, the SET list broken after every third item when there are more.
    RefreshInputs twoTicks = tableOf(names(5), {"C2", "C4"});
    // Several guard terms are joined by CRLF, six blanks and "or", and the last one is followed by
    // the "THEN" line.
    EXPECT_EQ(RefreshBlockGenerator(twoTicks).updateCondition(),
              "IF " + diffTerm("C2") + "\r\n      or " + diffTerm("C4") + "\r\n             THEN");
    // With no tick all five columns are set, and a break follows the third item.
    EXPECT_EQ(RefreshBlockGenerator(tableOf(names(5))).updateSet(), "C1=rS.C1,C2=rS.C2,C3=rS.C3\r\n       ,C4=rS.C4,C5=rS.C5");
}

TEST(RefreshBlockGenerator, Options) {
    // Update off: found rows are left alone.
    RefreshInputs noUpdate = tableOf({"ID", "NAME"});
    // With update off, the found-row branch becomes "null;", dovoliUpdate starts as false, and no
    // positioned update on cOrig is written.
    noUpdate.update = false;
    QStringList block = RefreshBlockGenerator(noUpdate).block(true);
    EXPECT_TRUE(block.contains("      null;"));
    EXPECT_TRUE(block.contains("  dovoliUpdate BOOLEAN:=false;"));
    EXPECT_FALSE(block.join('\n').contains("where current of cOrig;"));

    // Sequence: the column takes iSeq when inserted and keeps its value when updated.
    RefreshInputs sequence = tableOf({"ID", "NAME"});
    sequence.sequence = true;
    sequence.seqField = "ID";
    sequence.seqName = "PLOM.SEQ_X";
    // The sequence column is inserted from iSeq and left out of the SET list. iSeq is taken
    // through f_getSequence from a cursor on the named sequence's nextval.
    RefreshBlockGenerator s(sequence);
    EXPECT_EQ(s.insertValues(), "iSeq,rS.NAME");
    EXPECT_EQ(s.updateSet(), "NAME=rS.NAME");
    block = s.block(true);
    EXPECT_TRUE(block.contains("    cursor cSeq is select PLOM.SEQ_X.nextval from dual;"));
    EXPECT_TRUE(block.contains("       iSeq:=f_getSequence;"));

    // Procedure head, and the plain block without a name.
    RefreshInputs procedure = tableOf({"ID"});
    procedure.procedure = true;
    procedure.procName = "PLOM.REFRESH_DST";
    EXPECT_EQ(RefreshBlockGenerator(procedure).block(true).first(), "CREATE OR REPLACE PROCEDURE PLOM.REFRESH_DST IS");
    procedure.procName.clear();
    // The procedure flag alone is not enough: with an empty name the block still opens with
    // "DECLARE".
    EXPECT_EQ(RefreshBlockGenerator(procedure).block(true).first(), "DECLARE");

    // Without the pipe: f_error to ORVI_ERR, and the totals at the end.
    RefreshInputs noPipe = tableOf({"ID"});
    // block(false) writes no dbms_pipe calls. By default f_error stores each error in
    // orvi_util.orvi_err, and the line before the last reports the totals under the destination's
    // owner and table.
    block = RefreshBlockGenerator(noPipe).block(false);
    EXPECT_TRUE(block.contains("    insert into orvi_util.orvi_err (error_type,error_cont) values (type,cont);"));
    EXPECT_FALSE(block.join('\n').contains("dbms_pipe"));
    EXPECT_TRUE(block.at(block.size() - 2).startsWith("  f_error('PLOM.DST','ALL:'|| to_char(st)"));
    // When errors are not saved, f_error prints them with dbms_output instead.
    noPipe.saveErrors = false;
    EXPECT_TRUE(RefreshBlockGenerator(noPipe).block(false).contains("    dbms_output.put_line(type||'  '||cont);"));
}

// problems() gives every failed check, in the order shown. A missing key is listed first. With no
// key, "Data is Missing !" also appears unless the tables are the same.
TEST(RefreshBlockGenerator, ChecksInTheOrderTheUserSeesThem) {
    struct Case {
        const char* what;
        QStringList keys;
        QString sourceOwner, sourceTable, link, destTable;
        QStringList messages;
    };
    const QString missingKey = "Primary key on destination table is missing";
    const Case cases[] = {
        {"all given", {"ID NUMBER"}, "PLOM", "SRC", "", "DST", {}},
        {"no key, same tables", {}, "PLOM", "DST", "", "DST", {missingKey, "Same tables!"}},
        {"no key, names given", {}, "PLOM", "SRC", "", "DST", {missingKey, "Data is Missing !"}},
        {"no source table", {"ID NUMBER"}, "PLOM", "", "", "DST", {"Data is Missing !"}},
        {"same table", {"ID NUMBER"}, "PLOM", "DST", "", "DST", {"Same tables!"}},
        {"same table through a link", {"ID NUMBER"}, "PLOM", "DST", "L", "DST", {}},
        {"names differing by case", {"ID NUMBER"}, "plom", "dst", "", "DST", {}},
        {"quote in a table", {"ID NUMBER"}, "PLOM", "S'RC", "", "DST", {"Not a name: S'RC"}},
        {"quote in a key", {"ID' NUMBER"}, "PLOM", "SRC", "", "DST", {"Not a name: ID'"}},
        {"quote in a link", {"ID NUMBER"}, "PLOM", "SRC", "L\"", "DST", {"Not a name: L\""}},
        {"words in a table", {"ID NUMBER"}, "PLOM", "SRC DELETE --", "", "DST", {"Not a name: SRC DELETE --"}},
        {"a quoted table", {"ID NUMBER"}, "PLOM", "\"Zz mixed\"", "", "DST", {}},
        {"a qualified link", {"ID NUMBER"}, "PLOM", "SRC", "TARVEL.WORLD", "DST", {}},
        {"a link with a blank", {"ID NUMBER"}, "PLOM", "SRC", "TARVEL X", "DST", {"Not a name: TARVEL X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefreshInputs in = tableOf({"ID"});
        in.keys = c.keys;
        in.sourceOwner = c.sourceOwner;
        in.sourceTable = c.sourceTable;
        in.link = c.link;
        in.destTable = c.destTable;
        // An empty list means that every check passed.
        EXPECT_EQ(RefreshBlockGenerator(in).problems(), c.messages);
    }
}

TEST(RefreshMessageParser, EachKindOfMessage) {
    RefreshMessage progress = RefreshMessageParser::parse(" ?S101?U0?I101?");
    EXPECT_EQ(progress.counter, "101");
    EXPECT_EQ(progress.updated, "0");
    EXPECT_EQ(progress.inserted, "101");
    EXPECT_FALSE(progress.deleted);
    EXPECT_FALSE(progress.end);

    RefreshMessage deleting = RefreshMessageParser::parse(" ?S400?D12?");
    EXPECT_EQ(deleting.counter, "400");
    EXPECT_EQ(deleting.deleted, "12");

    // "#" with "+" or "-" marks an error on inserting or deleting. The text that follows, its CRLF
    // and ORA message included, is kept under the matching label.
    RefreshMessage inserting = RefreshMessageParser::parse("# ?+7\r\n    ORA-00001: unique constraint violated?");
    EXPECT_EQ(inserting.errors, QStringList{"ERROR ON INSERTING:   7\r\n    ORA-00001: unique constraint violated"});
    EXPECT_EQ(RefreshMessageParser::parse("# ?-9\r\n    ORA-02292?").errors, QStringList{"ERROR ON DELETING:   9\r\n    ORA-02292"});

    // The "#/" lead marks the end message, which carries all four totals.
    RefreshMessage end = RefreshMessageParser::parse("#/?S250?U3?I247?D0?");
    EXPECT_TRUE(end.end);
    EXPECT_EQ(end.counter, "250");
    EXPECT_EQ(end.updated, "3");
    EXPECT_EQ(end.inserted, "247");
    EXPECT_EQ(end.deleted, "0");

    EXPECT_FALSE(RefreshMessageParser::parse(" ?S1").counter);   // an item without its "?"
}

TEST(RefreshFileReader, BlocksKeysAndSeparators) {
    // Keys match without regard to case but only without blanks around "=", and values are
    // upper-cased (DBLD=demo2 gives DEMO2). OWNERS and TABLES name the destination, OWNERD and
    // TABLED the source, and DBLD the link. The flags read TRUE and FALSE in any case.
    const QStringList lines{"#first table",
                            "owners=plom",
                            "TABLES=DST",
                            "OWNERS = X",
                            "DBLD=demo2",
                            "OWNERD=PLOM",
                            "TABLED=SRC",
                            "FIELDS=NAME,CITY",
                            "UPDATE=True",
                            "DELETE=FALSE",
                            "UNIQUE=ID NUMBER,CODE VARCHAR2",
                            "SEQUENCE=ID  ,  PLOM.SEQ_DST",
                            "COMMIT=TRUE",
                            "#",
                            "TABLES=OTHER",
                            "SEQUENCE=NOCOMMA",
                            "#",
                            ""};
    // A "#" line closes the current block, and the trailing empty line starts a third block.
    const QList<RefreshFileBlock> blocks = RefreshFileReader::read(lines);
    ASSERT_EQ(blocks.size(), 3);
    const RefreshFileBlock& first = blocks[0];
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(first.destOwner, "PLOM");   // "OWNERS = X" is another key, ignored
    EXPECT_EQ(first.destTable, "DST");
    EXPECT_EQ(first.link, "DEMO2");
    EXPECT_EQ(first.sourceOwner, "PLOM");
    EXPECT_EQ(first.sourceTable, "SRC");
    EXPECT_EQ(first.fields, (QStringList{"NAME", "CITY"}));
    EXPECT_EQ(first.unique, (QStringList{"ID NUMBER", "CODE VARCHAR2"}));
    EXPECT_EQ(first.update, true);
    EXPECT_EQ(first.deleteRows, false);
    EXPECT_EQ(first.commit, true);
    // SEQUENCE is split at its comma and both sides are trimmed.
    EXPECT_EQ(first.seqField, "ID");
    EXPECT_EQ(first.seqName, "PLOM.SEQ_DST");

    EXPECT_TRUE(blocks[1].closed);
    EXPECT_EQ(blocks[1].destTable, "OTHER");
    // A SEQUENCE value without a comma leaves the sequence field unset.
    EXPECT_FALSE(blocks[1].seqField);
    // An empty line after the last "#" opens a block that is never generated.
    EXPECT_FALSE(blocks[2].closed);

    // Each block empties the names it does not give, and ticks its FIELDS on its own columns.
    RefreshInputs in = tableOf({"ID", "NAME", "CITY", "NAME"});
    in.sourceOwner = "OLD";
    // applyTo sets every name from the block. Names the block does not give are emptied, so "OLD"
    // does not carry over from one block to the next.
    blocks[1].applyTo(in);
    EXPECT_EQ(in.sourceOwner, "");
    EXPECT_EQ(in.destTable, "OTHER");
    first.applyTo(in);
    // applyTo turns the sequence on when the block names a field and takes its keys from UNIQUE.
    // tickFields ticks each FIELDS name on its first matching column only, so the second NAME
    // stays unticked.
    first.tickFields(in);
    EXPECT_TRUE(in.sequence);
    EXPECT_EQ(in.keys, (QStringList{"ID NUMBER", "CODE VARCHAR2"}));
    QList<bool> ticks;
    for (const auto& c : in.columns) ticks << c.ticked;
    EXPECT_EQ(ticks, (QList<bool>{false, true, true, false}));
}

namespace {

// The expected block is read from the refresh fixture folder. A file that cannot be opened is
// reported under its name.
QString golden(const char* name) {
    QFile file(QStringLiteral(KALVENDO_FIXTURES "/refresh/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The block as one text, each line ended by a line feed (also those inside an entry).
QString blockText(const QStringList& block) { return block.join(QLatin1Char('\n')).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + '\n'; }

} // namespace

// The whole generated text is compared with stored files, so any change to the generated lines
// must also be made in these files.
TEST(RefreshBlockGenerator, GoldenBlocks) {
    RefreshInputs in = tableOf({"ID", "NAME", "DATUMIPL"}, {"NAME"});
    in.sourceTable = "SRC";
    in.link = "L";
    in.deleteRows = true;
    in.sequence = true;
    in.seqField = "ID";
    in.seqName = "PLOM.SEQ_DST";
    // This case combines a link, deleting, a sequence on ID, one ticked column and a DATUMIPL
    // column, and writes to the pipe.
    EXPECT_EQ(blockText(RefreshBlockGenerator(in).block(true)), golden("pipe-update-delete-sequence.sql"));

    RefreshInputs plain = tableOf({"ID", "NAME", "DATUMIPL"});
    plain.link = "L";
    // This case has no tick and no pipe, and errors are saved by default.
    EXPECT_EQ(blockText(RefreshBlockGenerator(plain).block(false)), golden("no-pipe-save-errors.sql"));
}
