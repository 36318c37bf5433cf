/*
 * Makes copies of a template in the running world, either at this component's pose or under a
 * given parent. Scene data enters through one handler, and the type of its argument picks the
 * overload. Both parented forms share Copy, which does the placing, and only the object form also
 * activates the result.
 */
#include "game/blocks/CreateCopyObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void CreateCopyObject::Bind(engine::ClassBuilder<CreateCopyObject>& b) {
    b.Field("toCopy", &CreateCopyObject::toCopy)
        .Field("childPositionOffset", &CreateCopyObject::childPositionOffset)
        .HandlerFn("CreateCopy", engine::ValueKind::Object,
                   [](CreateCopyObject& c, const engine::Value& arg) { c.CreateCopyFromData(arg); });
}

void CreateCopyObject::CreateCopyFromData(const engine::Value& arg) {
    // A value that holds no object reference and a reference with nothing behind it both end as
    // null here, and so both copy at this component's own pose.
    const auto* ref = std::get_if<engine::Ref<engine::Object>>(&arg);
    engine::Object* o = ref ? ref->Get() : nullptr;
    if (!o) return CreateCopy();
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return CreateCopy(g);
    if (auto* t = dynamic_cast<engine::Transform*>(o)) return CreateCopy(t);
    engine::Log::Error("CreateCopyObject: CreateCopy takes a transform or an object, not " + o->DescribeForLog(), this);
}

engine::GameObject* CreateCopyObject::Copy(engine::Transform* parent) {
    engine::GameObject* original = toCopy.Get();
    if (!original) {
        engine::Log::Error("CreateCopyObject: no template to copy", this);
        return nullptr;
    }
    engine::GameObject* copy = engine::World::Require().Instantiate(*original, parent);
    // Set once the copy has its parent, so the offset is measured in the parent's space and turns
    // with it.
    copy->transform()->SetLocalPosition(childPositionOffset);
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    copy->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

void CreateCopyObject::CreateCopy() {
    engine::GameObject* original = toCopy.Get();
    if (!original) {
        engine::Log::Error("CreateCopyObject: no template to copy", this);
        return;
    }
    engine::World::Require().Instantiate(*original, transform()->Position(), transform()->Rotation());
}

void CreateCopyObject::CreateCopy(engine::Transform* parent) {
    Copy(parent);
}

void CreateCopyObject::CreateCopy(engine::GameObject* parent) {
    // Copy has already logged a missing template when it returns null, so nothing more is reported
    // here.
    if (engine::GameObject* copy = Copy(parent ? parent->transform() : nullptr)) copy->SetActive(true);
}
