// Names typed into a window's edits go into statement texts: one that is no Oracle name is refused at once.
#include "workspace/TypedName.h"

#include "access/OracleName.h"
#include "workspace/Workspace.h"

namespace workspace {

QString typedNameRefusal(const QString& field, bool slovenian) {
    return slovenian ? field + QStringLiteral(": ime je črka, nato črke, števke, \"_\", \"$\" ali \"#\"; ali besedilo "
                                              "brez narekovaja v dvojnih narekovajih.")
                     : field + QStringLiteral(": a name is a letter, then letters, digits, \"_\", \"$\" or \"#\"; or "
                                              "text without a double quote inside double quotes.");
}

bool acceptTypedName(Workspace& main, const QString& value, const QString& english, const QString& slovenian) {
    if (dbaccess::isOracleName(value))
        return true;
    const bool slo = main.currLanguage == QStringLiteral("SLO");
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = typedNameRefusal(slo ? slovenian : english, slo);
    main.dialogs().messageBox(request);
    return false;
}

} // namespace workspace
