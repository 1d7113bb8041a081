// Which windows' statements made the main session's open transaction, so that only they settle it.
#pragma once

#include <QObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace workspace {

// Windows share the main session, and with it one transaction. The window whose statement opened
// it holds it, and so does every window whose statement added work to it; only a holder's Commit,
// Rollback or close question settles it. After it is settled, `settled` tells every window, so
// that Commit and Rollback buttons follow.
class MainTransaction : public QObject {
    Q_OBJECT

public:
    // A statement of `window` left the main session in a transaction.
    void joined(QObject* window);
    // The transaction ended (committed or rolled back), whoever ended it.
    void settle();
    bool holds(const QObject* window) const;
    // The captions of the living holders other than `window` (every holder for none).
    QStringList otherHolders(const QObject* window = nullptr) const;

signals:
    // The windows that held the transaction that ended.
    void settled(const QList<QObject*>& formerHolders);

private:
    void forgetGone();
    std::vector<QPointer<QObject>> holders_;
};

} // namespace workspace
