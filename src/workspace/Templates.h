// Texts prepared for insertion into an editor: template slots filled from the clipboard, line breaks of pop-up macros.
#pragma once

#include <QString>

namespace workspace {

// The longest clipboard text a template takes; a longer one leaves its slots as "?".
constexpr qsizetype kTemplateClipboardLength = 10;

// The template with every ":?" slot filled, left to right: after a blank with `clipboard` as it
// is, elsewhere (also at the very start) with its first letter a to z upper-cased. An empty
// clipboard text, or one longer than kTemplateClipboardLength, fills the slots with "?". Filled
// text is not searched for slots again. With `newline` the result starts and ends with
// `newLine`.
QString prepareInsertTemplate(bool newline, const QString& templateText, const QString& clipboard,
                              const QString& newLine);

// Every CR LF pair as a single CR.
QString brezNL(const QString& text);

} // namespace workspace
