// The compare of a reference structure dump with a current one, section by section, and the difference file it gives.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace maintenance {

// One recorded difference: the section's object type and name, and what differs (lines joined
// by CR LF).
struct tipError {
    QString tip;
    QString ime;
    QString napaka;
};

// A dump is a text of sections: a header line "###" type "#" name "#" and a body that runs to the
// next "###"; it ends with a line beginning "###END##". Every section of the reference is looked
// for in the current dump:
// - a section missing there is one difference, "DOES NOT EXISTS";
// - TABLE bodies are compared line by line: a reference line that no line of the current body
//   repeats is listed, with the current line of the same first word ("  -->  ") or as missing;
//   each current line answers one reference line only, lines only the current body holds are
//   not listed, lines of system-named objects ("SYS_") are passed over, and a key index's
//   " UNIQUE" does not count;
// - INDEX bodies differ as "reference  -->  current";
// - other bodies (code, sequences) differ as "NOT EQUAL", the two lengths.
// Line breaks are each text's own (CR LF, a lone CR or LF); a body compares equal whatever its
// line breaks are made of. At most 500 differences are kept.
class StructureComparer {
public:
    static constexpr int kMaxDifferences = 500;

    struct Texts {
        QString nizNeObstaja;   // "DOES NOT EXISTS"
        QString nizNiEnako;     // "NOT EQUAL"
    };

    struct Result {
        std::vector<tipError> differences;
        bool tooMany = false;   // a 501st difference stopped the compare
    };

    explicit StructureComparer(Texts texts);

    Result compare(const QString& reference, const QString& current);

    // The difference text of one section's bodies (each without its leading blanks and line
    // breaks); empty when nothing counts as different.
    QString compareBodies(const QString& type, const QString& name, const QString& reference,
                          const QString& current) const;

    // CR LF when the text holds one, else a lone CR when it holds one, else LF.
    static QString lineBreakOf(const QString& text);
    // The type and name of a header line "###TYPE#NAME#...".
    static QString typeOf(const QString& header);
    static QString nameOf(const QString& header);
    // What the grid shows of a difference: its first line, followed by " ....." when it has more.
    static QString shortText(const QString& napaka);

    // The ".dfr" lines: the report header, then per difference a line "type name  " and each line
    // of its text after six blanks.
    static QStringList buildDifferenceFile(const QStringList& header, const std::vector<tipError>& differences);

private:
    // False when the compare must stop (the cap was passed).
    bool compareSection(const QString& header, const QString& body);
    bool record(const QString& type, const QString& name, const QString& text);
    void indexCurrentHeaders();

    Texts texts_;
    QString current_;
    QString currentBreak_;
    QString referenceBreak_;
    QHash<QString, qsizetype> currentHeaders_;   // "###TYPE#NAME#" -> first place in current_
    Result result_;
};

} // namespace maintenance
