// The statements of the server file viewer.
#pragma once

#include <QStringList>

namespace maintenance::berifilequeries {

inline QStringList beriPot() {
    return {QStringLiteral("begin"), QStringLiteral("  :retPot:=plom.pckOsnUtil.getPot;"), QStringLiteral("end;")};
}

// The file's lines, each after a line break, up to 32000 characters.
inline QStringList beri() {
    // Opens :datoteka in :direktorij for reading; if that fails, :retNiz holds an error text and
    // the block returns. Each line is appended after CR LF, so the result starts with a line
    // break. Before a line is appended, the block checks whether the length so far plus that line
    // reaches 32000. For example, 31990 characters plus a 20-character line gives 32010, so two
    // line breaks and 'PREVELIKA DATOTEKA' are added instead and reading stops, without that line.
    // NO_DATA_FOUND at the end of the file ends the loop.
    return {QStringLiteral("DECLARE"),
            QStringLiteral("  niz VARCHAR2(3000);"),
            QStringLiteral("  fd UTL_FILE.FILE_TYPE;"),
            QStringLiteral("  lnRetNiz PLS_INTEGER:=0;"),
            QStringLiteral("BEGIN"),
            QStringLiteral("    :retNiz:='';"),
            QStringLiteral("    BEGIN"),
            QStringLiteral("        fd:=utl_file.fOpen(:direktorij,:datoteka,'R');"),
            QStringLiteral("    EXCEPTION"),
            QStringLiteral("      WHEN OTHERS THEN"),
            QStringLiteral("           :retNiz:='NE MOREM ODPRETI DATOTEKE ';"),
            QStringLiteral("          utl_file.fclose(fd);"),
            QStringLiteral("          RETURN;"),
            QStringLiteral("    END;"),
            QStringLiteral("  LOOP"),
            QStringLiteral("    BEGIN"),
            QStringLiteral("       UTL_FILE.GET_LINE(fd,niz);"),
            QStringLiteral("       IF lnRetNiz+length(niz)>=32000 THEN"),
            QStringLiteral("          :retNiz:=:retNiz || chr(13)  || chr(10) || chr(13)  || chr(10) || 'PREVELIKA DATOTEKA';"),
            QStringLiteral("          EXIT;"),
            QStringLiteral("       END if;"),
            QStringLiteral("       :retNiz:=:retNiz|| chr(13)  || chr(10) || niz;"),
            QStringLiteral("       lnRetNiz:=length(:retNiz);"),
            QStringLiteral("    EXCEPTION"),
            QStringLiteral("       WHEN NO_DATA_FOUND THEN     "),
            QStringLiteral("          EXIT;"),
            QStringLiteral("    END;"),
            QStringLiteral("  END loop;"),
            QStringLiteral("  utl_file.fclose(fd);"),
            QStringLiteral("  RETURN;"),
            QStringLiteral("END;")};
}

} // namespace maintenance::berifilequeries
