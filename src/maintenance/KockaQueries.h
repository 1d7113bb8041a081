// The statements of the cube panel.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance::kockaqueries {

// Each list element becomes one line of the statement.
inline QString lines(const QStringList& list) { return list.join(u'\n'); }

// Case is ignored by upper-casing WHAT against an upper-case pattern.
inline QString jobs() {
    return lines({QStringLiteral("select *"), QStringLiteral("from dba_jobs"), QStringLiteral("where upper(what) like '%FILL_ETL_MDW%'  ")});
}

// The server's date as DD.MM.YYYY text, in the column DATUM.
inline QString datum() { return QStringLiteral("select to_char(sysdate,'DD.MM.YYYY') datum from dual"); }

// The company enters WHAT as one literal: its quotes are doubled there.
inline QString start() {
    // When any job already matches the pattern, :rez becomes NOK and nothing is submitted.
    // Otherwise the job is submitted and :nJob gets its number. :Datum must carry the time as well
    // (DD.MM.YYYY HH24:MI). Each later run falls at midnight after the previous one. The block
    // commits by itself and :rez becomes OK. For example, :Podjetje X'Y gives the WHAT text
    // ...('X''Y', 'TRUE').
    return lines({QStringLiteral("DECLARE"),
                  QStringLiteral("  ret INTEGER;"),
                  QStringLiteral("BEGIN"),
                  QStringLiteral("  select count(*) into ret from dba_jobs where upper(what) like '%FILL_ETL_MDW%';"),
                  QStringLiteral("  IF ret > 0 THEN"),
                  QStringLiteral("    :rez := 'NOK';"),
                  QStringLiteral("  ELSE"),
                  QStringLiteral("    SYS.DBMS_JOB.SUBMIT(:nJob,"),
                  QStringLiteral("      'begin plom.FILL_ETL_MDW(''' || replace(:Podjetje, '''', '''''') || ''', ''TRUE''); end;',"),
                  QStringLiteral("      next_date => to_date(:Datum,'DD.MM.YYYY HH24:MI'),"),
                  QStringLiteral("      interval  => 'TRUNC(SYSDATE+1)',"),
                  QStringLiteral("      no_parse  => FALSE);"),
                  QStringLiteral("    COMMIT;"),
                  QStringLiteral("    :rez := 'OK';"),
                  QStringLiteral("  END IF;"),
                  QStringLiteral("END;")});
}

// Each filter is switched off by '%', and :zadnjiProces by 0. Any :status other than '%' keeps
// only rows whose status starts with NOK. :cas has no off value, so it always applies. Rows come
// newest first by ZGODOVINA_ID.
inline QString zgod() {
    return lines({QStringLiteral("select * from zgodovina@tarvel"),
                  QStringLiteral("where proces not in ('LOGOUT','LOGIN') and"),
                  QStringLiteral("  (:datumOD='%' or datum>= to_date(:datumOD,'DD.MM.YYYY') ) and "),
                  QStringLiteral("  (:datumDO='%' or datum<= to_date(:datumDO,'DD.MM.YYYY') ) and"),
                  QStringLiteral("  cas>=:cas and"),
                  QStringLiteral("  (:aktivnost='%' or upper(aktivnost) like :aktivnost) and"),
                  QStringLiteral("  (:status='%' or substr(status,1,3)='NOK' ) and"),
                  QStringLiteral("  (:zadnjiProces=0 or proces_id=:zadnjiProces)"),
                  QStringLiteral("ORDER BY ZGODOVINA_ID DESC")});
}

// Binding :ID 0 returns every row.
inline QString log() {
    return lines({QStringLiteral("select * from zgodovina_log@tarvel"), QStringLiteral("where proces_id=:ID  or :ID=0"),
                  QStringLiteral("order by proces_id desc")});
}

// Returns the row or rows with the highest proces_id.
inline QString logZadnji() {
    return lines({QStringLiteral("select proces_id, Status from zgodovina_log@tarvel"),
                  QStringLiteral("where proces_id= ( select max(proces_id)  from zgodovina_log@tarvel)")});
}

// Only the row of :ID is flagged.
inline QString logUstavi() {
    return lines({QStringLiteral("update zgodovina_log@tarvel"), QStringLiteral("set ustaviProces='D'"), QStringLiteral("where proces_id=:ID")});
}

// datumDO is stamped with the server's sysdate, not with a bound value.
inline QString popraviStatusProcesa() {
    return lines({QStringLiteral("update zgodovina_log@tarvel"), QStringLiteral("set status=:status,"),
                  QStringLiteral("      delnoIzvedeno=:delnoIzvedeno,"), QStringLiteral("      trenutnoStanjeProcesa=:trenutnoStanjeProcesa,"),
                  QStringLiteral("      datumDO=sysdate"), QStringLiteral("where proces_id=:ID")});
}

// The pattern FILL_ETL_ is wider than the FILL_ETL_MDW of jobs() and start(), so every running job
// whose WHAT contains FILL_ETL_ is counted.
inline QString aliSeJobIzvaja() {
    return lines({QStringLiteral("select count(*) stevilo from dba_jobs_running"), QStringLiteral("where job in ("),
                  QStringLiteral("     select job from dba_jobs where upper(what) like '%FILL_ETL_%')")});
}

// Waits at most 0.1 s for a message on the pipe. Only when receive returns 0 is the message
// unpacked into :cNiz; on a timeout or any other status the block does not assign the bind.
inline QString beriPipe() {
    return lines({QStringLiteral("DECLARE"), QStringLiteral("  cNiz VARCHAR2(100):='*';"), QStringLiteral("BEGIN"),
                  QStringLiteral("  IF dbms_pipe.receive_message('ORVI_KOCKA_MESS',0.1)=0 THEN "),
                  QStringLiteral("     dbms_pipe.unpack_message(:cNiz); "), QStringLiteral("  END if;"), QStringLiteral("END;")});
}

} // namespace maintenance::kockaqueries
