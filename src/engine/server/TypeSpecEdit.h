// The source of an object type's declaration (its spec), changed as ALTER TYPE asks: attributes and
// method declarations added, dropped or modified, FINAL and INSTANTIABLE set. The type is then
// compiled again from the changed source, which the dictionary keeps as its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

class TypeSpecEdit {
public:
    // ORA-03001 for a collection type's source (its limit and element are not changed here).
    explicit TypeSpecEdit(std::string source);

    void addElement(const std::string& text, bool attribute);
    // false when the type has no such attribute or method
    bool dropAttribute(const std::string& name);
    bool modifyAttribute(const std::string& name, const std::string& text);
    bool dropMethod(const std::string& spec);
    void setFinal(bool final) { final_ = final; }
    void setInstantiable(bool instantiable) { instantiable_ = instantiable; }

    std::string source() const;

private:
    struct Element {
        std::string text;
        bool attribute = true;
        std::string name;       // an attribute's name, a method's name
        std::string signature;  // the method's words, upper-cased, without spacing
    };
    static Element elementOf(const std::string& text);

    std::string head_;          // up to and with the opening parenthesis
    std::vector<Element> elements_;
    std::optional<bool> final_, instantiable_;
    std::string end_;           // what follows the modifiers (a ';')
};

} // namespace engine::plsql
