// The program's own message dialog: buttons captioned in the program language, shown centred and on top.
#include "ui/LangMessageDlg.h"

#include "ui/TMessageForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <array>
#include <cmath>
#include <optional>

namespace ui {

using platform::DialogButton;
using platform::DialogResult;
using platform::MessageKind;

namespace {

// One row per button kind: the flag that selects it, the object name its button gets, its captions
// in the two languages, and the result its click ends the dialog with.
struct Kind {
    DialogButton button;
    const char* name;
    const char* english;
    const char* slovenian;
    DialogResult result;
};

// Edit answers as Retry, and Help gives no result: its click keeps the dialog open.
constexpr std::array<Kind, kMessageButtonKinds> kKinds = {{
    {DialogButton::Yes, "Yes", "&Yes", "&Da", DialogResult::Yes},
    {DialogButton::No, "No", "&No", "&Ne", DialogResult::No},
    {DialogButton::Ok, "OK", "&OK", "&OK", DialogResult::Ok},
    {DialogButton::Cancel, "Cancel", "&Cancel", "&Prekliči", DialogResult::Cancel},
    {DialogButton::Abort, "Abort", "&Abort", "Pre&kini", DialogResult::Abort},
    {DialogButton::Retry, "Retry", "&Repeat", "Po&novi", DialogResult::Retry},
    {DialogButton::Ignore, "Ignore", "&Ignore", "Prez&ri", DialogResult::Ignore},
    {DialogButton::All, "All", "A&ll", "&Vse", DialogResult::All},
    {DialogButton::Help, "Help", "&Help", "Po&moč", DialogResult::None},
    {DialogButton::Edit, "Popravi", "&Edit", "&Popravi", DialogResult::Retry},
}};

// A linear search of the table; a button value that matches none of its rows gives nullptr, which
// both callers skip or pass on as "no button".
const Kind* kindOf(DialogButton button)
{
    for (const Kind& k : kKinds)
        if (k.button == button)
            return &k;
    return nullptr;
}

// Windows' MulDiv: a * b / c, rounded.
int mulDiv(int a, int b, int c)
{
    // The product is taken in double, so it cannot overflow int, and lround sends halves away from
    // zero. For example, mulDiv(50, 7, 4) is 87.5, which becomes 88.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Custom has no standard icon, so build leaves out both the image label and the width it would
// take.
std::optional<QStyle::StandardPixmap> iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case MessageKind::Information: return QStyle::SP_MessageBoxInformation;
    case MessageKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Custom: break;
    }
    return std::nullopt;
}

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed so that wrapping and centring still
    // have sizes to work with.
    return screen ? screen->size() : QSize(1024, 768);
}

std::unique_ptr<TMessageForm> build(const QString& msg, MessageKind dlgType, const QList<const Kind*>& kinds,
                                    const Kind* defaultKind, const Kind* cancelKind,
                                    const MessageDialogLook& look)
{
    auto form = std::make_unique<TMessageForm>();
    form->setObjectName(QStringLiteral("TMessageForm"));

    const QFontMetrics metrics(form->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average advance of the 52 letters, truncated, is the horizontal unit. The sizes below
    // count it in quarters and the line height in eighths. With charWidth 7 and charHeight 16, a
    // button is 88 by 28 pixels.
    const int charWidth = metrics.horizontalAdvance(letters) / 52;
    const int charHeight = metrics.height();

    const int horzMargin = mulDiv(8, charWidth, 4);
    const int vertMargin = mulDiv(8, charHeight, 8);
    const int horzSpacing = mulDiv(10, charWidth, 4);
    const int vertSpacing = mulDiv(10, charHeight, 8);
    const int buttonWidth = mulDiv(50, charWidth, 4);
    const int buttonHeight = mulDiv(14, charHeight, 8);
    const int buttonSpacing = mulDiv(4, charWidth, 4);

    const QSize screen = screenSize();
    // The text is wrapped at half the screen width. The zero height lets the rectangle grow to
    // whatever the wrapped lines need.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                                Qt::TextWordWrap | Qt::AlignLeft, msg);
    // One pixel of slack so that the label never wraps a line the measure kept whole.
    const int textWidth = msg.isEmpty() ? 0 : textRect.width() + 1;
    const int textHeight = msg.isEmpty() ? 0 : textRect.height();

    const std::optional<QStyle::StandardPixmap> icon = iconOf(dlgType);
    const bool hasIcon = icon.has_value();
    int blockWidth = textWidth;
    int blockHeight = textHeight;
    // The 32-pixel icon sits left of the text with horzSpacing between them, and the block is at
    // least as tall as the icon.
    if (hasIcon) {
        blockWidth += horzSpacing + 32;
        blockHeight = std::max(blockHeight, 32);
    }

    const int n = static_cast<int>(kinds.size());
    // For three buttons 88 wide with a spacing of 7, the group is 3*88 + 2*7 = 278 pixels.
    const int groupWidth = n == 0 ? 0 : n * buttonWidth + (n - 1) * buttonSpacing;
    const int clientWidth = std::max(blockWidth, groupWidth) + 2 * horzMargin;
    const int clientHeight = blockHeight + vertSpacing + buttonHeight + 2 * vertMargin;
    form->resize(clientWidth, clientHeight);
    // Centred on the screen's full size, measured from its origin.
    form->move(screen.width() / 2 - clientWidth / 2, screen.height() / 2 - clientHeight / 2);
    form->setWindowTitle(look.title);

    if (hasIcon) {
        auto* image = new QLabel(form.get());
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(horzMargin, vertMargin, 32, 32);
        image->setPixmap(form->style()->standardIcon(*icon).pixmap(32, 32));
    }

    auto* message = new QLabel(form.get());
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setText(msg);
    // The label's left edge is the block's width minus the text's width, so with an icon it starts
    // at horzMargin + horzSpacing + 32, and without one at horzMargin.
    message->setGeometry(blockWidth - textWidth + horzMargin, vertMargin, textWidth, textHeight);

    // Only the exact text "SLO" selects the Slovenian captions; any other value, empty included,
    // gives English.
    const bool slovenian = look.language == QLatin1String("SLO");
    // Centres the button row. With a client width of 400 and a group of 278, the first button
    // starts at x = 61.
    int x = (clientWidth - groupWidth) / 2;
    const int y = blockHeight + vertMargin + vertSpacing;
    TMessageForm* dialog = form.get();
    for (const Kind* kind : kinds) {
        // The captions are read as UTF-8 because the Slovenian ones hold characters beyond ASCII.
        auto* button = new QPushButton(QString::fromUtf8(slovenian ? kind->slovenian : kind->english), dialog);
        button->setObjectName(QString::fromLatin1(kind->name));
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        const DialogResult result = kind->result;
        // A kind whose result is None, which is Help, gets no connection, so its click leaves the
        // dialog open.
        if (result != DialogResult::None)
            QObject::connect(button, &QPushButton::clicked, dialog,
                             [dialog, result] { dialog->done(static_cast<int>(result)); });
        // In the flag overload, the default and cancel kinds come from the same flags as the list,
        // so each matches a button that is built.
        if (kind == defaultKind)
            dialog->setDefaultButton(button);
        if (kind == cancelKind)
            dialog->setCancelButton(button);
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

} // namespace

std::unique_ptr<TMessageForm> LangCreateMessageDialog(const QString& msg, MessageKind dlgType,
                                                      platform::DialogButtons buttons,
                                                      const MessageDialogLook& look)
{
    // The buttons follow the table's order, whatever order the flags were combined in.
    QList<const Kind*> kinds;
    for (const Kind& k : kKinds)
        if (buttons.testFlag(k.button))
            kinds.append(&k);
    auto first = [&buttons](std::initializer_list<DialogButton> order) -> const Kind* {
        for (DialogButton b : order)
            if (buttons.testFlag(b))
                return kindOf(b);
        return nullptr;
    };
    const Kind* defaultKind = first({DialogButton::Ok, DialogButton::Yes, DialogButton::Retry});
    // When OK is the only one of these present, the same button serves as both the default and the
    // Escape button.
    const Kind* cancelKind = first({DialogButton::Cancel, DialogButton::No, DialogButton::Ignore, DialogButton::Ok});
    return build(msg, dlgType, kinds, defaultKind, cancelKind, look);
}

std::unique_ptr<TMessageForm> LangCreateMessageDialog(const QString& msg, MessageKind dlgType,
                                                      const QList<DialogButton>& buttons,
                                                      const MessageDialogLook& look)
{
    // The list's order and any repeats are kept, and values with no table row are dropped. This
    // overload names no Escape button.
    QList<const Kind*> kinds;
    for (DialogButton b : buttons)
        if (const Kind* k = kindOf(b))
            kinds.append(k);
    return build(msg, dlgType, kinds, kinds.isEmpty() ? nullptr : kinds.first(), nullptr, look);
}

void applyMessageDialogStyle(TMessageForm& form)
{
    form.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    form.setAutoFillBackground(true);
    form.setBackgroundRole(QPalette::Button);
    form.setSizeGripEnabled(true);
}

DialogResult LangMessageDlgPosHelp(const QString& msg, MessageKind dlgType, platform::DialogButtons buttons,
                                   int top, int left, int helpCtx, const MessageDialogLook& look)
{
    Q_UNUSED(helpCtx);
    std::unique_ptr<TMessageForm> form = LangCreateMessageDialog(msg, dlgType, buttons, look);
    // The centred place is taken before the style is applied. Each coordinate the caller passes as
    // negative then falls back to it.
    const QPoint centred = form->pos();
    applyMessageDialogStyle(*form);
    form->move(left >= 0 ? left : centred.x(), top >= 0 ? top : centred.y());
    form->setModal(true);
    // done() ends exec with the DialogResult's integer value, which is cast back here.
    const int result = form->exec();
    return static_cast<DialogResult>(result);
}

DialogResult LangMessageDlg(const QString& msg, MessageKind dlgType, platform::DialogButtons buttons, int helpCtx,
                            const MessageDialogLook& look)
{
    // Passing -1 for both top and left keeps the centred position.
    return LangMessageDlgPosHelp(msg, dlgType, buttons, -1, -1, helpCtx, look);
}

} // namespace ui
