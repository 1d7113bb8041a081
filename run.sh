#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo program folder and starts KALVENDO; arguments go to the program.
set -euo pipefail
# The program runs in the caller's folder, where command files such as "@commands.txt" are found.
caller=$(pwd)
# A program folder named relative to the caller's folder stays that folder.
if [ -n "${KALVENDO_HOME:-}" ] && [ "${KALVENDO_HOME#/}" = "$KALVENDO_HOME" ]; then
    KALVENDO_HOME="$caller/$KALVENDO_HOME"
fi
cd "$(dirname "$0")"

# A build folder of your own can be named with KALVENDO_BUILD_DIR; the program is built there.
./test.sh --program-only
program="$(cd "${KALVENDO_BUILD_DIR:-build}" && pwd)/kalvendo"

# --- Program folder and demo database -------------------------------------------
# MONITOR.INI and the alias file TNSNAMES.INI live in the program folder, KALVENDO_HOME.
# The alias DEMO names an embedded database in the user's data folder, which is created
# and seeded at the first logon. Files that already exist are never overwritten.
# ---------------------------------------------------------------------------------
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/kalvendo"
mkdir -p "$data_dir"
export KALVENDO_HOME="${KALVENDO_HOME:-$data_dir/home}"
mkdir -p "$KALVENDO_HOME"

if [ ! -e "$KALVENDO_HOME/MONITOR.INI" ]; then
    printf '[PL/SQL]\r\nCURR_USER=PLOM\r\nCURR_SERVER=DEMO\r\nCURR_LANGUAGE=ANG\r\nCURR_CUBECOMPANY=KALV\r\n' > "$KALVENDO_HOME/MONITOR.INI"
fi
if [ ! -e "$KALVENDO_HOME/TNSNAMES.INI" ]; then
    printf '[ALIAS]\r\nDEMO=embedded:%s\r\n' "$data_dir/demo.kdb" > "$KALVENDO_HOME/TNSNAMES.INI"
fi
# DEMO2, a second embedded database, is the source of the refresh demo (see the README).
if ! grep -q '^DEMO2=' "$KALVENDO_HOME/TNSNAMES.INI"; then
    printf 'DEMO2=embedded:%s\r\n' "$data_dir/demo2.kdb" >> "$KALVENDO_HOME/TNSNAMES.INI"
fi

# The demo's script project DEMO names the source file #SRC\PCKDEMO.SQL, that is
# C:\KALVENDO\SRC\PCKDEMO.SQL under the drive map (KALVENDO_DRIVES).
drives="${KALVENDO_DRIVES:-$data_dir/drives}"
[ "${drives#/}" = "$drives" ] && drives="$caller/$drives"
src_dir="$drives/C/KALVENDO/SRC"
if [ ! -e "$src_dir/PCKDEMO.SQL" ]; then
    mkdir -p "$src_dir"
    printf '%s\r\n' \
        'CREATE OR REPLACE PACKAGE PLOM.PCKDEMO AS' \
        '  FUNCTION stevilo_partnerjev RETURN NUMBER;' \
        'END PCKDEMO;' \
        '/' \
        'CREATE OR REPLACE PACKAGE BODY PLOM.PCKDEMO AS' \
        '  FUNCTION stevilo_partnerjev RETURN NUMBER IS' \
        '    n NUMBER;' \
        '  BEGIN' \
        '    SELECT COUNT(*) INTO n FROM PLOM.PARTNERJI;' \
        '    RETURN n;' \
        '  END;' \
        'END PCKDEMO;' \
        '/' > "$src_dir/PCKDEMO.SQL"
fi

# The installation manager's audit scripts ("Prevedi posebnosti"): MU_proc under the program folder,
# written for PLOM (the manager puts them into the chosen installation's names); AUDIT.LST names
# them, the parameter trigger first.
mu_dir="$KALVENDO_HOME/MU_proc"
if [ ! -e "$mu_dir/AUDIT.LST" ]; then
    mkdir -p "$mu_dir"
    printf '%s\r\n' \
        'CREATE OR REPLACE TRIGGER PLOM.BTPR107PAR BEFORE INSERT OR UPDATE ON PLOM.PR107PAR FOR EACH ROW' \
        'BEGIN' \
        '  :NEW.USERDEF1 := NVL(:NEW.USERDEF1, USER);' \
        'END;' > "$mu_dir/BTPR107PAR.SQL"
    printf '%s\r\n' \
        'CREATE OR REPLACE PACKAGE PLOM.PCKAUDITSERVER AS' \
        '  PROCEDURE zapisi(pTabela IN VARCHAR2, pOpis IN VARCHAR2);' \
        'END PCKAUDITSERVER;' > "$mu_dir/PCKAUDITSERVER.SQL"
    printf '%s\r\n' \
        'CREATE OR REPLACE PACKAGE BODY PLOM.PCKAUDITSERVER AS' \
        '  PROCEDURE zapisi(pTabela IN VARCHAR2, pOpis IN VARCHAR2) IS' \
        '  BEGIN' \
        '    DBMS_OUTPUT.PUT_LINE(pTabela || '"': '"' || pOpis);' \
        '  END;' \
        'END PCKAUDITSERVER;' > "$mu_dir/PCKAUDITSERVER_BODY.SQL"
    printf '%s\r\n' BTPR107PAR.SQL PCKAUDITSERVER.SQL PCKAUDITSERVER_BODY.SQL > "$mu_dir/AUDIT.LST"
fi

# The import log of installation 2 that the README shows, where the manager's log repair looks.
log_dir="$drives/C/importlog"
if [ ! -e "$log_dir/IZAS2.log" ]; then
    mkdir -p "$log_dir"
    printf '%s\r\n' \
        'IMP-00017: following statement failed with ORACLE error 4098:' \
        ' "CREATE TRIGGER "IZAS2"."BTISEC_USERS_IPL" BEFORE INSERT OR UPDATE ON "IZAS2"."ISEC_USERS" "' \
        ' "FOR EACH ROW BEGIN"' \
        " \"  :NEW.USERDEF1 := NVL(:NEW.USERDEF1, SUBSTR(:NEW.USERNAME || ' (uvoz iz izvoza)', 1, 3\"" \
        ' "0));"' \
        ' "END;"' \
        'IMP-00017: following statement failed with ORACLE error 942:' \
        ' "CREATE TRIGGER "IZAS2"."BTRACUNI" BEFORE INSERT ON "IZAS2"."RACUNI" FOR EACH ROW"' \
        ' "BEGIN NULL; END;"' > "$log_dir/IZAS2.log"
fi

# The refresh demo: DEMO2's partners differ from DEMO's, DEMO's PLOM reaches them through the link
# DEMO2, and C:\RFS\DEMO.RFS names the refresh. Two unattended runs without a display set it up.
rfs_dir="$drives/C/RFS"
if [ ! -e "$rfs_dir/DEMO.RFS" ]; then
    mkdir -p "$rfs_dir"
    # A script's statements end with a "/" line; each database is set up by a run of its own.
    printf '%s\r\n' \
        "UPDATE PLOM.PARTNERJI SET KRAJ = 'Maribor' WHERE SIFRA_PARTNERJA = 2" '/' \
        "INSERT INTO PLOM.PARTNERJI (SIFRA_PARTNERJA, NAZIV, NASLOV, KRAJ, DAVCNA) VALUES (3, 'Pekarna Zrno d.o.o.', 'Trzaska 5', 'Koper', 'SI11223344')" \
        '/' > "$rfs_dir/DEMO2.SQL"
    printf '%s\r\n' "CREATE DATABASE LINK DEMO2 CONNECT TO PLOM IDENTIFIED BY PLOM USING 'DEMO2'" '/' > "$rfs_dir/DEMOLINK.SQL"
    printf '%s\r\n' 'CONNECT PLOM PLOM DEMO2' 'SCRIPT DEMO2 C:\RFS' > "$rfs_dir/SETUP2.TXT"
    printf '%s\r\n' 'CONNECT PLOM PLOM DEMO' 'SCRIPT DEMOLINK C:\RFS' > "$rfs_dir/SETUP1.TXT"
    (cd "$rfs_dir" && export KALVENDO_DRIVES="$drives" QT_QPA_PLATFORM=offscreen &&
        "$program" @SETUP2.TXT && "$program" @SETUP1.TXT) \
        || echo "The refresh demo could not be set up; see the messages above." >&2
    printf '%s\r\n' '#PLOM.PARTNERJI from DEMO2' 'OWNERS=PLOM' 'TABLES=PARTNERJI' 'DBLD=DEMO2' 'OWNERD=PLOM' \
        'TABLED=PARTNERJI' 'UPDATE=TRUE' '#' > "$rfs_dir/DEMO.RFS"
fi

# The activity log of the current month, which the log viewers read from the server's directory
# ORVILOG (C:\ORVILOG). A log that is already there is kept.
log_dir="$drives/C/ORVILOG"
log_file="$log_dir/LONG_$(date +%Y%m).LOG"
if [ ! -e "$log_file" ]; then
    mkdir -p "$log_dir"
    printf '%s\r\n' \
        "##01 07:58:12/ADMIN/LOGIN/" \
        "Postaja PC-ADMIN, modul FAK 2024.1" \
        "##01 08:15:40/JANEZ/LOGIN/" \
        "Postaja PC-JANEZ, modul SKL 2024.1" \
        "##01 09:02:05/JANEZ/RACUN/" \
        "Racun 2024-00123 za partnerja 1 (Trgovina Soncek d.o.o.)" \
        "Znesek 1.250,00 EUR" \
        "Rok placila 30 dni" \
        "##02 10:31:48/ADMIN/PARAMETRI/" \
        "Spremenjen parameter LogDirPath" \
        "##02 12:00:03/ADMIN/LOGOUT/" \
        "##03 08:05:19/JANEZ/DOBAVNICA/" \
        "Dobavnica 2024-00077, 3 postavke" \
        "##03 16:45:00/JANEZ/LOGOUT/" > "$log_file"
fi

cd "$caller"
exec "$program" "$@"
