// The opener registry: entries by window name, opened through the presenter the main window installs.
#include "workspace/WindowOpeners.h"

namespace workspace {

void WindowOpeners::add(const QString& name, WindowFactory factory) {
    add(name, OpenMode::NewWindow, std::move(factory));
}

void WindowOpeners::add(const QString& name, OpenMode mode, WindowFactory factory) {
    entries_[name] = WindowEntry{name, mode, std::move(factory)};
    if (presenter_)
        presenter_->joined(name);
}

bool WindowOpeners::isAvailable(const QString& name) const {
    return find(name) != nullptr;
}

QStringList WindowOpeners::names() const {
    QStringList names;
    for (const auto& [name, entry] : entries_)
        if (entry.create)
            names << name;
    return names;
}

const WindowEntry* WindowOpeners::find(const QString& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() || !it->second.create ? nullptr : &it->second;
}

QWidget* WindowOpeners::open(const QString& name) {
    const WindowEntry* entry = find(name);
    if (!entry || !presenter_)
        return nullptr;
    return presenter_->present(*entry);
}

} // namespace workspace
