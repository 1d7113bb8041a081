// Texts prepared for insertion into an editor: template slots filled from the clipboard, line breaks of pop-up macros.
#include "workspace/Templates.h"

namespace workspace {

namespace {

QString firstLetterUpper(const QString& text) {
    if (text.isEmpty() || text.front() < u'a' || text.front() > u'z')
        return text;
    return text.front().toUpper() + text.mid(1);
}

} // namespace

QString prepareInsertTemplate(bool newline, const QString& templateText, const QString& clipboard,
                              const QString& newLine) {
    const QString frame = newline ? newLine : QString();
    const QString asIs = clipboard.isEmpty() || clipboard.size() > kTemplateClipboardLength ? QStringLiteral("?") : clipboard;
    const QString capitalised = firstLetterUpper(asIs);
    const QString slot = QStringLiteral(":?");

    QString filled;
    filled.reserve(templateText.size());
    qsizetype from = 0;
    for (qsizetype at = templateText.indexOf(slot); at >= 0; at = templateText.indexOf(slot, from)) {
        filled += QStringView(templateText).mid(from, at - from);
        filled += at > 0 && templateText.at(at - 1) == u' ' ? asIs : capitalised;
        from = at + slot.size();
    }
    filled += QStringView(templateText).mid(from);
    return frame + filled + frame;
}

QString brezNL(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    return result;
}

} // namespace workspace
