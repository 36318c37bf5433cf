// Transforms: local and world pose through a parent chain, re-parenting with
// and without keeping the world pose, and the order of children.
#include "CoreTestKit.h"

#include "engine/core/Mathf.h"

#include <glm/gtc/quaternion.hpp>

#include <stdexcept>

namespace coretest {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;

// An absolute tolerance, applied to each vector component and to the dot product of two rotations,
// where it allows a different amount of error.
constexpr float kTol = 1e-4f;

// The components are compared one at a time so that a failure shows which axis is off. The checks
// are EXPECTs, so the calling test goes on after a mismatch.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
    EXPECT_NEAR(got.z, want.z, kTol) << what;
}
// Same rotation (q and -q are the same turn).
void ExpectRot(const glm::quat& got, const glm::quat& want, const std::string& what) {
    // For unit quaternions the dot product is the cosine of half the angle between them. A
    // shortfall of 1e-4 therefore lets through about 1.6 degrees, since acos(0.9999) is about 0.8
    // degrees.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, kTol) << what;
}

class TransformTest : public CoreTest {};

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
    // Local values, with euler angles in degrees.
    struct Pose {
        glm::vec3 position, euler, scale;
    };
    struct Case {
        const char* name;
        Pose grand, parent, child;
        glm::vec3 worldPosition, worldScale;
        glm::vec3 worldEuler;  // the expected world rotation as euler degrees
    };
    // The neutral pose has a scale of one, not zero: a zero scale would collapse everything below
    // it to a point.
    const Pose id{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    // The third row traced: the child's (1,0,0) is scaled by 2 to (2,0,0), the quarter turn about
    // Y takes it to (0,0,-2), and adding (1,2,3) gives (1,2,1). Its scale multiplies per axis, 2
    // times (1,3,1) being (2,6,2).
    const Case cases[] = {
        {"translated parent",
         id,
         {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
         {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {2, 2, 3},
         {1, 1, 1},
         {0, 0, 0}},
        // A quarter turn about Y takes +X to -Z.
        {"turned parent",
         id,
         {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
         {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {0, 0, -1},
         {1, 1, 1},
         {0, 90, 0}},
        {"moved, turned and scaled parent",
         id,
         {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
         {{1, 0, 0}, {30, 0, 0}, {1, 3, 1}},
         {1, 2, 1},
         {2, 6, 2},
         {30, 90, 0}},
        // Two levels: the parent's quarter turn about Z takes +X to +Y, then
        // the grandparent scales by 2 and moves by 10 on X.
        {"grandparent chain",
         {{10, 0, 0}, {0, 0, 0}, {2, 2, 2}},
         {{1, 0, 0}, {0, 0, 90}, {1, 1, 1}},
         {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {12, 2, 0},
         {2, 2, 2},
         {0, 0, 90}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* g = Make("G");
        GameObject* p = Make("P", g);
        GameObject* c = Make("C", p);
        // The pairs point into the current case, so no pose is copied. The poses are set after the
        // objects are linked, which makes every value local to a parent already in place.
        const std::pair<GameObject*, const Pose*> poses[] = {{g, &k.grand}, {p, &k.parent}, {c, &k.child}};
        for (auto [obj, pose] : poses) {
            obj->transform()->SetLocalPosition(pose->position);
            obj->transform()->SetLocalEulerAngles(pose->euler);
            obj->transform()->SetLocalScale(pose->scale);
        }
        Transform* t = c->transform();
        ExpectVec(t->Position(), k.worldPosition, "position");
        ExpectVec(t->LossyScale(), k.worldScale, "lossy scale");
        ExpectRot(t->Rotation(), Quat::Euler(k.worldEuler), "rotation");
        ExpectVec(t->Forward(), Quat::Euler(k.worldEuler) * glm::vec3(0, 0, 1), "forward");

        // Writing the world pose lands exactly there, whatever the parents.
        const glm::vec3 target(-3, 4, 7);
        const glm::quat turn = Quat::Euler({10, 20, 30});
        // Both reads come after both writes, so the position check also shows that SetRotation
        // turns the object in place and does not shift it.
        t->SetPosition(target);
        t->SetRotation(turn);
        ExpectVec(t->Position(), target, "set position");
        ExpectRot(t->Rotation(), turn, "set rotation");
        // In the third case the child has a scale of (1,3,1), so the round trip also has to undo a
        // scale that differs by axis.
        ExpectVec(t->InverseTransformPoint(t->TransformPoint({1, 2, 3})), {1, 2, 3}, "point round trip");
        // A local position is a point in the parent's space. The parent's own transform must carry
        // it back to the target, which shows that SetPosition stored a value worked out through
        // the whole chain.
        ExpectVec(p->transform()->TransformPoint(t->LocalPosition()), target, "local position in the parent");
        engine::Object::Destroy(g);
        Frames(1);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    // Both modes start from the same poses, so the flag alone accounts for the different results.
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keeping the world pose" : "keeping the local pose");
        GameObject* parent = Make("Parent");
        parent->transform()->SetLocalPosition({1, 1, 1});
        parent->transform()->SetLocalEulerAngles({0, 90, 0});
        parent->transform()->SetLocalScale({2, 2, 2});
        GameObject* g = Make("G");
        Transform* t = g->transform();
        t->SetLocalPosition({5, 0, 0});
        t->SetLocalEulerAngles({0, 45, 0});
        t->SetLocalScale({2, 2, 2});

        t->SetParent(parent->transform(), keepWorld);
        EXPECT_EQ(t->Parent(), parent->transform());
        // To keep the world scale of 2 under a parent scaled by 2, the local scale has to become
        // 1.
        if (keepWorld) {
            ExpectVec(t->Position(), {5, 0, 0}, "world position");
            ExpectRot(t->Rotation(), Quat::Euler({0, 45, 0}), "world rotation");
            ExpectVec(t->LossyScale(), {2, 2, 2}, "world scale");
            ExpectVec(t->LocalScale(), {1, 1, 1}, "local scale");
        } else {
            // Here the local numbers stay and the world pose changes. (5,0,0) is scaled to
            // (10,0,0), turned to (0,0,-10) and moved by (1,1,1) to (1,1,-9); the turns about Y
            // add up, 90 + 45 = 135.
            ExpectVec(t->LocalPosition(), {5, 0, 0}, "local position");
            ExpectVec(t->Position(), {1, 1, -9}, "world position");
            ExpectRot(t->Rotation(), Quat::Euler({0, 135, 0}), "world rotation");
        }
        // And back out to the root, keeping where it is now.
        glm::vec3 before = t->Position();
        // Called without the flag, SetParent is expected to keep the world position.
        t->SetParent(nullptr);
        EXPECT_EQ(t->Parent(), nullptr);
        ExpectVec(t->Position(), before, "back at the root");
        engine::Object::Destroy(parent);
        // g is a root again by now, so it is destroyed separately from its former parent.
        engine::Object::Destroy(g);
        Frames(1);
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeReordered) {
    // Parents are named by id, while Find looks objects up by name. Deep hangs below B, so it must
    // not show up among the root's direct children.
    UseScenes({{"S", R"([
        {"id": "root", "name": "Root"},
        {"id": "a", "name": "A", "parent": "root"},
        {"id": "b", "name": "B", "parent": "root"},
        {"id": "c", "name": "C", "parent": "root"},
        {"id": "deep", "name": "Deep", "parent": "b"},
        {"id": "other", "name": "Other"}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    Transform* root = Find("Root")->transform();
    // Joins the names of the direct children in sibling order. One-letter names keep the joined
    // string unambiguous.
    auto names = [&] {
        std::string out;
        for (int i = 0; i < root->ChildCount(); ++i) out += root->GetChild(i)->gameObject()->Name();
        return out;
    };
    EXPECT_EQ(names(), "ABC");  // file order
    EXPECT_EQ(Find("C")->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(root->Find("B/Deep"), Find("Deep")->transform());
    // A path that leads nowhere gives null, whereas a child index past the end throws.
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    EXPECT_THROW(root->GetChild(3), std::out_of_range);

    Find("C")->transform()->SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    // The index counts places in the finished list: taking C out of CAB leaves AB, and putting it
    // in at 1 gives ACB.
    Find("C")->transform()->SetSiblingIndex(1);
    EXPECT_EQ(names(), "ACB");
    Find("A")->transform()->SetAsLastSibling();
    EXPECT_EQ(names(), "CBA");

    // Moving a child elsewhere takes it out of the old list and puts it last.
    Transform* other = Find("Other")->transform();
    // Deep leaves B before B itself moves, so it becomes a direct child of Other at index 0 and B
    // follows at 1.
    Find("Deep")->transform()->SetParent(other);
    Find("B")->transform()->SetParent(other);
    EXPECT_EQ(names(), "CA");
    EXPECT_EQ(other->GetChild(0)->gameObject()->Name(), "Deep");
    EXPECT_EQ(other->GetChild(1)->gameObject()->Name(), "B");
    EXPECT_EQ(Find("B")->Path(), "Other/B");
}

TEST_F(TransformTest, ReparentingFollowsTheNewParentsActivityAndRefusesLoops) {
    GameObject* off = Make("Off");
    off->SetActive(false);
    GameObject* g = Make("G");
    g->AddComponent<LifeRecorder>();
    GameObject* child = Make("Child", g);

    g->transform()->SetParent(off->transform());
    EXPECT_FALSE(g->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());
    g->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
    // No frame runs in this test, so these entries come from the calls themselves. Moving under
    // the inactive parent disables the component and moving out enables it again, without a second
    // Awake.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"G.Awake", "G.OnEnable", "G.OnDisable", "G.OnEnable"}));

    // child already hangs below g, so this would close a loop. The call is refused with one logged
    // error, not an exception, and both existing links stay as they were.
    g->transform()->SetParent(child->transform());
    EXPECT_EQ(g->transform()->Parent(), nullptr);
    EXPECT_EQ(child->transform()->Parent(), g->transform());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "child of itself"), 1);
}

}  // namespace
}  // namespace coretest
