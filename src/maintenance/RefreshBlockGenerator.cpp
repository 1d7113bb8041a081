/*
 * Builds, from one set of refresh inputs, the PL/SQL text that walks every source row and either
 * updates the destination row with the same key or inserts a new one, and can then delete
 * destination rows that the source no longer has. Key entries become the cursor parameters
 * sUnique1, sUnique2 and so on, plus the conditions that use them. The ticked columns decide which
 * columns the update compares and sets. problems() checks the names and required inputs that
 * block() then writes into the text as they are. Every piece is recomputed from the inputs, which
 * are held by reference and so must outlive the generator.
 */
#include "maintenance/RefreshBlockGenerator.h"

#include "access/OracleName.h"

namespace maintenance {

namespace {

// Line break used inside generated entries, so one list entry may span several text lines.
const QString kCrLf = QStringLiteral("\r\n");
// Separator between key values in an error text, for example rS.ID||'  '||rS.CODE, with two blanks
// between the values.
const QString kKeyJoiner = QStringLiteral("||'  '||");

// Joins `items` by "," and breaks the line (CR LF and seven blanks) before the separating comma of
// every item whose 1-based position is a multiple of `every` plus `offset`.
QString joinBroken(const QStringList& items, int every, int firstBreak) {
    QString text;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // With every 7 and firstBreak 6, the breaks come before the 7th, 14th and 21st items
            // (i = 6, 13, 20). The comma is written after the break, so it opens the continued
            // line.
            if (i >= firstBreak && (i - firstBreak) % every == 0) text += kCrLf + QStringLiteral("       ");
            text += QLatin1Char(',');
        }
        text += items[i];
    }
    return text;
}

} // namespace

// Each key entry is "NAME TYPE". The text before the first blank is the name, and up to 30
// characters after it are the type; an entry without a blank has no type. Example: "ID NUMBER" at
// position 0 gives name ID, type NUMBER and parameter sUnique1.
QList<RefreshBlockGenerator::Key> RefreshBlockGenerator::keys() const {
    QList<Key> result;
    for (int k = 0; k < in_.keys.size(); ++k) {
        const QString& entry = in_.keys[k];
        qsizetype blank = entry.indexOf(QLatin1Char(' '));
        Key key;
        key.name = blank < 0 ? entry : entry.left(blank);
        key.type = blank < 0 ? QString() : entry.mid(blank + 1, 30);
        // The parameter's digit is the key's 1-based position, so the second key's parameter is
        // sUnique2.
        key.param = QStringLiteral("sUnique") + QChar(48 + k + 1);
        result.append(key);
    }
    return result;
}

QString RefreshBlockGenerator::keyParams() const {
    QStringList parts;
    // Example: the keys ID NUMBER and CODE VARCHAR2 give "sUnique1 NUMBER,sUnique2 VARCHAR2",
    // which is the parameter list of cursors cOrig and cPravaDelete.
    for (const Key& k : keys()) parts << k.param + QLatin1Char(' ') + k.type;
    return parts.join(QLatin1Char(','));
}

QString RefreshBlockGenerator::keyCondition() const {
    QStringList parts;
    // Each part ends in a blank, so the parts joined by "and " read "ID=sUnique1 and CODE=sUnique2
    // ". The block can then append "for update;" directly.
    for (const Key& k : keys()) parts << k.name + QLatin1Char('=') + k.param + QLatin1Char(' ');
    return parts.join(QStringLiteral("and "));
}

QString RefreshBlockGenerator::keyList(const QString& record) const {
    QStringList parts;
    // The record's key values in key order, matching the cursor parameters; "rS.ID,rS.CODE" opens
    // cOrig with the source row's keys.
    for (const Key& k : keys()) parts << record + k.name;
    return parts.join(QLatin1Char(','));
}

QString RefreshBlockGenerator::keyText(const QString& record) const {
    // Only these exact type spellings are concatenated as they are. Any other type, including a
    // key with no type, is wrapped in to_char so that the error text is built from strings.
    static const QStringList texts{QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR2")};
    QStringList parts;
    for (const Key& k : keys())
        parts << (texts.contains(k.type) ? record + k.name : QStringLiteral("to_char(") + record + k.name + QLatin1Char(')'));
    return parts.join(kKeyJoiner);
}

bool RefreshBlockGenerator::anyTicked() const {
    for (const auto& c : in_.columns)
        if (c.ticked) return true;
    return false;
}

// DATUMIPL and USER_IPL are never compared or set on update. Any other column counts when it is
// ticked, or when nothing at all is ticked.
bool RefreshBlockGenerator::tested(const RefreshInputs::Column& column) const {
    if (column.name == QLatin1String("DATUMIPL") || column.name == QLatin1String("USER_IPL")) return false;
    return column.ticked || !anyTicked();
}

// False whenever the sequence option is off, even if seqField names a column.
bool RefreshBlockGenerator::isSequenceColumn(const QString& name) const { return in_.sequence && name == in_.seqField; }

QString RefreshBlockGenerator::insertColumns() const {
    QStringList names;
    for (const auto& c : in_.columns) names << c.name;
    // Names and values break at the same positions, so each insert column sits on the same line
    // number as its value.
    return joinBroken(names, 7, 6);
}

QString RefreshBlockGenerator::insertValues() const {
    QStringList values;
    // The sequence column takes iSeq, which the block fills from f_getSequence just before each
    // insert. Every other column copies the source row's value.
    for (const auto& c : in_.columns) values << (isSequenceColumn(c.name) ? QStringLiteral("iSeq") : QStringLiteral("rS.") + c.name);
    return joinBroken(values, 7, 6);
}

QString RefreshBlockGenerator::updateSet() const {
    // A found row keeps its sequence value: iSeq holds only the last inserted row's number.
    QStringList items;
    for (const auto& c : in_.columns)
        if (tested(c) && !isSequenceColumn(c.name)) items << c.name + QStringLiteral("=rS.") + c.name;
    // Three assignments per line: the breaks come before the 4th, 7th and 10th items.
    return joinBroken(items, 3, 3);
}

QString RefreshBlockGenerator::updateCondition() const {
    // "#" only marks that updates are off. block() then writes "null;" for found rows and never
    // emits this text.
    if (!in_.update) return QStringLiteral("#");
    // Empty means no IF is written, so every found row is updated.
    if (!anyTicked()) return {};
    QString text;
    bool first = true;
    for (const auto& c : in_.columns) {
        if (!c.ticked || !tested(c)) continue;
        const QString& n = c.name;
        text += first ? QStringLiteral("IF ") : QStringLiteral(" or ");
        first = false;
        // A column counts as changed when its values differ or exactly one side is null. A plain
        // <> would miss a change to or from null, because a comparison with null is never true.
        // The conditions are joined by " or ", so any single changed column triggers the update.
        text += QStringLiteral("((rS.") + n + QStringLiteral("<> rD.") + n + QStringLiteral(") or ( ( rS.") + n + QStringLiteral(" is null or rD.") + n +
                QStringLiteral(" is null) and not (rS.") + n + QStringLiteral(" is null and rD.") + n + QStringLiteral(" is null)) )");
        text += kCrLf + QStringLiteral("     ");
    }
    return text + QStringLiteral("        THEN");
}

QString RefreshBlockGenerator::insertPart() const {
    // Gives "(columns)", CR LF, "values", CR LF, "(values);", to follow the "INSERT INTO dest"
    // line.
    return QStringLiteral("     (") + insertColumns() + QStringLiteral(")") + kCrLf + QStringLiteral("    values ") + kCrLf + QStringLiteral("     (") +
           insertValues() + QStringLiteral(");");
}

QStringList RefreshBlockGenerator::problems() const {
    // Every name goes into the block as written, so each given one must be a name by the rule for
    // typed names; the link, the sequence and the procedure may be qualified by dots.
    QStringList names{in_.sourceOwner, in_.sourceTable, in_.destOwner, in_.destTable, in_.seqField};
    // Key and column names join the single-name check. The first bad name found is returned alone,
    // as the only message.
    for (const Key& k : keys()) names << k.name;
    for (const auto& c : in_.columns) names << c.name;
    for (const QString& n : names)
        if (!n.isEmpty() && !dbaccess::isOracleName(n)) return {QStringLiteral("Not a name: ") + n};
    // These three may be dotted paths, so they are checked with the path rule.
    for (const QString& n : {in_.link, in_.seqName, in_.procName})
        if (!n.isEmpty() && !dbaccess::isOracleNamePath(n)) return {QStringLiteral("Not a name: ") + n};

    const bool namesGiven = !in_.destOwner.isEmpty() && !in_.sourceOwner.isEmpty() && !in_.destTable.isEmpty() && !in_.sourceTable.isEmpty();
    const bool same = in_.destName() == in_.sourceName();
    // The block can be written only when there are keys, all four owner and table names are given,
    // and the destination is not the source.
    if (!in_.keys.isEmpty() && namesGiven && !same) return {};
    QStringList messages;
    // Example: with keys and differing tables but a name missing, only "Data is Missing !" is
    // returned; without keys, the key message comes first.
    if (in_.keys.isEmpty()) messages << QStringLiteral("Primary key on destination table is missing");
    messages << (same ? QStringLiteral("Same tables!") : QStringLiteral("Data is Missing !"));
    return messages;
}

QStringList RefreshBlockGenerator::block(bool usePipe) const {
    const QString source = in_.sourceName();
    const QString dest = in_.destName();
    const QString params = keyParams();
    const QString condition = keyCondition();
    const QString update = updateCondition();
    QStringList b;

    // A named procedure is created only when the procedure option is on and a name is given;
    // otherwise the text is an anonymous block.
    b << ((in_.procedure && !in_.procName.isEmpty()) ? QStringLiteral("CREATE OR REPLACE PROCEDURE ") + in_.procName + QStringLiteral(" IS")
                                                     : QStringLiteral("DECLARE"));
    // cPrava reads the whole source. rS and rD take the row types of both tables, so both tables
    // must exist when the text compiles.
    b << QStringLiteral("  CURSOR cPrava is select * from ") + source + QLatin1Char(';');
    b << QStringLiteral("  rS ") + source + QStringLiteral("%ROWTYPE;");
    // cOrig finds the destination row by the key parameters and locks it, so that the update can
    // use "where current of cOrig".
    b << QStringLiteral(" CURSOR cOrig(") + params + QStringLiteral(") is select * from ") + dest;
    b << QStringLiteral("    where ") + condition + QStringLiteral("for update;");
    b << QStringLiteral("  rD ") + dest + QStringLiteral("%ROWTYPE;");
    if (in_.deleteRows) {
        // The delete pass reverses the lookup: every destination row is searched for in the source
        // by its keys.
        b << QStringLiteral(" CURSOR cOrigDelete is select * from ") + dest + QStringLiteral(" for update;");
        b << QStringLiteral(" CURSOR cPravaDelete(") + params + QStringLiteral(") is select * from ") + source;
        b << QStringLiteral("    where ") + condition + QStringLiteral("for update;");
    }
    // st counts the rows read in both passes, popr the rows updated, ni the rows inserted, stDel
    // the rows deleted and iError the failures; intSt paces the progress messages.
    b << QStringLiteral("  popr INTEGER:=0;") << QStringLiteral("  ni INTEGER:=0;") << QStringLiteral("  st INTEGER:=0;")
      << QStringLiteral("  pipe INTEGER;") << QStringLiteral("  stDel INTEGER:=0;") << QStringLiteral("  stDelNe INTEGER:=0;")
      << QStringLiteral("  intSt INTEGER:=0;") << QStringLiteral("  rt INTEGER;") << QStringLiteral("  iError INTEGER:=0;");
    if (!in_.update) b << QStringLiteral("  dovoliUpdate BOOLEAN:=false;");
    if (in_.sequence) {
        // f_getSequence fetches the next value of seqName once per call, which is once per
        // inserted row.
        b << QStringLiteral("  iSeq INTEGER;") << QStringLiteral("  FUNCTION f_getSequence RETURN INTEGER IS")
          << QStringLiteral("    cursor cSeq is select ") + in_.seqName + QStringLiteral(".nextval from dual;") << QStringLiteral("    seq INTEGER;")
          << QStringLiteral("  BEGIN") << QStringLiteral("    OPEN cSeq;") << QStringLiteral("    FETCH cSeq INTO seq;") << QStringLiteral("    CLOSE cSeq;")
          << QStringLiteral("    RETURN seq;") << QStringLiteral("  END;") << QString();
    }
    // f_error exists only without the pipe. It either stores each message in orvi_util.orvi_err or
    // prints it with dbms_output.
    if (!usePipe) {
        b << QString() << QStringLiteral("  PROCEDURE f_error(type CHAR,cont CHAR) IS") << QStringLiteral("  BEGIN");
        b << (in_.saveErrors ? QStringLiteral("    insert into orvi_util.orvi_err (error_type,error_cont) values (type,cont);")
                             : QStringLiteral("    dbms_output.put_line(type||'  '||cont);"));
        b << QStringLiteral("  END;") << QString();
    }
    b << QStringLiteral("BEGIN");
    if (usePipe) {
        // The REFRESH pipe is created with a 20000-byte size, purged of older messages, and sent
        // an empty buffer before any row is touched.
        b << QStringLiteral("  Pipe:=dbms_pipe.create_pipe('REFRESH',20000);") << QStringLiteral("  dbms_pipe.purge('REFRESH');")
          << QStringLiteral("  dbms_pipe.reset_buffer;") << QStringLiteral("  rt:=dbms_pipe.send_message('REFRESH');");
    }
    // NOWAIT makes the block fail at once if another session holds a lock on the destination,
    // instead of waiting for it.
    b << QStringLiteral("  LOCK TABLE ") + dest + QStringLiteral(" IN EXCLUSIVE MODE NOWAIT;");
    // For each source row, cOrig is opened with that row's keys; a found row is updated and a
    // missing one is inserted.
    b << QStringLiteral("  open cPrava;") << QStringLiteral("  LOOP") << QStringLiteral("    FETCH cPrava into rS;")
      << QStringLiteral("    EXIT when cPrava%NOTFOUND;") << QStringLiteral("    st:=st+1;")
      << QStringLiteral("    open cOrig(") + sourceKeyList() + QStringLiteral(");") << QStringLiteral("    FETCH cOrig INTO rD;")
      << QStringLiteral("    IF cOrig%FOUND THEN");
    if (!in_.update) {
        b << QStringLiteral("      null;");
    } else {
        // With an IF, only found rows whose compared columns changed are counted and updated.
        if (!update.isEmpty()) b << QStringLiteral("      ") + update;
        b << QStringLiteral("         popr:=popr+1;") << QStringLiteral("         update ") + dest + QStringLiteral(" set ")
          << QStringLiteral("         ") + updateSet() << QStringLiteral("         where current of cOrig;");
        if (!update.isEmpty()) b << QStringLiteral("      END if;  ");
    }
    b << QStringLiteral("    ELSE ") << QStringLiteral("      BEGIN");
    // The sequence value is drawn before the insert, so a failed insert still uses up a value.
    if (in_.sequence) b << QStringLiteral("       iSeq:=f_getSequence;");
    b << QStringLiteral("       INSERT INTO ") + dest << QStringLiteral("         ") + insertPart() << QStringLiteral("        ni:=ni+1;")
      << QStringLiteral("      EXCEPTION") << QStringLiteral("        WHEN OTHERS THEN") << QStringLiteral("            iError:=iError+1;");
    // A failed insert is counted and reported with the row's key values and the error text, cut to
    // 95 characters, and the loop goes on with the next row.
    b << (usePipe ? QStringLiteral("            sendtoPipe('REFRESH','# ?+'||substr(") + sourceKeyText() +
                        QStringLiteral("||chr(13)||chr(10)||'    '||SQLERRM,1,95)||'?');")
                  : QStringLiteral("            f_error('UNIQUE+',substr(") + sourceKeyText() + QStringLiteral("||'    '||SQLERRM,1,95));"));
    // intST starts at 0, so the first progress message goes out at the 101st row and then at every
    // 100th row; only the pipe variant sends these messages.
    b << QStringLiteral("      END;") << QStringLiteral("    END if;") << QStringLiteral("    close cOrig;") << QStringLiteral("    IF intST=100 THEN ")
      << QStringLiteral("       intST:=1;");
    if (usePipe) b << QStringLiteral("       sendtoPipe('REFRESH',' ?S'||to_char(st)||'?U'||to_char(popr)||'?I'||to_char(ni)||'?');");
    b << QStringLiteral("    ELSE ") << QStringLiteral("       intST:=intst+1; ") << QStringLiteral("    END if; ") << QStringLiteral("  END LOOP;")
      << QStringLiteral("  close cPrava;");
    if (in_.deleteRows) {
        // intST restarts at 1 here, so the delete pass reports at its 100th row and at every 100th
        // row after that, while st keeps counting on from the copy pass.
        b << QString() << QStringLiteral("  -- DELETE") << QStringLiteral("  open cOrigDelete;") << QStringLiteral("  intST:=1;") << QStringLiteral("  LOOP")
          << QStringLiteral("    FETCH cOrigDelete INTO rD;") << QStringLiteral("    EXIT WHEN cOrigDelete%NOTFOUND;") << QStringLiteral("    st:=st+1;")
          << QStringLiteral("    IF intST=100 THEN ") << QStringLiteral("       intST:=1;");
        if (usePipe) b << QStringLiteral("       sendtoPipe('REFRESH',' ?S'||to_char(st)||'?D'||to_char(stDel)||'?');");
        b << QStringLiteral("    ELSE ") << QStringLiteral("       intST:=intst+1; ") << QStringLiteral("    END if; ")
          << QStringLiteral("    open cPravaDelete(") + destKeyList() + QStringLiteral(");") << QStringLiteral("    FETCH cPravaDelete INTO rS;")
          << QStringLiteral("    IF cPravaDelete%NOTFOUND THEN") << QStringLiteral("      BEGIN")
          << QStringLiteral("        DELETE ") + dest + QStringLiteral(" where current of cOrigDelete;") << QStringLiteral("        stDel:=stDel+1;")
          << QStringLiteral("      EXCEPTION") << QStringLiteral("        WHEN OTHERS THEN") << QStringLiteral("            iError:=iError+1;");
        b << (usePipe ? QStringLiteral("            sendtoPipe('REFRESH','# ?-'||substr(") + destKeyText() +
                            QStringLiteral("||chr(13)||chr(10)||'    '||SQLERRM,1,95)||'?');")
                      : QStringLiteral("         f_error('DELETE',substr(") + destKeyText() + QStringLiteral("||'    '||SQLERRM,1,95));"));
        b << QStringLiteral("      END;") << QStringLiteral("    END if;") << QStringLiteral("    close cPravaDelete;") << QStringLiteral("  END loop;")
          << QStringLiteral("  close cOrigDelete;");
    }
    if (usePipe) {
        // The final message carries all four counts and starts with "#/", unlike the error
        // messages ("# ?+", "# ?-") and the progress messages (" ?S").
        b << QStringLiteral("  sendtoPipe('REFRESH','#/?S'||to_char(st)||'?U'||to_char(popr)||'?I'||to_char(ni)||'?D'||to_char(stDel)||'?');");
    } else {
        const QString summary = QStringLiteral("'ALL:'|| to_char(st)||'  UPDATED:'||to_char(popr)||'  INSERTED:'||to_char(ni)||'  DELETED:'||to_char(stDel)||'  "
                                               "ERRORS:'||to_char(iError));");
        // A quoted name may hold a single quote: inside the literal it is doubled.
        const QString destText = QString(dest).replace(QLatin1Char('\''), QStringLiteral("''"));
        // summary ends in "));", closing both to_char and the enclosing call, so the same text
        // serves put_line and f_error.
        b << QStringLiteral("  dbms_output.put_line('") + destText + QStringLiteral("'||'  '||") + summary;
        b << QStringLiteral("  f_error('") + destText + QStringLiteral("',") + summary;
    }
    // The text holds no COMMIT, so whoever runs it decides whether the changes are kept.
    b << QStringLiteral("  END;");
    return b;
}

} // namespace maintenance
