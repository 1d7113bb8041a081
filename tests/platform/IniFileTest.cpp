// Tests of the INI file class: Windows matching and value rules, preserved content, escapes and encodings.
#include "platform/IniFile.h"
#include "platform/WindowsPath.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Every test uses the same file name, but each one gets its own temporary folder.
    QString path() const { return dir_.filePath("MONITOR.INI"); }

    void writeBytes(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray bytes() const {
        QFile f(path());
        // An empty array stands for a file that cannot be opened, for example one that was never
        // written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    const IniFile ini(path());
    EXPECT_EQ(ini.readString("PL/SQL", "CURR_DIR", "def"), "def");
    EXPECT_TRUE(ini.readSections().isEmpty());
    EXPECT_TRUE(ini.readSection("PL/SQL").isEmpty());
    EXPECT_FALSE(ini.sectionExists("PL/SQL"));
}

TEST_F(IniFileTest, ReadsValuesAsWindowsDoes) {
    writeBytes("; settings\r\n"
               "[PL/SQL]\r\n"
               "CURR_DIR=C:\\new\\tmp\\\r\n"
               "  Spaced  =  some value  \r\n"
               "DQ=\"quoted\"\r\n"
               "SQ='single'\r\n"
               "Mixed=\"not'\r\n"
               "Inner=a \"b\" c\r\n"
               "Empty=\r\n"
               "Eq=a=b\r\n"
               "Dup=first\r\n"
               "dup=second\r\n"
               "[other]\r\n"
               "CURR_DIR=elsewhere\r\n");
    const IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Section and key names match regardless of case, and spaces around keys and values are
    // trimmed. One matching pair of outer double or single quotes is removed, while mismatched or
    // inner quotes stay. Only the first "=" splits a line, the first of two duplicate keys wins,
    // and the same key in another section is separate.
    const Case cases[] = {
        {"PL/SQL", "CURR_DIR", "C:\\new\\tmp\\"},
        {"pl/sql", "curr_dir", "C:\\new\\tmp\\"},
        {"PL/SQL", "spaced", "some value"},
        {"PL/SQL", "DQ", "quoted"},
        {"PL/SQL", "SQ", "single"},
        {"PL/SQL", "Mixed", "\"not'"},
        {"PL/SQL", "Inner", "a \"b\" c"},
        {"PL/SQL", "Empty", ""},
        {"PL/SQL", "Eq", "a=b"},
        {"PL/SQL", "DUP", "first"},
        {"OTHER", "curr_dir", "elsewhere"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), QString::fromLatin1(c.value)) << c.section << " " << c.key;
    EXPECT_EQ(ini.readString("PL/SQL", "Missing", "default"), "default");
    EXPECT_EQ(ini.readString("NoSection", "CURR_DIR", "default"), "default");
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder) {
    // Lines may end in LF alone. A line starting with ";" and a line without "=" are not keys, and
    // "[ b ]" names section "b".
    writeBytes("[A]\nk1=1\n;k2=commented\nnot a key\nK3=3\n[ b ]\nx=1\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readSections(), (QStringList{"A", "b"}));
    EXPECT_EQ(ini.readSection("a"), (QStringList{"k1", "K3"}));
    EXPECT_EQ(ini.readSectionValues("A"), (QStringList{"k1=1", "K3=3"}));
    EXPECT_TRUE(ini.sectionExists("B"));
    EXPECT_TRUE(ini.valueExists("a", "K1"));
    EXPECT_FALSE(ini.valueExists("a", "k2"));
}

TEST_F(IniFileTest, WritingChangesOnlyTheValueAndKeepsEverythingElse) {
    writeBytes("; comment\r\n[PL/SQL]\r\nCURR_DIR = old\r\nOTHER=1\r\n\r\n[MONITOR]\r\nCURR_SHRANI=ECM1\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("pl/sql", "curr_dir", "new"));
    // Only the changed line is rewritten, and it loses the spaces around "=". The comment, the
    // blank line and the other sections keep their exact bytes.
    EXPECT_EQ(bytes(), QByteArray("; comment\r\n[PL/SQL]\r\nCURR_DIR=new\r\nOTHER=1\r\n\r\n[MONITOR]\r\nCURR_SHRANI=ECM1\r\n"));
}

TEST_F(IniFileTest, NewKeyGoesAfterItsSectionAndNewSectionAtEnd) {
    writeBytes("[PL/SQL]\r\nA=1\r\n\r\n[MONITOR]\r\nB=2\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("PL/SQL", "NEW", "x"));
    ASSERT_TRUE(ini.writeString("BAZA_TEST", "PLOM", "y"));
    // A new key goes right after the last key of its section, before the blank line. A new section
    // is appended at the end of the file with CRLF line ends.
    EXPECT_EQ(bytes(), QByteArray("[PL/SQL]\r\nA=1\r\nNEW=x\r\n\r\n[MONITOR]\r\nB=2\r\n[BAZA_TEST]\r\nPLOM=y\r\n"));
}

TEST_F(IniFileTest, WritingCreatesMissingFile) {
    // Folder "sub" does not exist yet, so writing must create it as well as the file.
    IniFile ini(dir_.filePath("sub/PL_SQL.INI"));
    ASSERT_TRUE(ini.writeString("EDITPL", "HFILE1", "proc.sql/c:\\sql\\/2020.12.14 09:30:00"));
    EXPECT_EQ(ini.readString("EDITPL", "HFILE1"), "proc.sql/c:\\sql\\/2020.12.14 09:30:00");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKeyRemoveOnlyTheirLines) {
    writeBytes("[A]\r\nx=1\r\ny=2\r\n; about B\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey("a", "X"));
    ASSERT_TRUE(ini.eraseSection("b"));
    // The comment above [B] stays; only the header and keys of [B] go. Deleting a key or section
    // that is not there still returns true.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\ny=2\r\n; about B\r\n[C]\r\nw=4\r\n"));
    EXPECT_TRUE(ini.deleteKey("A", "missing"));
    EXPECT_TRUE(ini.eraseSection("missing"));
}

TEST_F(IniFileTest, ValuesWithLineBreaksSurviveRoundTrip) {
    IniFile ini(path());
    // The values hold CRLF, a lone LF and a lone CR, a real line break after a backslash, a
    // leading "~~", and a literal backslash-n, so the stored form must keep all of these apart.
    const QStringList values{"select *\r\nfrom dual", "a\nb\rc", "C:\\new\\table\nnext", "~~starts with marker",
                             "plain C:\\n"};
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(ini.writeString("SELECTED", QString("K%1").arg(i), values.at(i)));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(ini.readString("SELECTED", QString("K%1").arg(i)), values.at(i));
    // The key count matching the value count shows that no stored value spilled into extra lines
    // read as keys.
    EXPECT_EQ(ini.readSection("SELECTED").size(), values.size());
    // A value without line breaks is written as it is.
    EXPECT_TRUE(bytes().contains("K4=plain C:\\n\r\n"));
}

TEST_F(IniFileTest, ReadsNumbersAndFlagsAsTheClassLibraryDoes) {
    // "$1F" and "0x10" are read as hexadecimal (31 and 16), and "12a" is invalid, so the default
    // is used. For flags, "1" means true, "0" means false, and any other text gives the default.
    writeBytes("[S]\nDec=42\nNeg=-7\nHex=$1F\nHex2=0x10\nBad=12a\nOn=1\nOff=0\nText=yes\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger("S", "Dec", 0), 42);
    EXPECT_EQ(ini.readInteger("S", "Neg", 0), -7);
    EXPECT_EQ(ini.readInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "Hex2", 0), 16);
    EXPECT_EQ(ini.readInteger("S", "Bad", 5), 5);
    EXPECT_EQ(ini.readInteger("S", "Missing", 9), 9);
    EXPECT_TRUE(ini.readBool("S", "On", false));
    EXPECT_FALSE(ini.readBool("S", "Off", true));
    EXPECT_TRUE(ini.readBool("S", "Text", true));
    EXPECT_FALSE(ini.readBool("S", "Text", false));
}

TEST_F(IniFileTest, KeepsWindows1250UnlessACharacterDoesNotFit) {
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("S", "Name", QString::fromUtf8("Čuk")));
    // "Č" fits in Windows-1250, so it is stored as one byte and the file has no byte-order mark.
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nName=\xC8uk\r\n"));
    ASSERT_TRUE(ini.writeString("S", "Greek", QString::fromUtf8("Ωmega")));
    // "Ω" does not fit in Windows-1250, so the whole file is rewritten as UTF-8 with its
    // byte-order mark, and the earlier value still reads back.
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ini.readString("S", "Name"), QString::fromUtf8("Čuk"));
    EXPECT_EQ(ini.readString("S", "Greek"), QString::fromUtf8("Ωmega"));
    // Once Unicode, the file stays Unicode.
    ASSERT_TRUE(ini.deleteKey("S", "Greek"));
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF"));
}

TEST_F(IniFileTest, BareNameLivesInWindowsFolder) {
    const platform::WindowsPath paths(dir_.path());
    // With the root at the temporary folder, drive C: maps to folder "C" under the root. A bare
    // name goes to C/WINDOWS, and an absolute path in POSIX form is kept unchanged.
    EXPECT_EQ(IniFile::locate("PL_SQL.INI", paths), dir_.path() + "/C/WINDOWS/PL_SQL.INI");
    EXPECT_EQ(IniFile::locate("C:\\KV\\MONITOR.INI", paths), dir_.path() + "/C/KV/MONITOR.INI");
    EXPECT_EQ(IniFile::locate("/opt/kv/MONITOR.INI", paths), "/opt/kv/MONITOR.INI");
}
