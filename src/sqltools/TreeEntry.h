// One entry of a tree the browsers build off the user-interface thread, with the entries below it.
#pragma once

#include <QList>
#include <QString>

#include <algorithm>

namespace sqltools {

struct TreeEntry {
    QString text;
    QList<TreeEntry> children;

    friend bool operator==(const TreeEntry& a, const TreeEntry& b) {
        return a.text == b.text
               && std::equal(a.children.begin(), a.children.end(), b.children.begin(), b.children.end());
    }
};

} // namespace sqltools
