/*
 * Builds game objects from a parsed scene or template in stages that rely on one another: objects
 * with their components, parent links, transforms and fields, then each component's own
 * validation. The entries carry each object and its JSON from stage to stage, and FileContext uses
 * the id map to turn references into pointers. A fault throws a ContentError that names the file
 * and, where known, the object, and the objects made so far are destroyed on the way out.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

Json SceneLoader::ReadFile(const std::string& path) { return ReadContentFile(path); }

namespace {

// One object of the file during the build. Its pointers are borrowed: the object belongs to the
// list Build returns, the JSON to the caller's document.
struct Entry {
    GameObject* object = nullptr;
    const Json* json = nullptr;
    std::string id;
    std::vector<std::pair<Component*, const Json*>> components;  // with their "fields"
};

// Answers the references met while fields are read. Failures are recorded with Fail and a null
// result instead of thrown, so that the caller can put the object, component and field in front of
// the message.
class FileContext final : public ReadContext {
public:
    FileContext(World& world, std::unordered_map<std::string, Entry*>& ids) : world_(world), ids_(ids) {}

    Object* ResolveRef(const std::string& id, const std::string& componentType, const ClassInfo* wanted) override {
        // The id may belong to an object further down the file, since all objects exist before the
        // first field is read.
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            Fail("dangling reference to \"" + id + "\"");
            return nullptr;
        }
        GameObject* g = it->second->object;
        return Pick(g, componentType, wanted, "\"" + id + "\"");
    }
    Object* ResolveTemplate(const std::string& name, const ClassInfo* wanted) override {
        GameObject* root = nullptr;
        try {
            // This may build the template on the spot, as a nested Build inside the current one.
            // Its error is folded into this file's message, which then shows both the reference
            // and the fault behind it.
            root = world_.Assets().Template(name);
        } catch (const ContentError& e) {
            Fail(std::string("template \"") + name + "\": " + e.what());
            return nullptr;
        }
        return Pick(root, "", wanted, "template \"" + name + "\"");
    }
    // An unknown name gives null with no failure recorded here, unlike the two lookups above.
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override { return world_.Assets().Find(name); }

private:
    // Decides what a reference stands for: the object itself when neither the data nor the field
    // names a class, otherwise a component on it. A type named in the data takes precedence but
    // must fit the wanted class. For example, a field that wants a Component and data that says
    // "TargetGroup" look for a TargetGroup.
    Object* Pick(GameObject* g, const std::string& componentType, const ClassInfo* wanted, const std::string& what) {
        if (componentType.empty() && !wanted) return g;
        const ClassInfo* cls = wanted;
        if (!componentType.empty()) {
            cls = ClassRegistry::Find(componentType);
            if (!cls) {
                Fail("unknown component type \"" + componentType + "\"");
                return nullptr;
            }
            if (wanted && !cls->IsA(*wanted)) {
                Fail(what + ": a " + componentType + " is not a " + wanted->Name());
                return nullptr;
            }
        }
        if (Component* c = g->GetComponent(*cls)) return c;
        Fail(what + " has no " + cls->Name());
        return nullptr;
    }

    World& world_;
    std::unordered_map<std::string, Entry*>& ids_;
};

// The path ("Root/Child") of object `index`, from the raw data: faults found
// while the objects are being made come before the hierarchy exists. Where
// the data is too broken to tell, the path stops short. Only made on a fault.
std::string PathInFile(const Json& objects, std::size_t index) {
    auto nameOf = [](const Json& o) {
        // The name comes first and the id stands in for it, as when the object itself is made.
        for (const char* key : {"name", "id"})
            if (auto it = o.find(key); it != o.end() && it->is_string()) return it->get<std::string>();
        return std::string("?");
    };
    // The data has not been checked this far down, so malformed objects are passed over, and the
    // first object keeps an id that is used twice.
    std::unordered_map<std::string, const Json*> byId;
    for (const Json& candidate : objects)
        if (candidate.is_object())
            if (auto id = candidate.find("id"); id != candidate.end() && id->is_string())
                byId.emplace(id->get<std::string>(), &candidate);
    const Json* o = &objects[index];
    std::string path = nameOf(*o);
    // The count bounds the climb, because loops have not been ruled out yet. Two objects A and B
    // that name each other as parent stop at "A/B/A".
    for (std::size_t depth = 0; depth < objects.size(); ++depth) {
        auto p = o->find("parent");
        if (p == o->end() || !p->is_string()) break;
        auto parent = byId.find(p->get<std::string>());
        if (parent == byId.end()) break;
        path = nameOf(*parent->second) + "/" + path;
        o = parent->second;
    }
    return path;
}

// Serves the stages after the objects are made, where the live object can give its path and the
// raw data need not be searched.
std::string Where(const std::string& file, const Entry& e) {
    return file + ": object \"" + (e.object ? e.object->Path() : e.id) + "\"";
}

// The largest std::size_t, which no index into the entries can reach.
constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

// The object at which a parent chain closes on itself (the last of the loop
// in file order, where linking in file order would close it), or kNoParent.
// Each object is walked once: a walk stops at the first object settled by an
// earlier walk.
std::size_t FindParentLoop(const std::vector<std::size_t>& parents) {
    // OnWalk marks the objects of the current walk; Settled marks those known to lead to a root.
    enum : unsigned char { Unseen, OnWalk, Settled };
    std::vector<unsigned char> state(parents.size(), Unseen);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < parents.size(); ++start) {
        walk.clear();
        std::size_t i = start;
        bool loops = false;
        while (true) {
            if (state[i] == Settled) break;
            // Earlier walks have turned all their marks to Settled, so an OnWalk object was met on
            // this same walk and the chain has closed.
            if (state[i] == OnWalk) {
                loops = true;
                break;
            }
            state[i] = OnWalk;
            walk.push_back(i);
            if (parents[i] == kNoParent) break;
            i = parents[i];
        }
        // The walk may enter the loop from outside, so the part before i is left out. Parents {1,
        // 2, 3, 1} walk 0, 1, 2, 3 and meet 1 again: the loop is 1, 2, 3 and the result is 3.
        if (loops) return *std::max_element(std::find(walk.begin(), walk.end(), i), walk.end());
        for (std::size_t w : walk) state[w] = Settled;
    }
    return kNoParent;
}

// Applies the members in the order the JSON object yields them. "rotation" and "euler" both set
// the local rotation, so if a file gives both, the later one stands.
void ReadTransform(const Json& t, Transform& tr, ReadContext& ctx) {
    if (!t.is_object()) {
        ctx.Fail("\"transform\" must be an object");
        return;
    }
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& k = it.key();
        if (k == "position") {
            glm::vec3 p(0.0f);
            if (Serial<glm::vec3>::Read(*it, p, ctx)) tr.SetLocalPosition(p);
        } else if (k == "rotation") {
            glm::quat q(1, 0, 0, 0);
            if (Serial<glm::quat>::Read(*it, q, ctx)) tr.SetLocalRotation(q);
        } else if (k == "euler") {
            glm::vec3 e(0.0f);
            if (Serial<glm::vec3>::Read(*it, e, ctx)) tr.SetLocalEulerAngles(e);
        } else if (k == "scale") {
            glm::vec3 s(1.0f);
            if (Serial<glm::vec3>::Read(*it, s, ctx)) tr.SetLocalScale(s);
        } else {
            ctx.Fail("unknown transform member \"" + k + "\"");
        }
        // Stops at the first fault, so the recorded message is about this member and not a later
        // one.
        if (ctx.Failed()) {
            ctx.AddContext("transform");
            return;
        }
    }
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneLoader::Build(World& world, const Json& doc, const std::string& file,
                                                            const Options& options) {
    return GuardContentJson(file, [&] { return BuildChecked(world, doc, file, options); });
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::BuildChecked(World& world, const Json& doc, const std::string& file,
                                                                   const Options& options) {
    if (!doc.is_object()) throw ContentError(file + ": the file must hold a JSON object");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) throw ContentError(file + ": \"objects\" must be an array");

    std::vector<std::unique_ptr<GameObject>> owned;
    // Sized once and never grown: ids holds pointers into this vector, and the parent stage turns
    // them back into indices. Adding entries later could move them and break both.
    std::vector<Entry> entries(objs->size());
    std::unordered_map<std::string, Entry*> ids;
    owned.reserve(objs->size());

    // Objects and components first.
    for (std::size_t i = 0; i < objs->size(); ++i) {
        const Json& o = (*objs)[i];
        Entry& e = entries[i];
        e.json = &o;
        // Messages are made only on a fault: most files have none.
        auto at = [&] { return file + ": object " + std::to_string(i); };
        if (!o.is_object()) throw ContentError(at() + ": must be a JSON object");
        auto id = o.find("id");
        if (id == o.end() || !id->is_string() || id->get<std::string>().empty())
            throw ContentError(at() + ": needs a non-empty string \"id\"");
        e.id = id->get<std::string>();
        if (ids.count(e.id)) throw ContentError(at() + ": the id \"" + e.id + "\" is used twice");
        auto where = [&] { return file + ": object \"" + PathInFile(*objs, i) + "\""; };
        // An object without a name is called by its id.
        std::string name = e.id;
        if (auto n = o.find("name"); n != o.end()) {
            if (!n->is_string()) throw ContentError(where() + ": \"name\" must be a string");
            name = n->get<std::string>();
        }
        auto g = std::make_unique<GameObject>(name);
        e.object = g.get();
        // The values go straight into the members, not through setters, so nothing reacts to an
        // object that is still half built.
        g->fileId_ = e.id;
        g->template_ = options.isTemplate;
        g->world_ = &world;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            // These members are read elsewhere: the id and name above, the components below, the
            // parent and transform in later stages. Any other unknown member is an error, so a
            // misspelt key is reported instead of being ignored.
            if (k == "id" || k == "name" || k == "parent" || k == "transform" || k == "components") continue;
            if (k == "tag") {
                if (!it->is_string()) throw ContentError(where() + ": \"tag\" must be a string");
                g->tag_ = it->get<std::string>();
            } else if (k == "layer") {
                int layer = 0;
                std::string error;
                // The limits 0 and 31 go to the reader, which supplies the reason when the number
                // does not fit.
                if (!ReadJsonNumber(*it, layer, error, 0, 31)) throw ContentError(where() + ": \"layer\": " + error);
                g->layer_ = layer;
            } else if (k == "active") {
                if (!it->is_boolean()) throw ContentError(where() + ": \"active\" must be true or false");
                g->activeSelf_ = it->get<bool>();
            } else {
                throw ContentError(where() + ": unknown member \"" + k + "\"");
            }
        }
        if (auto comps = o.find("components"); comps != o.end()) {
            if (!comps->is_array()) throw ContentError(where() + ": \"components\" must be an array");
            for (std::size_t ci = 0; ci < comps->size(); ++ci) {
                const Json& c = (*comps)[ci];
                auto cat = [&] { return where() + ": component " + std::to_string(ci); };
                if (!c.is_object()) throw ContentError(cat() + ": must be a JSON object");
                auto type = c.find("type");
                if (type == c.end() || !type->is_string()) throw ContentError(cat() + ": needs a \"type\"");
                const ClassInfo* cls = ClassRegistry::Find(type->get<std::string>());
                if (!cls) throw ContentError(cat() + ": unknown component type \"" + type->get<std::string>() + "\"");
                if (!cls->CanCreate()) throw ContentError(cat() + ": " + cls->Name() + " cannot be created from data");
                auto comp = cls->Create();
                // Taken before the pointer is moved into the object. The component itself stays at
                // the same address, so the entry can go on using it.
                Component* raw = comp.get();
                for (auto it = c.begin(); it != c.end(); ++it) {
                    const std::string& k = it.key();
                    if (k == "type" || k == "fields") continue;
                    if (k == "enabled") {
                        if (!it->is_boolean()) throw ContentError(cat() + ": \"enabled\" must be true or false");
                        raw->enabled_ = it->get<bool>();
                    } else {
                        throw ContentError(cat() + ": unknown member \"" + k + "\"");
                    }
                }
                raw->gameObject_ = g.get();
                g->components_.push_back(std::move(comp));
                auto fields = c.find("fields");
                // Just the address of the fields is kept, because they may refer to objects that
                // are not made yet. Null marks a component without fields.
                e.components.push_back({raw, fields == c.end() ? nullptr : &*fields});
            }
        }
        // Entered once the object is complete, so the check for repeated ids compares with earlier
        // objects alone.
        ids[e.id] = &e;
        owned.push_back(std::move(g));
    }

    // Hierarchy, children in file order. The parents are found first and all
    // chains checked for loops in one pass (each object is walked once, so a
    // deep chain costs no more than a wide tree), then linked.
    std::vector<std::size_t> parents(entries.size(), kNoParent);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        auto p = e.json->find("parent");
        // A null parent means the same as none: the object is a root.
        if (p == e.json->end() || p->is_null()) continue;
        if (!p->is_string()) throw ContentError(Where(file, e) + ": \"parent\" must be an id");
        auto it = ids.find(p->get<std::string>());
        if (it == ids.end())
            throw ContentError(Where(file, e) + ": dangling parent \"" + p->get<std::string>() + "\"");
        // The id map points into entries, so the distance from its first element is the index: the
        // sixth entry gives 5.
        parents[i] = static_cast<std::size_t>(it->second - entries.data());
    }
    // This comes before any link is made, so a loop never enters the live hierarchy, where
    // climbing from parent to parent would not end.
    if (std::size_t looping = FindParentLoop(parents); looping != kNoParent)
        throw ContentError(Where(file, entries[looping]) + ": the parent chain loops");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (parents[i] == kNoParent) continue;
        Transform* parent = entries[parents[i]].object->transform();
        // Both directions are written by hand. A change here must keep parent_ and children_ in
        // step, since later code reads the tree both upward and downward.
        entries[i].object->transform_->parent_ = parent;
        parent->children_.push_back(entries[i].object->transform_);
    }

    // A scene may have any number of roots, even none; the first in file order is the one passed
    // to onCreated.
    GameObject* root = nullptr;
    int rootCount = 0;
    for (Entry& e : entries)
        if (!e.object->transform()->Parent()) {
            ++rootCount;
            if (!root) root = e.object;
        }
    if (options.isTemplate && rootCount != 1)
        throw ContentError(file + ": a template needs exactly one root object, found " + std::to_string(rootCount));
    // At this point the tree is linked but poses and fields are still at their defaults. The asset
    // catalogue depends on this moment to enter a template before one of its own fields can ask
    // for it by name. Moving the call after the fields would let such a reference start another
    // build.
    if (options.onCreated && root) options.onCreated(*root);

    // Poses and fields, with references resolved by id.
    FileContext ctx(world, ids);
    // Goes object by object, so while one object's fields are read, the transforms and fields of
    // those further down are not yet filled in. One context serves the whole file; the first
    // failure throws, so no old failure is carried to the next field.
    for (Entry& e : entries) {
        if (auto t = e.json->find("transform"); t != e.json->end()) {
            ReadTransform(*t, *e.object->transform(), ctx);
            if (ctx.Failed()) throw ContentError(Where(file, e) + ": " + ctx.Error());
        }
        for (auto& [comp, fields] : e.components) {
            // A component without fields keeps the values it was created with.
            if (!fields) continue;
            const ClassInfo& cls = comp->GetClass();
            std::string where = Where(file, e) + ": component " + cls.Name();
            if (!fields->is_object()) throw ContentError(where + ": \"fields\" must be an object");
            for (auto it = fields->begin(); it != fields->end(); ++it) {
                const FieldInfo* f = cls.FindField(it.key());
                if (!f) throw ContentError(where + ": unknown field \"" + it.key() + "\"");
                // The reader's result and the context are both tested, so a failure recorded
                // deeper in the value, such as a dangling reference in a list, also rejects the
                // field.
                if (!f->read(*comp, *it, ctx) || ctx.Failed())
                    throw ContentError(where + ": field \"" + it.key() + "\": " + ctx.Error());
            }
        }
    }
    // Rules a component keeps about its own data, checked once every field of
    // the file is in, so a check may read objects further down the file.
    for (Entry& e : entries)
        for (const auto& comp : e.object->Components()) {
            // Components that had no fields in the file are checked too, since defaults can also
            // break a rule, such as a reference that must be set.
            std::string error;
            if (!comp->Validate(error))
                throw ContentError(Where(file, e) + ": component " + comp->GetClass().Name() + ": " + error);
        }
    // The list is flat and in file order, with children beside their parents, so the caller takes
    // ownership of every object and not just of the roots.
    return owned;
}

}  // namespace engine
