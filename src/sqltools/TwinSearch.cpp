// The twin search over the lines of the editor.
#include "sqltools/TwinSearch.h"

#include "platform/TrimText.h"

namespace sqltools {

namespace {

// Opener and closer are matched against upper-cased line text, so both are written in upper case.
struct Twin {
    QString opener;
    QString closer;
    QString mayFollow;   // the one text allowed before an opener
    // Set only for "(": opener and closer then count at any position, with neither the
    // start-of-piece rule nor the ";" rule.
    bool anywhere = false;
};

// The opener "IF " keeps its trailing blank, so "END IF;" holds no opener; FOR pairs with END LOOP
// like LOOP does.
std::optional<Twin> twinOf(const QString& selected) {
    const QString word = platform::trimmed(selected).toUpper();
    if (word == QStringLiteral("IF"))
        return Twin{QStringLiteral("IF "), QStringLiteral("END IF"), QStringLiteral("ELSE"), false};
    if (word == QStringLiteral("OPEN"))
        return Twin{QStringLiteral("OPEN"), QStringLiteral("CLOSE"), {}, false};
    if (word == QStringLiteral("LOOP"))
        return Twin{QStringLiteral("LOOP"), QStringLiteral("END LOOP"), {}, false};
    if (word == QStringLiteral("FOR"))
        return Twin{QStringLiteral("FOR"), QStringLiteral("END LOOP"), {}, false};
    if (word == QStringLiteral("BEGIN"))
        return Twin{QStringLiteral("BEGIN"), QStringLiteral("END"), {}, false};
    if (word == QStringLiteral("("))
        return Twin{QStringLiteral("("), QStringLiteral(")"), {}, true};
    return std::nullopt;
}

// Where the first opener and the first closer of `piece` stand, each -1 when it does not count.
void matchKeyword(const QString& piece, const Twin& twin, qsizetype& opener, qsizetype& closer) {
    // indexOf finds plain substrings: in "END LOOP;" the opener LOOP is found at 4, but the text
    // before it, "END", is not empty and LOOP allows nothing, so it is dropped.
    opener = piece.indexOf(twin.opener);
    closer = piece.indexOf(twin.closer);
    if (twin.anywhere)
        return;
    if (opener >= 0) {
        const QString before = platform::trimmed(piece.left(opener));
        if (!before.isEmpty() && (twin.mayFollow.isEmpty() || before != twin.mayFollow))
            opener = -1;
    }
    if (closer >= 0) {
        // Only blanks may stand between the closer and ";". For BEGIN, "END ;" counts, while in
        // "END LOOP;" the character after the blank is L, so END is dropped.
        qsizetype after = closer + twin.closer.size();
        while (after < piece.size() && piece.at(after).isSpace())
            ++after;
        if (after >= piece.size() || piece.at(after) != u';')
            closer = -1;
    }
}

} // namespace

std::optional<TwinMatch> findTwin(const QStringList& lines, int line, int column, const QString& selected) {
    const std::optional<Twin> twin = twinOf(selected);
    if (!twin || line < 0 || line >= lines.size())
        return std::nullopt;
    // depth 1 stands for the selected opener; an opener found before the next closer adds one, a
    // closer takes one away.
    int depth = 1;
    qsizetype from = column;
    for (int l = line; l < lines.size(); ++l, from = 0) {
        const QString text = lines[l].toUpper();
        // Each pass looks at the rest of the line after the last match and stops when neither an
        // opener nor a closer counts.
        while (from <= text.size()) {
            const QString piece = text.mid(from);
            qsizetype opener = -1;
            qsizetype closer = -1;
            matchKeyword(piece, *twin, opener, closer);
            if (opener < 0 && closer < 0)
                break;
            // With both found, the earlier one is taken; a lone opener also counts as nesting.
            if (closer < 0 || (opener >= 0 && opener < closer)) {
                ++depth;
                from += opener + twin->opener.size();
                continue;
            }
            if (--depth == 0)
                return TwinMatch{l, static_cast<int>(from + closer), static_cast<int>(twin->closer.size())};
            from += closer + twin->closer.size();
        }
    }
    return std::nullopt;
}

} // namespace sqltools
