// Reflection and scene data: fields of every kind, handlers by name, scene
// files, templates, instantiation with remapped references, bad content.
#include "CoreTestKit.h"

#include "engine/core/BindableEvent.h"
#include "engine/core/Mathf.h"
#include "engine/core/SerialTypes.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneWriter.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <limits>

namespace coretest {

// The gap between 0 and 3 matters: the bad content test loads 1 and expects it to be refused, so
// an enumeration number has to match a named value and not just lie between two of them.
enum class Mood : int { Calm = 0, Cross = 3 };
// One bit per name, and marked as flags below, so a number is accepted when all its bits are
// named. 5 is Sight and Touch and loads; 9 contains the unnamed bit 8 and is refused, and so is
// -1.
enum class Senses : int { None = 0, Sight = 1, Smell = 2, Touch = 4 };

// A plain record that is not a component and has no Bind. Visit hands each member to the visitor
// under the name used in scene data, so a member left out of Visit would be neither read nor
// written. Members missing from the data keep their defaults: {"name": "right"} leaves length at
// 0.
struct Leg {
    float length = 0.0f;
    std::string name;
    template <class V>
    void Visit(V& v) {
        v("length", length);
        v("name", name);
    }
};

// Puts a number, a list of records and an object reference inside one record. That makes loading,
// saving and the remapping of references go down into nested data rather than stop at the
// component's own fields.
struct Rigging {
    int count = 0;
    std::vector<Leg> legs;
    engine::Ref<engine::GameObject> target;
    template <class V>
    void Visit(V& v) {
        v("count", count);
        v("legs", legs);
        v("target", target);
    }
};

}  // namespace coretest

// These names are the text that scene data may use in place of a number, so "Cross" loads as 3,
// and EnumName gives the same text back. A name that is not listed, such as "Sleepy", fails the
// load.
ENGINE_ENUM_NAMES(coretest::Mood, {coretest::Mood::Calm, "Calm"}, {coretest::Mood::Cross, "Cross"})
ENGINE_ENUM_NAMES(coretest::Senses, {coretest::Senses::None, "None"}, {coretest::Senses::Sight, "Sight"},
                  {coretest::Senses::Smell, "Smell"}, {coretest::Senses::Touch, "Touch"})
ENGINE_ENUM_FLAGS(coretest::Senses)

namespace coretest {

// One field of every kind scene data can hold.
class FieldBag : public engine::Component {
    ENGINE_COMPONENT(FieldBag, engine::Component)

public:
    // Ties the name used in scene files to the member. The string is what counts when loading,
    // saving and reporting errors, so renaming a member alone changes nothing in the files, while
    // a name that is not bound here fails as an unknown field. The event is bound with Event but
    // is written among the fields like the rest.
    static void Bind(engine::ClassBuilder<FieldBag>& b) {
        b.Field("count", &FieldBag::count)
            .Field("speed", &FieldBag::speed)
            .Field("precise", &FieldBag::precise)
            .Field("flag", &FieldBag::flag)
            .Field("title", &FieldBag::title)
            .Field("moodByValue", &FieldBag::moodByValue)
            .Field("moodByName", &FieldBag::moodByName)
            .Field("senses", &FieldBag::senses)
            .Field("unsignedCount", &FieldBag::unsignedCount)
            .Field("bigCount", &FieldBag::bigCount)
            .Field("v2", &FieldBag::v2)
            .Field("v3Array", &FieldBag::v3Array)
            .Field("v3Object", &FieldBag::v3Object)
            .Field("qArray", &FieldBag::qArray)
            .Field("qEuler", &FieldBag::qEuler)
            .Field("cArray", &FieldBag::cArray)
            .Field("cHex", &FieldBag::cHex)
            .Field("cObject", &FieldBag::cObject)
            .Field("inlineCurve", &FieldBag::inlineCurve)
            .Field("assetCurve", &FieldBag::assetCurve)
            .Field("curveAsset", &FieldBag::curveAsset)
            .Field("numbers", &FieldBag::numbers)
            .Field("words", &FieldBag::words)
            .Field("rigging", &FieldBag::rigging)
            .Field("object", &FieldBag::object)
            .Field("marker", &FieldBag::marker)
            .Field("markerByType", &FieldBag::markerByType)
            .Field("transformRef", &FieldBag::transformRef)
            .Field("templ", &FieldBag::templ)
            .Field("templMarker", &FieldBag::templMarker)
            .Field("objects", &FieldBag::objects)
            .Event("onPoke", &FieldBag::onPoke);
    }

    // The defaults differ from the values the scenes load, so a field that was skipped shows up as
    // a failed comparison. They also matter when saving, since the writer leaves out fields that
    // are still at their defaults.
    int count = -1;
    float speed = -1.0f;
    double precise = -1.0;
    bool flag = false;
    std::string title = "unset";
    Mood moodByValue = Mood::Calm;
    Mood moodByName = Mood::Calm;
    Senses senses = Senses::None;
    std::uint32_t unsignedCount = 0;
    std::int64_t bigCount = 0;
    glm::vec2 v2{0.0f};
    // v3Object starts at 9 so that a member missing from the data can be told from one set to
    // zero: {"x": 4, "z": 6} must give (4, 9, 6).
    glm::vec3 v3Array{0.0f}, v3Object{9.0f};
    // GLM's constructor takes w first, so {1, 0, 0, 0} is the identity. Scene data lists x, y, z,
    // w instead, where the identity is [0, 0, 0, 1].
    glm::quat qArray{1, 0, 0, 0}, qEuler{1, 0, 0, 0};
    // Only cObject has values of its own here, because it is loaded from an object with members
    // missing: {"g": 1, "a": 0.25} over 0.5 everywhere gives (0.5, 1, 0.5, 0.25).
    engine::Color cArray, cHex, cObject{0.5f, 0.5f, 0.5f, 0.5f};
    // Two ways to fill the same type: inlineCurve has its keys written in the scene, assetCurve
    // names a curve asset and receives its keys. curveAsset below refers to the asset itself.
    engine::AnimationCurve inlineCurve, assetCurve;
    std::shared_ptr<engine::CurveAsset> curveAsset;
    std::vector<int> numbers;
    std::vector<std::string> words;
    Rigging rigging;
    engine::Ref<engine::GameObject> object;
    // Both end up at the same component. The data for marker names the component type, while
    // markerByType gives only the object and leaves the type of the field to pick the component.
    engine::Ref<Marker> marker, markerByType;
    engine::Ref<engine::Transform> transformRef;
    // These two are filled with {"asset": "Thing"}, which names a template and not an object of
    // the scene. The second one has to resolve to the Marker on the template's root.
    engine::Ref<engine::GameObject> templ;
    engine::Ref<Marker> templMarker;
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::BindableEvent<> onPoke;
};

// References of every shape, for checking what instantiation remaps.
class Linker : public engine::Component {
    ENGINE_COMPONENT(Linker, engine::Component)

public:
    // runtimeOnly is left out on purpose: instantiation copies only what is bound here, and a test
    // relies on the copy having the default for it.
    static void Bind(engine::ClassBuilder<Linker>& b) {
        b.Field("self", &Linker::self)
            .Field("part", &Linker::part)
            .Field("partMarker", &Linker::partMarker)
            .Field("outside", &Linker::outside)
            .Field("list", &Linker::list)
            .Field("rigging", &Linker::rigging)
            .Field("value", &Linker::value)
            .Event("onHit", &Linker::onHit);
    }
    // The three roles a reference can play when its owner is copied: to the owner itself, to an
    // object below it, and to something outside the copied tree. The first two must move to the
    // copy and the last must stay as it was.
    engine::Ref<engine::GameObject> self, part, outside;
    engine::Ref<Marker> partMarker;
    std::vector<engine::Ref<engine::GameObject>> list;
    Rigging rigging;
    int value = 0;
    engine::BindableEvent<> onHit;
    int runtimeOnly = 0;  // not serialized
};

namespace {

using engine::ContentError;
using engine::GameObject;
using engine::Quat;

constexpr float kTol = 1e-5f;

// Compares member by member with some tolerance, because world positions and scales come out of
// rotations and parent scales and carry rounding errors. The text says which value was wrong when
// a loop checks several.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped:
// q against -q gives -1, which counts as equal. This holds for unit quaternions only, so a result
// that was not normalized fails as well.
void ExpectRot(const glm::quat& got, const glm::quat& want, const std::string& what) {
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-4f) << what;
}

// Keys are pairs of time and value. Ramp goes from 0 at time 0 to 4 at time 2, which is what the
// checks on KeyCount and Evaluate(2) expect.
const char* kCurves = R"({"curves": {"Ramp": [[0, 0], [2, 4]]}})";
// The Marker's id of 9 tells the template's component apart from the one in the scene, which has
// 7.
const char* kThingTemplate = R"({"objects": [
    {"id": "thing", "name": "Thing", "components": [{"type": "Marker", "fields": {"id": 9}}]}
]})";

class ReflectionSceneTest : public CoreTest {
protected:
    // The two types must be registered before a scene names them, as an unregistered type fails
    // the load as an unknown component type. The base class sets up first.
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<FieldBag>();
        engine::ClassRegistry::Register<Linker>();
    }
};

TEST_F(ReflectionSceneTest, EveryKindOfFieldReadsFromSceneData) {
    // The bag comes before the object "m" that it refers to, so references can be resolved only
    // once the whole file's objects exist. The second argument adds the curve and template files
    // that the {"asset": ...} values name.
    UseScenes({{"S", R"([
        {"id": "bag", "name": "Bag", "components": [{"type": "FieldBag", "fields": {
            "count": 42, "speed": 2.5, "precise": 0.125, "flag": true, "title": "Hello",
            "moodByValue": 3, "moodByName": "Cross",
            "v2": [1, 2], "v3Array": [1, 2, 3], "v3Object": {"x": 4, "z": 6},
            "qArray": [0, 0.7071068, 0, 0.7071068], "qEuler": {"euler": [0, 0, 90]},
            "cArray": [1, 0.5, 0], "cHex": "#FF000080", "cObject": {"g": 1, "a": 0.25},
            "inlineCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
            "assetCurve": {"asset": "Ramp"}, "curveAsset": {"asset": "Ramp"},
            "numbers": [3, 1, 2], "words": ["a", "b"],
            "rigging": {"count": 2, "legs": [{"length": 1.5, "name": "left"}, {"name": "right"}],
                     "target": {"ref": "m"}},
            "object": {"ref": "m"}, "marker": {"ref": "m", "component": "Marker"},
            "markerByType": {"ref": "m"}, "transformRef": {"ref": "m"},
            "templ": {"asset": "Thing"}, "templMarker": {"asset": "Thing"},
            "objects": [{"ref": "m"}, null, {"ref": "bag"}],
            "onPoke": [{"target": {"ref": "m"}, "method": "SetActive", "arg": false}]
        }}]},
        {"id": "m", "name": "M", "components": [{"type": "Marker", "fields": {"id": 7}}]}
    ])"}},
              {{"assets/curves.json", kCurves}, {"templates/Thing.json", kThingTemplate}});
    // LoadNow finishes the load before it returns, so the objects can be looked up on the next
    // line without running a frame.
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    auto* bag = Find("Bag")->GetComponent<FieldBag>();
    GameObject* m = Find("M");
    ASSERT_TRUE(bag && m);

    EXPECT_EQ(bag->count, 42);
    EXPECT_FLOAT_EQ(bag->speed, 2.5f);
    EXPECT_DOUBLE_EQ(bag->precise, 0.125);
    EXPECT_TRUE(bag->flag);
    EXPECT_EQ(bag->title, "Hello");
    EXPECT_EQ(bag->moodByValue, Mood::Cross);
    EXPECT_EQ(bag->moodByName, Mood::Cross);
    EXPECT_EQ(engine::EnumName(Mood::Cross), "Cross");
    EXPECT_EQ(bag->v2, glm::vec2(1, 2));
    EXPECT_EQ(bag->v3Array, glm::vec3(1, 2, 3));
    EXPECT_EQ(bag->v3Object, glm::vec3(4, 9, 6));  // a missing member keeps its value
    // A y and w of 0.7071068 are the sine and cosine of 45 degrees, half the angle, so this is a
    // turn of 90 degrees about Y.
    ExpectRot(bag->qArray, Quat::Euler({0, 90, 0}), "quaternion as x, y, z, w");
    ExpectRot(bag->qEuler, Quat::Euler({0, 0, 90}), "quaternion as euler degrees");
    // The array has only three entries, and the alpha that is not given comes out as 1.
    EXPECT_EQ(bag->cArray, engine::Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(bag->cHex.r, 1.0f, kTol);
    EXPECT_NEAR(bag->cHex.g, 0.0f, kTol);
    // The last two hex digits are the alpha: 0x80 is 128, about 0.502 of full.
    EXPECT_NEAR(bag->cHex.a, 128.0f / 255.0f, kTol);
    EXPECT_EQ(bag->cObject, engine::Color(0.5f, 1, 0.5f, 0.25f));  // a missing member keeps its value
    EXPECT_FLOAT_EQ(bag->inlineCurve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(bag->assetCurve.KeyCount(), 2);
    EXPECT_FLOAT_EQ(bag->assetCurve.Evaluate(2.0f), 4.0f);
    ASSERT_TRUE(bag->curveAsset);
    EXPECT_EQ(bag->curveAsset->Name(), "Ramp");
    // The field shares the asset with the library: the pointers are equal, not merely the
    // contents.
    EXPECT_EQ(bag->curveAsset, world->Assets().Find<engine::CurveAsset>("Ramp"));
    EXPECT_EQ(bag->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(bag->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bag->rigging.count, 2);
    ASSERT_EQ(bag->rigging.legs.size(), 2u);
    EXPECT_FLOAT_EQ(bag->rigging.legs[0].length, 1.5f);
    EXPECT_EQ(bag->rigging.legs[0].name, "left");
    // The second leg gives no length, so it has the default of a new Leg and nothing from the leg
    // before it.
    EXPECT_FLOAT_EQ(bag->rigging.legs[1].length, 0.0f);
    EXPECT_EQ(bag->rigging.legs[1].name, "right");
    EXPECT_EQ(bag->rigging.target, m);
    EXPECT_EQ(bag->object, m);
    EXPECT_EQ(bag->marker, m->GetComponent<Marker>());
    EXPECT_EQ(bag->markerByType, m->GetComponent<Marker>());
    EXPECT_EQ(bag->transformRef, m->transform());
    GameObject* thing = world->Assets().Template("Thing");
    EXPECT_EQ(bag->templ, thing);
    // An asset reference in a component field leads to the component on the template's root. Its
    // id is 9; the scene's own Marker would show 7.
    ASSERT_TRUE(bag->templMarker);
    EXPECT_EQ(bag->templMarker->id, 9);
    EXPECT_TRUE(thing->IsTemplate());
    // The null in the middle keeps its place as an empty reference. Dropping it would shift "bag"
    // to index 1.
    ASSERT_EQ(bag->objects.size(), 3u);
    EXPECT_EQ(bag->objects[0], m);
    EXPECT_TRUE(bag->objects[1].IsNone());
    EXPECT_EQ(bag->objects[2], Find("Bag"));
    // The binding carries its own argument, so invoking the event without arguments still calls
    // SetActive(false) on M. It comes last because it changes M.
    bag->onPoke.Invoke();
    EXPECT_FALSE(m->ActiveSelf());
}

// Numbers at the very edges of their field's type load as written; a whole
// float counts as a whole number.
TEST_F(ReflectionSceneTest, NumbersAtTheEdgesOfTheirTypesLoadExactly) {
    // Each case is the JSON of the fields object, plus a check that is run on the component loaded
    // from it.
    struct Case {
        const char* fields;
        std::function<void(const FieldBag&)> check;
    };
    // INT_MIN is spelled -2147483647 - 1 because 2147483648 does not fit an int literal. The
    // 64-bit limits show that whole numbers must not pass through a double: 9223372036854775807
    // would round up to 2^63 and no longer fit. In the last case the square of 3e38 is far beyond
    // the largest float, so normalizing with plain float squares would give infinity, yet the
    // result must still be a turn of 90 degrees about Y.
    const Case cases[] = {
        {R"({"count": 2147483647})", [](const FieldBag& b) { EXPECT_EQ(b.count, 2147483647); }},
        {R"({"count": -2147483648})", [](const FieldBag& b) { EXPECT_EQ(b.count, -2147483647 - 1); }},
        {R"({"count": 3.0})", [](const FieldBag& b) { EXPECT_EQ(b.count, 3); }},
        {R"({"count": -2.147483648e9})", [](const FieldBag& b) { EXPECT_EQ(b.count, -2147483647 - 1); }},
        {R"({"unsignedCount": 4294967295})", [](const FieldBag& b) { EXPECT_EQ(b.unsignedCount, 4294967295u); }},
        {R"({"bigCount": 9223372036854775807})",
         [](const FieldBag& b) { EXPECT_EQ(b.bigCount, std::numeric_limits<std::int64_t>::max()); }},
        {R"({"bigCount": -9223372036854775808})",
         [](const FieldBag& b) { EXPECT_EQ(b.bigCount, std::numeric_limits<std::int64_t>::min()); }},
        {R"({"speed": 3.4028234e38})", [](const FieldBag& b) { EXPECT_FLOAT_EQ(b.speed, 3.4028234e38f); }},
        {R"({"speed": -3.4028234e38})", [](const FieldBag& b) { EXPECT_FLOAT_EQ(b.speed, -3.4028234e38f); }},
        {R"({"precise": 1e300})", [](const FieldBag& b) { EXPECT_DOUBLE_EQ(b.precise, 1e300); }},
        {R"({"senses": 5})", [](const FieldBag& b) { EXPECT_EQ(b.senses, static_cast<Senses>(5)); }},
        {R"({"senses": 0})", [](const FieldBag& b) { EXPECT_EQ(b.senses, Senses::None); }},
        {R"({"qArray": [0, 3e38, 0, 3e38]})",
         [](const FieldBag& b) { ExpectRot(b.qArray, Quat::Euler({0, 90, 0}), "a quaternion near the float limit"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields);
        // Resets first because make_unique alone would build the new world before the assignment
        // destroys the old one, and two worlds would exist at the same time.
        world.reset();
        world = std::make_unique<engine::World>();
        // Layer 31 is the highest one allowed, so each pass checks that upper limit along with the
        // field.
        UseScenes({{"S", std::string(R"([{"id": "bag", "name": "Bag", "layer": 31, "components": [{"type": "FieldBag", "fields": )") +
                             k.fields + "}]}]"}});
        world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
        GameObject* g = Find("Bag");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Layer(), 31);
        k.check(*g->GetComponent<FieldBag>());
    }
}

TEST_F(ReflectionSceneTest, SceneFilesSetObjectsTransformsAndComponentFlags) {
    // The child names its parent by id, not by name. Its pose is written in the other accepted
    // forms: a position object with members missing, which stay at 0, and a raw quaternion in
    // place of euler angles.
    UseScenes({{"S", R"([
        {"id": "root", "name": "Root", "tag": "Respawn", "layer": 3,
         "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]}},
        {"id": "kid", "name": "Kid", "parent": "root", "active": false,
         "transform": {"position": {"x": 1}, "rotation": [0, 0, 0, 1]},
         "components": [{"type": "Marker", "enabled": false, "fields": {"id": 5}}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    GameObject* root = Find("Root");
    GameObject* kid = Find("Kid");
    EXPECT_EQ(root->FileId(), "root");
    EXPECT_EQ(root->Tag(), "Respawn");
    EXPECT_EQ(root->Layer(), 3);
    ExpectVec(root->transform()->LocalPosition(), {1, 2, 3}, "position");
    ExpectRot(root->transform()->LocalRotation(), Quat::Euler({0, 90, 0}), "euler");
    ExpectVec(root->transform()->LocalScale(), {2, 2, 2}, "scale");
    EXPECT_FALSE(kid->ActiveSelf());
    // The root's scale, rotation and position apply in that order. The local (1, 0, 0) is scaled
    // to (2, 0, 0), turned 90 degrees about Y to (0, 0, -2), and moved by (1, 2, 3) to (1, 2, 1).
    ExpectVec(kid->transform()->Position(), {1, 2, 1}, "child's world position");
    // The object is inactive and the component disabled, and GetComponent has to find it all the
    // same.
    auto* marker = kid->GetComponent<Marker>();
    EXPECT_FALSE(marker->Enabled());
    EXPECT_EQ(marker->id, 5);
}

TEST_F(ReflectionSceneTest, HandlersAndFieldsAreFoundByNameThroughTheClassChain) {
    const engine::ClassInfo& cls = Recorder::StaticClass();
    // Compares addresses: the registry must return the one ClassInfo that StaticClass refers to,
    // not an equal copy. Other code relies on this when it compares classes by pointer.
    EXPECT_EQ(engine::ClassRegistry::Find("Recorder"), &cls);
    EXPECT_EQ(engine::ClassRegistry::Find("Transform"), &engine::Transform::StaticClass());
    // An unknown name gives null here. It becomes an error only when content uses it.
    EXPECT_EQ(engine::ClassRegistry::Find("NoSuchClass"), nullptr);
    EXPECT_TRUE(cls.IsA(LifeRecorder::StaticClass()));
    const engine::HandlerInfo* take = cls.FindHandler("Take");  // declared by the base
    ASSERT_NE(take, nullptr);
    // The parameter kind is what a binding's argument is held against: Take wants an Int, so the
    // bad content test gives it "x" and expects the load to fail.
    EXPECT_EQ(take->param, engine::ValueKind::Int);
    EXPECT_EQ(cls.FindHandler("Mark")->param, engine::ValueKind::None);
    EXPECT_EQ(cls.FindHandler("Say")->param, engine::ValueKind::String);
    EXPECT_EQ(cls.FindHandler("Nope"), nullptr);
    EXPECT_NE(cls.FindField("label"), nullptr);
    EXPECT_NE(Linker::StaticClass().FindField("onHit"), nullptr);  // events are named like fields

    auto* r = Make("R")->AddComponent<Recorder>();
    // The handler was found by name and is declared by the base class, but is called on a
    // Recorder. The journal line shows that it ran on that object with the value unpacked.
    take->call(*r, engine::Value(11));
    EXPECT_EQ(Journal().back(), "R.Take(11)");
}

TEST_F(ReflectionSceneTest, ATemplateInstantiatesWithItsInsideReferencesRemappedToTheCopy) {
    // The scene is empty, so any object or journal line seen later comes from the templates.
    // Turret mixes references by id, which point inside the template, with references by asset,
    // which point to another one, and places them in plain fields, a list, a record and an event
    // binding.
    UseScenes({{"S", "[]"}}, {{"templates/Thing.json", kThingTemplate}, {"templates/Turret.json", R"({"objects": [
        {"id": "base", "name": "Turret", "components": [{"type": "Linker", "fields": {
            "self": {"ref": "base"}, "part": {"ref": "barrel"}, "partMarker": {"ref": "barrel"},
            "outside": {"asset": "Thing"}, "list": [{"ref": "barrel"}, {"asset": "Thing"}],
            "rigging": {"target": {"ref": "barrel"}}, "value": 3,
            "onHit": [{"target": {"ref": "barrel", "component": "LifeRecorder"}, "method": "Point",
                       "arg": {"ref": "base"}}]}}]},
        {"id": "barrel", "name": "Barrel", "parent": "base", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "Marker", "fields": {"id": 4}}, {"type": "LifeRecorder"}]}
    ]})"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    GameObject* templ = world->Assets().Template("Turret");
    GameObject* thing = world->Assets().Template("Thing");
    ASSERT_TRUE(templ && thing);
    EXPECT_TRUE(Journal().empty());                                   // a template is never awake
    EXPECT_EQ(engine::FindFirstObjectOfType<Marker>(true), nullptr);  // nor found

    GameObject* copy = world->Instantiate(*templ, glm::vec3(5, 0, 0), Quat::Identity());
    // Only Barrel has a LifeRecorder. No frame is run in between, so Awake and OnEnable must both
    // happen inside Instantiate, in this order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Barrel.Awake", "Barrel.OnEnable"}));
    EXPECT_FALSE(copy->IsTemplate());
    // Only the root of the copy gets the suffix; the child is still found as "Barrel".
    EXPECT_EQ(copy->Name(), "Turret(Clone)");
    GameObject* barrel = copy->transform()->Find("Barrel")->gameObject();
    // The position passed in replaces the root's own, and the child keeps its local offset: (5, 0,
    // 0) plus (0, 1, 0).
    ExpectVec(barrel->transform()->Position(), {5, 1, 0}, "the copy's child");
    auto* link = copy->GetComponent<Linker>();
    EXPECT_EQ(link->self, copy);
    EXPECT_EQ(link->part, barrel);
    EXPECT_EQ(link->partMarker, barrel->GetComponent<Marker>());
    EXPECT_EQ(link->partMarker->id, 4);
    EXPECT_EQ(link->rigging.target, barrel);
    ASSERT_EQ(link->list.size(), 2u);
    EXPECT_EQ(link->list[0], barrel);
    EXPECT_EQ(link->list[1], thing);  // outside the template: kept
    EXPECT_EQ(link->outside, thing);
    EXPECT_EQ(link->value, 3);
    // Clears the lines from waking up, so that what follows comes from the event alone.
    Journal().clear();
    link->onHit.Invoke();
    // Both halves of the binding must be remapped. An argument that still pointed at the template
    // would print Turret without the suffix.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Barrel.Point(Turret(Clone))"}));

    // The template itself is untouched and a second copy is a copy of its own.
    EXPECT_EQ(templ->GetComponent<Linker>()->self, templ);
    // Made after the first copy was changed and used, so it shows that copies are taken from the
    // template and share no objects with each other.
    GameObject* second = world->Instantiate(*templ);
    EXPECT_EQ(second->GetComponent<Linker>()->self, second);
    EXPECT_NE(second->GetComponent<Linker>()->part, barrel);
    // One Marker for the Barrel of each copy. Those on the templates Turret and Thing must not be
    // counted.
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(ReflectionSceneTest, ALiveObjectInstantiatesAsIsAtAPoseOrUnderAParent) {
    // Here partMarker points outside the rig, so a component reference that must be kept is
    // covered as well. The holder has both an offset and a scale, which makes keeping the local
    // pose and keeping the world pose give different results.
    UseScenes({{"S", R"([
        {"id": "outside", "name": "Outside", "components": [{"type": "Marker", "fields": {"id": 1}}]},
        {"id": "rig", "name": "Rig", "transform": {"position": [1, 0, 0], "euler": [0, 90, 0]},
         "components": [{"type": "Linker", "fields": {
            "self": {"ref": "rig"}, "part": {"ref": "tip"}, "outside": {"ref": "outside"},
            "partMarker": {"ref": "outside"}, "list": [{"ref": "tip"}, {"ref": "outside"}]}}]},
        {"id": "tip", "name": "Tip", "parent": "rig", "transform": {"position": [0, 0, 1]}},
        {"id": "holder", "name": "Holder", "transform": {"position": [10, 0, 0], "scale": [2, 2, 2]}}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    GameObject* rig = Find("Rig");
    GameObject* outside = Find("Outside");
    engine::Transform* holder = Find("Holder")->transform();
    // Set to something other than the default, so that the check on the copy can tell whether it
    // was carried over.
    rig->GetComponent<Linker>()->runtimeOnly = 99;

    const glm::quat turn = Quat::Euler({0, 0, 90});
    // One way of calling Instantiate with the parent, world position, world rotation and world
    // scale it must lead to. The call is stored as a function, so the copy is made only when its
    // turn comes in the loop.
    struct Case {
        const char* name;
        std::function<GameObject*()> make;
        engine::Transform* parent;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 lossyScale;
    };
    // The rig sits at (1, 0, 0) with scale 1, the holder at (10, 0, 0) with scale 2. Keeping the
    // local pose gives 10 + 2 * 1 = 12 and a scale of 2. Keeping the world pose leaves (1, 0, 0)
    // and scale 1, for which the local scale has to become 0.5. A pose given along with a parent
    // is in world space, but the scale is still inherited, so it ends at 2.
    const Case cases[] = {
        {"as is", [&] { return world->Instantiate(*rig); }, nullptr, {1, 0, 0}, Quat::Euler({0, 90, 0}), {1, 1, 1}},
        {"at a pose",
         [&] { return world->Instantiate(*rig, glm::vec3(5, 5, 5), turn); },
         nullptr,
         {5, 5, 5},
         turn,
         {1, 1, 1}},
        {"under a parent, keeping the local pose",
         [&] { return world->Instantiate(*rig, holder, false); },
         holder,
         {12, 0, 0},
         Quat::Euler({0, 90, 0}),
         {2, 2, 2}},
        {"under a parent, keeping the world pose",
         [&] { return world->Instantiate(*rig, holder, true); },
         holder,
         {1, 0, 0},
         Quat::Euler({0, 90, 0}),
         {1, 1, 1}},
        {"at a pose under a parent",
         [&] { return world->Instantiate(*rig, glm::vec3(5, 5, 5), turn, holder); },
         holder,
         {5, 5, 5},
         turn,
         {2, 2, 2}},
        {"by its component",
         [&] { return world->Instantiate(*rig->GetComponent<Linker>())->gameObject(); },
         nullptr,
         {1, 0, 0},
         Quat::Euler({0, 90, 0}),
         {1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* copy = k.make();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, rig);
        EXPECT_EQ(copy->transform()->Parent(), k.parent);
        ExpectVec(copy->transform()->Position(), k.position, "position");
        ExpectRot(copy->transform()->Rotation(), k.rotation, "rotation");
        ExpectVec(copy->transform()->LossyScale(), k.lossyScale, "scale");
        GameObject* tip = copy->transform()->Find("Tip")->gameObject();
        // The child must follow its new root, whatever the pose. Made as is, the rig's 90 degree
        // turn takes the offset (0, 0, 1) to (1, 0, 0), so the tip is at (2, 0, 0).
        ExpectVec(tip->transform()->Position(), copy->transform()->TransformPoint({0, 0, 1}), "child");

        auto* link = copy->GetComponent<Linker>();
        EXPECT_EQ(link->self, copy);
        EXPECT_EQ(link->part, tip);
        EXPECT_EQ(link->outside, outside);
        // The Marker belongs to an object outside the rig, so the copy points at the very same
        // component.
        EXPECT_EQ(link->partMarker, outside->GetComponent<Marker>());
        ASSERT_EQ(link->list.size(), 2u);
        EXPECT_EQ(link->list[0], tip);
        EXPECT_EQ(link->list[1], outside);
        EXPECT_EQ(link->runtimeOnly, 0);  // only serialized state is copied
        EXPECT_EQ(copy->GetScene(), rig->GetScene());
        // Destroys the copy and runs a frame, so that the next case starts from the original
        // objects and the lookup of "Tip" at the end cannot meet a leftover child.
        engine::Object::Destroy(copy);
        Frames(1);
    }
    // Making the copies must not have redirected the original's own references.
    EXPECT_EQ(rig->GetComponent<Linker>()->part, Find("Tip"));
}

// Every kind of bad content fails the load with the file and the path of the
// object at fault (or just the file when it is not JSON at all).
TEST_F(ReflectionSceneTest, BadContentFailsWithTheFileAndTheObjectPath) {
    // fragment and path are pieces of the message the load must fail with. The path default suits
    // the scenes built by child() below; a case that writes its own object list gives another path
    // where needed.
    struct Case {
        const char* name;
        std::string objects;  // what goes in the child's place
        std::string fragment;
        std::string path = "Root/Child";
    };
    // Wraps the given members into an object under Root. The scene also has M with a Marker and a
    // LifeRecorder as a valid target, while Root has no Marker, which the missing component case
    // depends on.
    auto child = [](const std::string& rest) {
        return R"([{"id": "root", "name": "Root"}, {"id": "m", "name": "M", "components": [{"type": "Marker"}, {"type": "LifeRecorder"}]},
                   {"id": "child", "name": "Child", "parent": "root", )" +
               rest + "}]";
    };
    // Goes one level further in: the argument is the fields object of a FieldBag on that child.
    auto bag = [&](const std::string& fields) {
        return child(R"("components": [{"type": "FieldBag", "fields": )" + fields + "}]");
    };
    // Several numbers are chosen because a plain cast would hide them. 4294967297 is 2^32 + 1 and
    // would become 1 in an int, and 4294967296 would become 0, which is Mood::Calm. The message
    // must therefore show the number as written, so the range check has to come before the
    // conversion. 1e18 is a whole number but too large, while 1.5 is in range but not whole; they
    // fail with different messages. 9223372036854775808 is one more than a signed 64-bit integer
    // can hold.
    const Case cases[] = {
        {"unknown type", child(R"("components": [{"type": "Nope"}])"), "unknown component type \"Nope\""},
        {"unknown component member", child(R"("components": [{"type": "Marker", "colour": 1}])"), "\"colour\""},
        {"unknown object member", child(R"("colour": 1)"), "\"colour\""},
        {"unknown field", bag(R"({"nope": 1})"), "unknown field \"nope\""},
        {"unknown handler", bag(R"({"onPoke": [{"target": {"ref": "m", "component": "Marker"}, "method": "Nope"}]})"),
         "unknown handler \"Nope\""},
        {"dangling reference", bag(R"({"object": {"ref": "ghost"}})"), "ghost"},
        {"dangling parent", R"([{"id": "root", "name": "Root"}, {"id": "child", "name": "Child", "parent": "ghost"}])",
         "ghost", "Child"},
        {"reference to a missing component", bag(R"({"marker": {"ref": "root"}})"), "Marker"},
        {"wrong kind: text for a number", bag(R"({"count": "many"})"), "count"},
        {"wrong kind: number for a bool", bag(R"({"flag": 1})"), "flag"},
        {"wrong kind: vector size", bag(R"({"v3Array": [1, 2]})"), "v3Array"},
        {"wrong kind deep in a record", bag(R"({"rigging": {"legs": [{}, {"length": "far"}]}})"), "legs"},
        {"unknown record member", bag(R"({"rigging": {"colour": 1}})"), "colour"},
        {"unknown enumeration name", bag(R"({"moodByName": "Sleepy"})"), "Sleepy"},
        {"missing asset", bag(R"({"curveAsset": {"asset": "NoCurve"}})"), "NoCurve"},
        {"missing template", bag(R"({"templ": {"asset": "NoTemplate"}})"), "NoTemplate"},
        // Numbers are taken only when they fit the field's type.
        {"a float into an integer field", bag(R"({"count": 1e18})"), "field \"count\": must be a whole number from"},
        {"a whole number past an int", bag(R"({"count": 2147483648})"), "got 2147483648"},
        {"a whole number past 32 bits", bag(R"({"count": 4294967297})"), "got 4294967297"},
        {"a whole number below an int", bag(R"({"count": -2147483649})"), "got -2147483649"},
        {"a fraction into an integer field", bag(R"({"count": 1.5})"), "expected a whole number, got 1.5"},
        {"an element past an int", bag(R"({"numbers": [1, 4294967297]})"), "element 1"},
        {"a number too large for a float", bag(R"({"speed": 1e39})"), "field \"speed\": must fit a float"},
        {"a vector member too large for a float", bag(R"({"v3Array": [0, -1e300, 0]})"), "element 1: must fit a float"},
        {"a colour member too large for a float", bag(R"({"cObject": {"g": 1e39}})"), "must fit a float"},
        {"a record member too large for a float", bag(R"({"rigging": {"legs": [{"length": 1e39}]}})"),
         "member \"length\": must fit a float"},
        {"an enumeration number between its values", bag(R"({"moodByValue": 1})"), "1 is not a value"},
        {"an enumeration number past an int", bag(R"({"moodByValue": 4294967296})"), "moodByValue"},
        {"flags that are not all named", bag(R"({"senses": 9})"), "9 is not a value"},
        {"negative flags", bag(R"({"senses": -1})"), "-1 is not a value"},
        {"a negative unsigned number", bag(R"({"unsignedCount": -1})"), "from 0 to 4294967295"},
        {"a whole number past 64 bits", bag(R"({"bigCount": 9223372036854775808})"), "bigCount"},
        {"a float of 2^63 into 64 bits", bag(R"({"bigCount": 9.223372036854775808e18})"), "bigCount"},
        {"a layer above 31", child(R"("layer": 32)"), "\"layer\": must be a whole number from 0 to 31, got 32"},
        {"a negative layer", child(R"("layer": -1)"), "from 0 to 31"},
        {"a float layer past an int", child(R"("layer": 1e18)"), "from 0 to 31"},
        {"a parent chain that loops",
         R"([{"id": "root", "name": "Root"}, {"id": "a", "name": "A", "parent": "c"},
             {"id": "b", "name": "B", "parent": "a"}, {"id": "c", "name": "C", "parent": "b"}])",
         "the parent chain loops", "C"},
        {"an object that is its own parent", R"([{"id": "root", "name": "Root", "parent": "root"}])",
         "the parent chain loops", "Root"},
        {"binding argument of the wrong kind",
         bag(R"({"onPoke": [{"target": {"ref": "m", "component": "LifeRecorder"}, "method": "Take", "arg": "x"}]})"),
         "onPoke"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world.reset();
        world = std::make_unique<engine::World>();
        // Stays outside the try block: writing and opening this content must succeed, and the
        // error has to come from the load itself.
        UseScenes({{"Bad", k.objects}});
        try {
            world->Scenes().LoadNow("Bad", engine::LoadSceneMode::Single);
            // Reached only when the load accepted the content. It does not stop the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(k.path), std::string::npos) << what;
            EXPECT_NE(what.find(k.fragment), std::string::npos) << what;
        }
        // Root and M are valid in most of these scenes, yet nothing may be left of them: a failed
        // load keeps no part of the scene.
        EXPECT_EQ(world->ObjectCount(), 0u);
    }
}

TEST_F(ReflectionSceneTest, BadAssetFilesAndTemplatesFailNamingTheFile) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string file, fragment;
        bool onOpen;  // asset files are read when the content opens, templates when first named
    };
    // When two files define the same name, the second one is blamed: both hold Ramp, and the
    // message must name b.json. Bent fails because its key has a time but no value.
    const Case cases[] = {
        {"unknown asset kind", {{"assets/a.json", R"({"noSuchKind": {"X": 1}})"}}, "a.json", "noSuchKind", true},
        {"a name used twice", {{"assets/a.json", kCurves}, {"assets/b.json", kCurves}}, "b.json", "Ramp", true},
        {"a broken curve", {{"assets/a.json", R"({"curves": {"Bent": [[0]]}})"}}, "a.json", "Bent", true},
        {"a template with two roots",
         {{"templates/Two.json", R"({"objects": [{"id": "a"}, {"id": "b"}]})"}},
         "Two.json",
         "one root",
         false},
        {"a template with bad fields",
         {{"templates/Two.json", R"({"objects": [{"id": "a", "name": "A", "components": [
             {"type": "Marker", "fields": {"id": "one"}}]}]})"}},
         "Two.json",
         "object \"A\"",
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world.reset();
        world = std::make_unique<engine::World>();
        // Files of the case before must go, or its broken asset file would be read again and fail
        // this case for the wrong reason.
        if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
        // A copy, since the cases are const. The build list and the empty scene are valid, which
        // leaves the case's own files as the only source of an error.
        auto files = k.files;
        files["build.json"] = R"({"scenes": ["S"]})";
        files["scenes/S.json"] = R"({"objects": []})";
        WriteContent(files);
        try {
            OpenContent();
            // A template is read when first asked for, so opening the content succeeds in these
            // cases and the request here has to fail. With onOpen set the error must come from
            // OpenContent alone.
            if (!k.onOpen) world->Assets().Template("Two");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(k.file), std::string::npos) << what;
            EXPECT_NE(what.find(k.fragment), std::string::npos) << what;
        }
    }
}

TEST_F(ReflectionSceneTest, TextThatIsNotJsonFailsNamingTheFile) {
    UseScenes({{"Good", R"([{"id": "keep", "name": "Keep"}])"}});
    // Replaces the scene that was just set up with text that lacks its closing brackets. The load
    // has to read the file as it is now. Only the file is expected in the message, as no object
    // could be read to give a path.
    WriteContent({{"scenes/Good.json", R"({"objects": [{"id": "keep", "name": "Keep"})"}});
    try {
        world->Scenes().LoadNow("Good", engine::LoadSceneMode::Single);
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Good.json"), std::string::npos) << what;
        EXPECT_NE(what.find("not valid JSON"), std::string::npos) << what;
    }
}

TEST_F(ReflectionSceneTest, AFailedLoadIsAnErrorLineAndLeavesTheLoadedScenesAlone) {
    UseScenes({{"Good", R"([{"id": "keep", "name": "Keep"}])"},
               {"Bad", R"([{"id": "x", "name": "X", "components": [{"type": "Nope"}]}])"}});
    engine::SceneManager::LoadScene("Good");
    // Unlike LoadNow, this call must not let a ContentError out. The failure shows up as one error
    // line in the log and in LastError, and Good stays loaded.
    engine::SceneManager::LoadScene("Bad");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bad.json"), 1);
    EXPECT_NE(world->Scenes().LastError().find("Nope"), std::string::npos);
    EXPECT_NE(Find("Keep"), nullptr);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Good"));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("Bad"));
}


// Names objects by path, so that fields of two scenes can be compared.
class PathContext final : public engine::WriteContext {
public:
    // The two scenes hold different objects, so pointers cannot be compared; a path such as
    // "Bag/M" is the same in both. A component adds its class, as in "Bag/M#Marker", which keeps
    // it distinct from its object. The target must be a component or a game object.
    engine::OrderedJson RefTo(const engine::Object* target) override {
        // An empty reference becomes a JSON null, so it equals only another empty one.
        if (!target) return nullptr;
        if (auto c = dynamic_cast<const engine::Component*>(target))
            return c->gameObject()->Path() + "#" + c->GetClass().Name();
        return dynamic_cast<const GameObject*>(target)->Path();
    }
    // The prefix keeps an asset from comparing equal to an object of the same name.
    engine::OrderedJson AssetRef(const engine::Asset& asset) override { return "asset:" + asset.Name(); }
};

// Lists parents before their children and siblings in order, using a stack instead of recursion.
// Siblings are pushed in reverse so that the first is popped first: with roots A and D, and B and
// C under A, the result is A, B, C, D. It follows the transforms, so inactive objects are
// included.
std::vector<GameObject*> Preorder(const engine::Scene& scene) {
    std::vector<GameObject*> out, pending;
    for (auto it = scene.RootObjects().rbegin(); it != scene.RootObjects().rend(); ++it) pending.push_back(*it);
    while (!pending.empty()) {
        GameObject* g = pending.back();
        pending.pop_back();
        out.push_back(g);
        const auto& kids = g->transform()->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back((*it)->gameObject());
    }
    return out;
}

// Picks values that are easy to lose in a round trip: 0.1 and 1.1, which have no exact float,
// quotes inside a text, numbers beyond 32-bit int, an id with a space and a name with a slash. The
// child is inactive, has a disabled component and refers back to its parent.
const char* kEveryKindScene = R"([
    {"id": "bag", "name": "Bag", "tag": "Respawn", "layer": 3,
     "transform": {"position": [1.1, 2, 3], "euler": [10, 90, 0], "scale": [2, 0.3, 2]},
     "components": [{"type": "FieldBag", "fields": {
        "count": 42, "speed": 0.1, "precise": 0.125, "flag": true, "title": "Hello \"there\"",
        "moodByValue": 3, "moodByName": "Cross", "senses": 5, "unsignedCount": 4000000000, "bigCount": -9000000000,
        "v2": [1, 2], "v3Array": [1, 2, 3], "v3Object": {"x": 4, "z": 6},
        "qArray": [0, 0.7071068, 0, 0.7071068], "qEuler": {"euler": [0, 0, 90]},
        "cArray": [1, 0.5, 0], "cHex": "#FF000080", "cObject": {"g": 1, "a": 0.25},
        "inlineCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3, "inTangent": 0.3}]},
        "assetCurve": {"asset": "Ramp"}, "curveAsset": {"asset": "Ramp"},
        "numbers": [3, 1, 2], "words": ["a", "b"],
        "rigging": {"count": 2, "legs": [{"length": 1.5, "name": "left"}, {"name": "right"}],
                 "target": {"ref": "m"}},
        "object": {"ref": "m"}, "marker": {"ref": "m", "component": "Marker"},
        "markerByType": {"ref": "m"}, "transformRef": {"ref": "m"},
        "templ": {"asset": "Thing"}, "templMarker": {"asset": "Thing"},
        "objects": [{"ref": "m"}, null, {"ref": "bag"}],
        "onPoke": [{"target": {"ref": "m"}, "method": "SetActive", "arg": false},
                   {"target": {"ref": "m", "component": "LifeRecorder"}, "method": "Point", "arg": {"ref": "bag"}}]
     }}]},
    {"id": "m", "name": "M", "parent": "bag", "active": false, "components": [
        {"type": "Marker", "enabled": false, "fields": {"id": 7}},
        {"type": "Linker", "fields": {"self": {"ref": "m"}, "list": [{"ref": "bag"}]}},
        {"type": "LifeRecorder", "fields": {"label": "x"}}]},
    {"id": "second root", "name": "Second/Root"}
])";

// Every object, flag, pose, component and field comes back from a saved
// scene as it was, objects made after the load included.
TEST_F(ReflectionSceneTest, ASavedSceneLoadsBackTheSame) {
    // Saved starts as an empty scene so that its name is already known when the file is replaced
    // with the written text further down.
    UseScenes({{"S", kEveryKindScene}, {"Saved", "[]"}},
              {{"assets/curves.json", kCurves}, {"templates/Thing.json", kThingTemplate}});
    engine::Scene& scene = world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    // These objects did not come from a file, so they have no id from one. The reference added to
    // the bag's list needs the writer to give them one.
    GameObject* made = Make("Made in code", Find("Bag"));
    made->AddComponent<Marker>()->id = 11;
    Find("Bag")->GetComponent<FieldBag>()->objects.emplace_back(made);
    Make("Second/Root")->transform()->SetLocalPosition({0, -1, 0});  // a name taken by another root

    const std::string text = engine::SceneWriter::Format(engine::SceneWriter::Write(*world, scene));
    WriteContent({{"scenes/Saved.json", text}});
    // Additive, so the first scene stays loaded and the two can be walked side by side.
    engine::Scene& saved = world->Scenes().LoadNow("Saved", engine::LoadSceneMode::Additive);

    std::vector<GameObject*> before = Preorder(scene), after = Preorder(saved);
    // Stops here on a mismatch, because the loop indexes both lists with one counter. The saved
    // text is printed to help find the difference.
    ASSERT_EQ(before.size(), after.size()) << text;
    for (std::size_t i = 0; i < before.size(); ++i) {
        GameObject* a = before[i];
        GameObject* b = after[i];
        const std::string what = a->Path();
        EXPECT_EQ(a->Path(), b->Path());
        EXPECT_EQ(a->Tag(), b->Tag()) << what;
        EXPECT_EQ(a->Layer(), b->Layer()) << what;
        EXPECT_EQ(a->ActiveSelf(), b->ActiveSelf()) << what;
        // Exact comparison is meant: the shortest form of a float reads back as the same float.
        // The rotation below is compared with a tolerance instead.
        EXPECT_EQ(a->transform()->LocalPosition(), b->transform()->LocalPosition()) << what;
        EXPECT_EQ(a->transform()->LocalScale(), b->transform()->LocalScale()) << what;
        ExpectRot(a->transform()->LocalRotation(), b->transform()->LocalRotation(), what);
        ASSERT_EQ(a->Components().size(), b->Components().size()) << what;
        for (std::size_t c = 0; c < a->Components().size(); ++c) {
            const engine::Component& ca = *a->Components()[c];
            const engine::Component& cb = *b->Components()[c];
            // The field descriptions used below come from the first component's class and are
            // applied to both, so the classes must be the same before going on.
            ASSERT_EQ(&ca.GetClass(), &cb.GetClass()) << what;
            EXPECT_EQ(ca.Enabled(), cb.Enabled()) << what;
            // Turns a field of each component into JSON and compares the results, which covers
            // records, lists, curves and bindings without a comparison operator for each type.
            ca.GetClass().ForEachField([&](const engine::FieldInfo& f) {
                PathContext pa, pb;
                EXPECT_EQ(f.save(ca, pa), f.save(cb, pb)) << what << ": " << ca.GetClass().Name() << "." << f.name;
            });
        }
    }
    // Ids are kept, so saving again gives the same text.
    EXPECT_EQ(engine::SceneWriter::Format(engine::SceneWriter::Write(*world, saved)), text);
    // The float nearest to 0.1 is about 0.10000000149 when widened to a double, and writing that
    // out would give the long form.
    EXPECT_NE(text.find("\"speed\": 0.1,"), std::string::npos) << "floats in their shortest form";
    EXPECT_EQ(text.find("\"count\": -1"), std::string::npos) << "fields at their defaults are left out";
}

TEST_F(ReflectionSceneTest, WhatASceneFileCannotNameFailsTheSaveNamingTheField) {
    // Prepares targets that look valid in memory but have no name in the file: M carries two
    // Markers, and Far belongs to another scene.
    UseScenes({{"S", R"([{"id": "bag", "name": "Bag", "components": [{"type": "FieldBag"}]},
                         {"id": "m", "name": "M", "components": [{"type": "Marker"}, {"type": "Marker"}]}])"},
               {"Other", R"([{"id": "far", "name": "Far"}])"}},
              {{"assets/curves.json", kCurves}});
    engine::Scene& scene = world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    world->Scenes().LoadNow("Other", engine::LoadSceneMode::Additive);
    auto* bag = Find("Bag")->GetComponent<FieldBag>();
    // spoil puts one value into the bag that cannot be saved, and expected is the piece of the
    // message that must point to it.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* expected;
    };
    // A reference is written as an object id plus a component type, which cannot tell the second
    // Marker on M from the first. JSON has no infinity either. The nested case shows how the
    // message goes down step by step: field, member, element 0, then member again.
    const std::vector<Case> cases = {
        {"an object of another scene", [&] { bag->object = Find("Far"); },
         "field \"object\": the reference names \"Far\", which is not in this scene"},
        {"the second of two components of a type",
         [&] { bag->marker = Find("M")->GetComponents<Marker>()[1]; }, "a second Marker on \"M\""},
        {"an asset made at run time", [&] { bag->curveAsset = std::make_shared<engine::CurveAsset>(); },
         "field \"curveAsset\": the asset was made at run time"},
        {"a number that is not finite", [&] { bag->rigging.legs = {Leg{std::numeric_limits<float>::infinity(), "x"}}; },
         "field \"rigging\": member \"legs\": element 0: member \"length\": the number inf is not finite"},
        {"a binding to another scene", [&] { bag->onPoke.AddPersistentCall(Find("Far"), "SetActive", engine::Value(true)); },
         "field \"onPoke\": binding 0 (\"SetActive\"): the reference names \"Far\""},
    };
    for (const Case& c : cases) {
        // Undoes what the other cases may have set. The save fails at a single field, so a value
        // left over from an earlier case could be reported in place of the one under test.
        bag->object = nullptr;
        bag->marker = nullptr;
        bag->curveAsset = nullptr;
        bag->rigging.legs.clear();
        bag->onPoke.PersistentCalls().clear();
        c.spoil();
        try {
            engine::SceneWriter::Write(*world, scene);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The first part of the message is the same for all cases, scene, object and
            // component; the part that differs is checked on its own.
            EXPECT_NE(what.find("scene \"S\": object \"Bag\": component FieldBag: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.what << ": " << what;
        }
    }
}

}  // namespace
}  // namespace coretest
