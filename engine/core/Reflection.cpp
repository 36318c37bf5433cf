/*
 * Looks up class members by name, keeps the table of registered classes and fits object arguments
 * to handler parameters. Member lookups climb from a class through its base pointers and stop at
 * the first match, so a derived member hides a base one of the same name. The table stores plain
 * pointers, so a registered description must outlive it, and registering a name again replaces the
 * earlier entry.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <map>

namespace engine {

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& f : c->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& h : c->handlers_)
            if (h.name == name) return &h;
    return nullptr;
}

const CommandInfo* ClassInfo::FindCommand(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& cmd : c->commands_)
            if (cmd.name == name) return &cmd;
    return nullptr;
}

// A name declared in both a derived and a base class is listed twice, although FindCommand returns
// only the derived one. The pointers go stale if a later AddCommand regrows a list.
std::vector<const CommandInfo*> ClassInfo::Commands() const {
    std::vector<const CommandInfo*> out;
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& cmd : c->commands_) out.push_back(&cmd);
    return out;
}

void ClassInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base_) base_->ForEachField(fn);
    for (const auto& f : fields_) fn(f);
}

namespace {
// Built on first use, so registration works even during static initialization.
std::map<std::string, const ClassInfo*, std::less<>>& Classes() {
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}
}  // namespace

void ClassRegistry::Register(const ClassInfo& info) { Classes()[info.Name()] = &info; }

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    auto& c = Classes();
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> out;
    for (const auto& [n, c] : Classes()) out.push_back(c);
    return out;
}

Object* ConvertObjectArg(Object* arg, const ObjectParam& want) {
    if (!arg || (!want.gameObject && !want.component)) return arg;
    auto* component = dynamic_cast<Component*>(arg);
    GameObject* object = component ? component->gameObject() : dynamic_cast<GameObject*>(arg);
    if (want.gameObject) return object;
    // A component that already fits is kept, since asking its object could return a different one
    // of that class.
    if (component && component->GetClass().IsA(*want.component)) return component;
    return object ? object->GetComponent(*want.component) : nullptr;
}

Value ConvertObjectArg(const Value& arg, const ObjectParam& want) {
    if (auto r = std::get_if<Ref<Object>>(&arg)) return Ref<Object>(ConvertObjectArg(r->Get(), want));
    return arg;
}

}  // namespace engine
