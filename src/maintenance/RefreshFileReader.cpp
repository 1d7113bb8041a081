/*
 * Parses the lines of a refresh file into blocks of KEY=VALUE settings and applies one block to
 * the refresh inputs. Lines are upper-cased before parsing. A line starting with '#' ends the open
 * block, and any other line opens a block when none is open. applyTo overwrites only the settings
 * a block gave, except the four names, which it always replaces. tickFields only ticks columns
 * already present in the inputs, so it has an effect only once they are loaded.
 */
#include "maintenance/RefreshFileReader.h"

namespace maintenance {

namespace {

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

void applyKey(RefreshFileBlock& block, const QString& key, const QString& value) {
    // Only the exact value TRUE, after upper-casing, sets a flag; any other value, even an empty
    // one, clears it.
    const bool isTrue = value == QLatin1String("TRUE");
    if (key == QLatin1String("DBLD")) block.link = value;
    else if (key == QLatin1String("OWNERS")) block.destOwner = value;
    else if (key == QLatin1String("OWNERD")) block.sourceOwner = value;
    else if (key == QLatin1String("TABLES")) block.destTable = value;
    else if (key == QLatin1String("TABLED")) block.sourceTable = value;
    else if (key == QLatin1String("FIELDS")) block.fields = value.split(QLatin1Char(','));
    else if (key == QLatin1String("UNIQUE")) block.unique = value.split(QLatin1Char(','));
    else if (key == QLatin1String("UPDATE")) block.update = isTrue;
    else if (key == QLatin1String("DELETE")) block.deleteRows = isTrue;
    else if (key == QLatin1String("COMMIT")) block.commit = isTrue;
    else if (key == QLatin1String("SEQUENCE")) {
        qsizetype comma = value.indexOf(QLatin1Char(','));
        // A SEQUENCE value without a comma is ignored, leaving both seqField and seqName unset.
        if (comma < 0) return;
        block.seqField = withoutTrailingBlanks(value.left(comma));
        // Example: "ID , S_ID" gives the field ID and the name S_ID. The name is taken from at
        // most 50 characters after the comma.
        block.seqName = withoutLeadingBlanks(value.mid(comma + 1, 50));
    }
}

} // namespace

QList<RefreshFileBlock> RefreshFileReader::read(const QStringList& lines) {
    QList<RefreshFileBlock> blocks;
    bool open = false;
    for (const QString& raw : lines) {
        const QString line = raw.toUpper();
        if (line.startsWith(QLatin1Char('#'))) {
            // Several '#' lines in a row close only the one block that was open.
            if (open) blocks.last().closed = true;
            open = false;
            continue;
        }
        if (!open) blocks.append(RefreshFileBlock());
        open = true;
        qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' counts as a bare key with an empty value. A value is cut to 200
        // characters.
        applyKey(blocks.last(), eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1, 200));
    }
    return blocks;
}

void RefreshFileBlock::applyTo(RefreshInputs& in) const {
    // The four names are set even when the file did not give them, to empty, clearing what the
    // inputs held.
    in.link = link.value_or(QString());
    in.destOwner = destOwner.value_or(QString());
    in.sourceOwner = sourceOwner.value_or(QString());
    in.destTable = destTable.value_or(QString());
    in.sourceTable = sourceTable.value_or(QString());
    if (update) in.update = *update;
    if (deleteRows) in.deleteRows = *deleteRows;
    if (seqField) {
        in.sequence = true;
        in.seqField = *seqField;
        // applyKey sets seqName together with seqField, so it is present whenever seqField is.
        in.seqName = *seqName;
    }
    if (unique) in.keys = *unique;
}

void RefreshFileBlock::tickFields(RefreshInputs& in) const {
    if (!fields) return;
    // Names are matched exactly as split, so a blank after a comma in FIELDS stays part of the
    // name; columns not listed keep their tick.
    for (const QString& name : *fields)
        for (auto& column : in.columns)
            if (column.name == name) {
                column.ticked = true;
                break;
            }
}

} // namespace maintenance
