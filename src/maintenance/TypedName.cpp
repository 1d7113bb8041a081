// Names typed into a window's edits go into statement texts: a quote there is refused at once.
#include "maintenance/TypedName.h"

#include "workspace/Workspace.h"

namespace maintenance {

bool acceptTypedName(workspace::Workspace& main, const QString& value, const QString& english, const QString& slovenian) {
    if (!value.contains(u'\'') && !value.contains(u'"'))
        return true;
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = main.currLanguage == QStringLiteral("SLO")
                       ? slovenian + QStringLiteral(": ime ne sme vsebovati narekovaja.")
                       : english + QStringLiteral(": a name cannot contain a quote.");
    main.dialogs().messageBox(request);
    return false;
}

} // namespace maintenance
