// Lines of text held in a string list, for the block compiler where no code editor holds them (a file, a test).
#pragma once

#include "workspace/TextLines.h"

#include <QStringList>

namespace workspace {

class StringLines : public TextLines {
public:
    explicit StringLines(QStringList lines = {}) : lines_(std::move(lines)) {}

    int lineCount() const override { return static_cast<int>(lines_.size()); }
    QString lineText(int line) const override { return line >= 0 && line < lines_.size() ? lines_[line] : QString(); }
    QString text() const override { return lines_.isEmpty() ? QString() : lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
    void setText(const QString& text) override {
        lines_ = text.split(QStringLiteral("\n"));
        for (QString& line : lines_)
            if (line.endsWith(u'\r'))
                line.chop(1);
        if (!lines_.isEmpty() && lines_.last().isEmpty())
            lines_.removeLast();
    }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

} // namespace workspace
