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

const HandlerInfo* ClassInfo::FindHandler(std::string_view name, const ArgShape& arg) const {
    const HandlerInfo* first = nullptr;
    const HandlerInfo* best = nullptr;
    int bestFit = -1;
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const auto& h : c->handlers_) {
            if (h.name != name) continue;
            if (!first) first = &h;
            int fit = HandlerFit(h, arg);
            if (fit > bestFit) {
                best = &h;
                bestFit = fit;
            }
        }
    return best ? best : first;
}

ArgShape ShapeOf(const Value& arg) {
    ArgShape shape{KindOf(arg), {}};
    if (auto r = std::get_if<Ref<Object>>(&arg)) {
        if (auto* c = dynamic_cast<const Component*>(r->Get())) shape.object.component = &c->GetClass();
        else if (dynamic_cast<const GameObject*>(r->Get())) shape.object.gameObject = true;
    }
    return shape;
}

int HandlerFit(const HandlerInfo& h, const ArgShape& arg) {
    if (h.param == arg.kind) {
        if (h.param != ValueKind::Object) return 5;
        const ObjectParam& want = h.object;
        const ObjectParam& have = arg.object;
        if (!want.gameObject && !want.component) return 3;  // takes any object as it comes
        if (want.gameObject && have.gameObject) return 5;
        if (want.component && have.component) {
            if (want.component == have.component) return 5;
            if (have.component->IsA(*want.component)) return 4;
        }
        return 1;  // converted at the call: a game object and its components
    }
    auto number = [](ValueKind k) { return k == ValueKind::Int || k == ValueKind::Float; };
    if (number(h.param) && number(arg.kind)) return 2;
    if (h.param == ValueKind::None) return 0;
    return -1;
}

void ClassInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base_) base_->ForEachField(fn);
    for (const auto& f : fields_) fn(f);
}

namespace {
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
    if (component && component->GetClass().IsA(*want.component)) return component;
    return object ? object->GetComponent(*want.component) : nullptr;
}

Value ConvertObjectArg(const Value& arg, const ObjectParam& want) {
    if (auto r = std::get_if<Ref<Object>>(&arg)) return Ref<Object>(ConvertObjectArg(r->Get(), want));
    return arg;
}

}  // namespace engine
