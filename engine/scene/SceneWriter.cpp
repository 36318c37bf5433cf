/*
 * Turns a live scene into the JSON form that SceneLoader reads and saves it as text. Write
 * collects the objects with parents before children, gives each an id, and then writes transforms
 * and components, leaving out what equals the defaults. Pointers in fields go through a write
 * context, which turns them into ids or asset names or records a failure that Write throws as a
 * ContentError. The ids must be complete before the first field is written, since a reference may
 * point to an object further down. Format lays the JSON out in lines, and Save writes the file.
 */
#include "engine/scene/SceneWriter.h"

#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// Keeps references to the world and the id map, so both must outlive it.
class SceneWriteContext final : public WriteContext {
public:
    SceneWriteContext(World& world, const std::unordered_map<const GameObject*, std::string>& ids)
        : world_(world), ids_(ids) {}

    OrderedJson RefTo(const Object* target) override {
        // A null reference is valid and becomes JSON null, without a failure.
        if (!target) return OrderedJson();
        const auto* component = dynamic_cast<const Component*>(target);
        const GameObject* g = component ? component->gameObject() : dynamic_cast<const GameObject*>(target);
        if (!g) {
            Fail("the reference names something that is neither an object nor a component");
            return OrderedJson();
        }
        // Templates are handled before the id lookup because their objects belong to no scene and
        // have no entry in ids_; they are named by asset name instead.
        if (g->IsTemplate()) {
            std::string name = world_.Assets().TemplateNameOf(*g);
            if (name.empty()) {
                Fail("the reference names \"" + g->Path() +
                     "\" inside a template; only a template's root can be named");
                return OrderedJson();
            }
            // The loader hands out the root's first component of the field's class.
            if (component && g->GetComponent(component->GetClass()) != component) {
                Fail("the reference names a second " + component->GetClass().Name() + " of template \"" + name +
                     "\", which scene data cannot name");
                return OrderedJson();
            }
            return OrderedJson{{"asset", name}};
        }
        // Objects due for destruction got no id in Preorder, so a reference to one fails here just
        // like one into another scene.
        auto it = ids_.find(g);
        if (it == ids_.end()) {
            Fail("the reference names \"" + g->Path() + "\", which is not in this scene");
            return OrderedJson();
        }
        if (!component) return OrderedJson{{"ref", it->second}};
        // The data holds only the object's id and a class name, which leads back to the first
        // match. With two components of one class on an object, a reference to the second would
        // come back as the first, so it is refused.
        if (g->GetComponent(component->GetClass()) != component) {
            Fail("the reference names a second " + component->GetClass().Name() + " on \"" + g->Path() +
                 "\", which scene data cannot name");
            return OrderedJson();
        }
        return OrderedJson{{"ref", it->second}, {"component", component->GetClass().Name()}};
    }

    OrderedJson AssetRef(const Asset& asset) override {
        // Compared by address, not only by name: a run-time asset that shares a catalogue asset's
        // name would otherwise load back as the catalogue's one.
        if (asset.Name().empty() || world_.Assets().Find(asset.Name()).get() != &asset) {
            Fail("the asset" + (asset.Name().empty() ? std::string() : " \"" + asset.Name() + "\"") +
                 " was made at run time and is not in the content");
            return OrderedJson();
        }
        return OrderedJson{{"asset", asset.Name()}};
    }

private:
    World& world_;
    const std::unordered_map<const GameObject*, std::string>& ids_;
};

// A context that only records whether writing worked: used for the fields
// of a new component, whose references are all none.
class DefaultsContext final : public WriteContext {
public:
    // A failure here does not stop the save; WriteFields then skips the comparison and writes the
    // field out.
    OrderedJson RefTo(const Object* target) override {
        if (target) Fail("a new component refers to something");
        return OrderedJson();
    }
    OrderedJson AssetRef(const Asset& asset) override { return OrderedJson{{"asset", asset.Name()}}; }
};

// Walks depth first with its own stack, pushing children in reverse so that the first is taken
// first. A with children B and C, where B holds D, gives A, B, D, C. An object due for destruction
// is dropped before its children are pushed, so its whole subtree is left out.
void Preorder(GameObject& root, std::vector<GameObject*>& out) {
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* g = pending.back();
        pending.pop_back();
        if (g->IsPendingDestroyInHierarchy()) continue;
        out.push_back(g);
        const auto& children = g->transform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back((*it)->gameObject());
    }
}

// An id for an object made after the load: its name with the characters an
// id is easy to read with, made unique with a number.
std::string FreshId(const GameObject& g, std::unordered_set<std::string>& used) {
    // A file id is preferred to the name, so a copy of an object loaded as "door" becomes
    // "door-2". A name such as "Big Door" gives "Big-Door", then "Big-Door-2". The cast to
    // unsigned char is needed because std::isalnum is undefined for negative values, which bytes
    // of non-ASCII names can have.
    std::string base;
    for (char c : g.FileId().empty() ? g.Name() : g.FileId())
        base += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '-';
    if (base.empty()) base = "object";
    std::string id = base;
    for (int n = 2; used.count(id); ++n) id = base + "-" + std::to_string(n);
    used.insert(id);
    return id;
}

// Writes local values, relative to the parent. The comparisons are exact, so the slightest
// deviation from zero position, identity rotation (w first) or unit scale is kept, and an
// untouched transform yields an empty object that Write leaves out.
OrderedJson WriteTransform(const Transform& t, WriteContext& ctx) {
    OrderedJson out = OrderedJson::object();
    if (t.LocalPosition() != glm::vec3(0.0f)) out["position"] = SaveValue(t.LocalPosition(), ctx);
    const glm::quat& q = t.LocalRotation();
    if (q != glm::quat(1, 0, 0, 0)) out["rotation"] = SaveValue(q, ctx);
    if (t.LocalScale() != glm::vec3(1.0f)) out["scale"] = SaveValue(t.LocalScale(), ctx);
    return out;
}

// The fields that differ from those of a new component of the class.
OrderedJson WriteFields(const Component& c, WriteContext& ctx) {
    const ClassInfo& cls = c.GetClass();
    // May be null; then there is nothing to compare with and the saved fields are written in full.
    std::unique_ptr<Component> fresh = cls.Create();
    OrderedJson fields = OrderedJson::object();
    cls.ForEachField([&](const FieldInfo& f) {
        // After the first failure the remaining fields are passed over, so the error keeps the
        // field name it was given.
        if (ctx.Failed() || !f.save) return;
        OrderedJson value = f.save(c, ctx);
        if (ctx.Failed()) {
            ctx.AddContext("field \"" + f.name + "\"");
            return;
        }
        if (fresh) {
            // A new context for each field keeps a failure in one default from affecting the
            // comparison of the next. The saved JSON is compared, so fields need no equality
            // operator of their own.
            DefaultsContext quiet;
            OrderedJson initial = f.save(*fresh, quiet);
            if (!quiet.Failed() && initial == value) {
                fields.erase(f.name);  // a base's field of the same name, shadowed
                return;
            }
        }
        fields[f.name] = std::move(value);
    });
    return fields;
}

// One line, with a space after each comma and colon.
std::string Compact(const OrderedJson& j) {
    // Recurses instead of using dump for the whole value, because dump without indentation puts no
    // spaces after commas and colons. Plain values and keys still go through dump for quoting and
    // escaping.
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Compact(j[i]);
        return out + "]";
    }
    if (j.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it, first = false)
            out += (first ? "" : ", ") + OrderedJson(it.key()).dump() + ": " + Compact(it.value());
        return out + "}";
    }
    return j.dump();
}

constexpr std::size_t kLineWidth = 110;

// What fits on its line stays on one line; the rest opens up, two spaces a level.
void FormatInto(const OrderedJson& j, std::string& out, std::size_t indent, std::size_t lead) {
    // The caller has already written the indentation and any key; lead counts that key plus one
    // for a trailing comma. At indent 1 after the key "position", quoted and with its colon and
    // space 12 characters, lead is 13, so a value of up to 110 - 2 - 13 = 95 characters stays on
    // the line. Plain and empty values are never split, however long.
    const std::string compact = Compact(j);
    if ((!j.is_array() && !j.is_object()) || j.empty() || indent * 2 + lead + compact.size() <= kLineWidth) {
        out += compact;
        return;
    }
    const std::string pad(indent * 2, ' ');
    const std::string inner((indent + 1) * 2, ' ');
    if (j.is_array()) {
        // Short plain elements (the points of a line) share lines, as many as fit.
        bool pack = true;
        for (const auto& e : j)
            pack =
                pack && (!e.is_object() && (!e.is_array() || std::none_of(e.begin(), e.end(), [](const OrderedJson& x) {
                    return x.is_array() || x.is_object();
                })));
        out += "[\n";
        std::string line;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const bool last = i + 1 == j.size();
            if (!pack) {
                out += inner;
                FormatInto(j[i], out, indent + 1, 1);
                out += last ? "\n" : ",\n";
                continue;
            }
            // The comma belongs to the item so that it counts towards the width. With 4 spaces of
            // indentation and 100 characters on the line, an item of 5 makes exactly 110 with its
            // space and fits; one of 6 starts a new line. An item too wide for any line still gets
            // one to itself.
            std::string item = Compact(j[i]) + (last ? "" : ",");
            if (!line.empty() && inner.size() + line.size() + 1 + item.size() > kLineWidth) {
                out += inner + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + item;
        }
        if (!line.empty()) out += inner + line + "\n";
        out += pad + "]";
        return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        const std::string key = OrderedJson(it.key()).dump() + ": ";
        out += inner + key;
        // Passing the key's length lets a value open up when it would fit alone but not behind its
        // key.
        FormatInto(it.value(), out, indent + 1, key.size() + 1);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + "}";
}

}  // namespace

OrderedJson SceneWriter::Write(World& world, const Scene& scene) {
    std::vector<GameObject*> objects;
    for (GameObject* root : scene.RootObjects())
        if (root) Preorder(*root, objects);

    // Ids the objects were loaded with first, so a fresh id never takes one of them.
    std::unordered_map<const GameObject*, std::string> ids;
    std::unordered_set<std::string> used;
    // When two objects carry the same file id, the first in order keeps it and the other gets a
    // fresh one in the next pass.
    for (GameObject* g : objects)
        if (!g->FileId().empty() && used.insert(g->FileId()).second) ids[g] = g->FileId();
    for (GameObject* g : objects)
        if (!ids.count(g)) ids[g] = FreshId(*g, used);

    SceneWriteContext ctx(world, ids);
    // Does not return: it throws with the context's error, so it may be called only after ctx has
    // failed, and nothing partly written leaves Write.
    auto fail = [&](const GameObject& g, const std::string& where) {
        throw ContentError("scene \"" + scene.Name() + "\": object \"" + g.Path() + "\"" + where + ": " + ctx.Error());
    };
    OrderedJson list = OrderedJson::array();
    for (GameObject* g : objects) {
        OrderedJson o = OrderedJson::object();
        o["id"] = ids[g];
        o["name"] = g->Name();
        if (g->Tag() != "Untagged") o["tag"] = g->Tag();
        if (g->Layer() != 0) o["layer"] = g->Layer();
        if (!g->ActiveSelf()) o["active"] = false;
        // The parent has an id, because Preorder reaches a child only through a parent it has
        // already listed.
        if (Transform* p = g->transform()->Parent()) o["parent"] = ids[p->gameObject()];
        OrderedJson t = WriteTransform(*g->transform(), ctx);
        if (ctx.Failed()) fail(*g, ": transform");
        if (!t.empty()) o["transform"] = std::move(t);
        OrderedJson comps = OrderedJson::array();
        for (const auto& c : g->Components()) {
            // The transform was written above under its own key, and components due for
            // destruction are not part of the saved state.
            if (dynamic_cast<const Transform*>(c.get()) || c->IsPendingDestroy()) continue;
            const ClassInfo& cls = c->GetClass();
            // The registry must give back this very class for the name; if another class held the
            // name, the entry would load as that one.
            if (!cls.CanCreate() || ClassRegistry::Find(cls.Name()) != &cls) {
                ctx.Fail(cls.Name() + " cannot be made from scene data");
                fail(*g, "");
            }
            OrderedJson entry = OrderedJson::object();
            entry["type"] = cls.Name();
            if (!c->Enabled()) entry["enabled"] = false;
            OrderedJson fields = WriteFields(*c, ctx);
            if (ctx.Failed()) fail(*g, ": component " + cls.Name());
            if (!fields.empty()) entry["fields"] = std::move(fields);
            comps.push_back(std::move(entry));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        list.push_back(std::move(o));
    }
    return OrderedJson{{"objects", std::move(list)}};
}

std::string SceneWriter::Format(const OrderedJson& document) {
    std::string out;
    FormatInto(document, out, 0, 0);
    out += "\n";
    return out;
}

void SceneWriter::Save(World& world, const Scene& scene, const std::filesystem::path& path) {
    // The text is complete before the file is touched, so a scene that cannot be written leaves an
    // existing file unchanged.
    std::string text = Format(Write(world, scene));
    std::string error;
    if (!WriteFileAtomically(path, text, error)) throw ContentError(error + "; the scene was not saved");
}

}  // namespace engine
