/*
 * Checks how renderers hand out materials and how materials, outlines and lines behave when made
 * in code or read from content. A slot starts out pointing at a material that other renderers may
 * hold too; GetMaterial replaces it with a private copy, and HasOwnMaterial tells the two states
 * apart. Some tests build renderers straight in the fixture's world, others write JSON, open it
 * and read the loaded objects back. The render classes have to be registered before a scene can
 * name a component by its type.
 */
#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentError.h"

#include <functional>
#include <memory>
#include <string>

using namespace engine;

class MaterialAndRendererTest : public testing_support::WorldTest {
protected:
    // The base set-up runs first and registration second, so both are done before a test body adds
    // a component or loads a scene.
    void SetUp() override {
        WorldTest::SetUp();
        RegisterRenderClasses();
    }
    static std::shared_ptr<Material> MakeMaterial(const char* name, Color c) {
        auto m = std::make_shared<Material>();
        m->SetName(name);
        m->SetColor(c);
        return m;
    }
    // The list is handed on as it is: an empty one gives a renderer without slots, and a null
    // entry a slot without a material. The caller gets a plain pointer and must not delete it,
    // since the component belongs to its object.
    Renderer* MakeRenderer(std::vector<std::shared_ptr<Material>> materials) {
        auto* r = world->CreateGameObject("Body")->AddComponent<Renderer>();
        r->SetSharedMaterials(std::move(materials));
        return r;
    }
};

TEST_F(MaterialAndRendererTest, WritingThroughMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
    auto body = MakeMaterial("Body", Color::White());
    Renderer* hero = MakeRenderer({body});
    Renderer* other = MakeRenderer({body});

    // From here on the hero's slot holds the copy while the other renderer's slot still holds
    // body, so each write below can be checked from both sides.
    std::shared_ptr<Material> own = hero->GetMaterial();
    ASSERT_NE(own, body);
    EXPECT_EQ(own->Name(), "Body (Instance)");
    own->SetColor(Color::Red());
    // A keyword is written as well as a colour, to show that the copy has a keyword list of its
    // own too.
    own->EnableKeyword("_Emission");
    EXPECT_EQ(hero->GetMaterial(), own) << "the second ask returns the same copy";
    EXPECT_EQ(hero->SharedMaterial(), own) << "the slot now holds the copy";
    EXPECT_TRUE(hero->HasOwnMaterial(0));
    EXPECT_EQ(body->GetColor(), Color::White());
    EXPECT_FALSE(body->IsKeywordEnabled("_Emission"));
    EXPECT_EQ(other->SharedMaterial(), body);
    EXPECT_FALSE(other->HasOwnMaterial(0));

    // Writing the shared material reaches every renderer that still shares it.
    other->SharedMaterial()->SetColor(Color::Blue());
    // The blue reaches body because the other renderer's slot is body itself. The hero left body
    // at its first GetMaterial, so its copy stays red.
    EXPECT_EQ(body->GetColor(), Color::Blue());
    EXPECT_EQ(hero->GetMaterial()->GetColor(), Color::Red());

    // A new shared material in the slot is copied afresh on the next ask.
    auto glass = MakeMaterial("Glass", Color::Cyan());
    // Putting a material in from outside ends the slot's claim to own its content. If the claim
    // stayed, the next GetMaterial could return glass itself, and a write would reach everyone who
    // shares it.
    hero->SetSharedMaterial(glass);
    EXPECT_FALSE(hero->HasOwnMaterial(0));
    auto ownGlass = hero->GetMaterial();
    EXPECT_NE(ownGlass, glass);
    EXPECT_EQ(ownGlass->GetColor(), Color::Cyan());

    // Every slot, and an empty renderer.
    auto trim = MakeMaterial("Trim", Color::Green());
    // The third slot is null on purpose: there is nothing to copy, so it stays null but still
    // counts towards the size of 3.
    Renderer* car = MakeRenderer({body, trim, nullptr});
    auto all = car->GetMaterials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(car->HasOwnMaterial(0) && car->HasOwnMaterial(1));
    EXPECT_EQ(all[2], nullptr);
    // Comparing vectors of shared pointers compares addresses, so this holds only if the second
    // call made no new copies.
    EXPECT_EQ(car->GetMaterials(), all) << "asked again: the same copies";
    // With no slot 0 to read, the answer is null.
    EXPECT_EQ(MakeRenderer({})->GetMaterial(), nullptr);
}

TEST_F(MaterialAndRendererTest, ACopiedRendererMakesItsOwnCopyRatherThanSharingTheOriginals) {
    auto body = MakeMaterial("Body", Color::White());
    Renderer* hero = MakeRenderer({body});
    // The hero gets its own copy before it is cloned, so the clone starts with a slot that already
    // holds somebody's private material.
    hero->GetMaterial()->SetColor(Color::Red());
    Renderer* clone = world->Instantiate(*hero);
    EXPECT_EQ(clone->SharedMaterial(), hero->SharedMaterial()) << "the clone starts from the same slot";
    // The clone must not take over the claim to own that material. If it did, GetMaterial would
    // return the hero's copy, and the green written here would show up in the hero's check below.
    clone->GetMaterial()->SetColor(Color::Green());
    EXPECT_EQ(hero->GetMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(clone->GetMaterial()->GetColor(), Color::Green());
}

TEST_F(MaterialAndRendererTest, PropertiesByNameAndIdAreTheSameAndKeywordsSwitch) {
    const int emission = Material::PropertyToID("_EmissionColor");
    EXPECT_EQ(Material::PropertyToID("_EmissionColor"), emission);
    EXPECT_NE(Material::PropertyToID("_Glossiness"), emission);
    // Zero is checked apart, so it cannot be the id of this property.
    EXPECT_NE(emission, 0);
    EXPECT_EQ(Material::PropertyName(emission), "_EmissionColor");
    EXPECT_EQ(Material::PropertyToID("_Color"), Material::MainColorID());

    Material m;
    EXPECT_FALSE(m.HasProperty(emission));
    // Reading a property that was never set gives a fallback, clear for a colour and 0 for a
    // number, and not an error.
    EXPECT_EQ(m.GetColor(emission), Color::Clear());
    // Set by id and read by name. The red of 2 must come back as 2, so colours are not clamped to
    // 1.
    m.SetColor(emission, {2, 1, 0, 1});
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(2, 1, 0, 1));
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_EQ(m.GetFloat(Material::PropertyToID("_Glossiness")), 0.25f);
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    m.SetColor(Color::Yellow());
    EXPECT_EQ(m.GetColor("_Color"), Color::Yellow());

    // The steps run in order on the same material, and each lists all the keywords left after it.
    // For example, "off" expects just _Fog because two earlier steps switched on _Emission and
    // _Fog.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> keywords;
    } steps[] = {
        {"on", [&] { m.EnableKeyword("_Emission"); }, {"_Emission"}},
        {"on twice is still once", [&] { m.EnableKeyword("_Emission"); }, {"_Emission"}},
        {"another", [&] { m.EnableKeyword("_Fog"); }, {"_Emission", "_Fog"}},
        {"off", [&] { m.DisableKeyword("_Emission"); }, {"_Fog"}},
        {"off when already off", [&] { m.DisableKeyword("_Emission"); }, {"_Fog"}},
        {"case matters", [&] { m.DisableKeyword("_FOG"); }, {"_Fog"}},
    };
    for (const Step& s : steps) {
        s.act();
        // The lists are compared element by element, so the order in which keywords were switched
        // on counts as well.
        EXPECT_EQ(m.ShaderKeywords(), s.keywords) << s.what;
        EXPECT_EQ(m.IsKeywordEnabled("_Emission"),
                  std::find(s.keywords.begin(), s.keywords.end(), "_Emission") != s.keywords.end())
            << s.what;
    }
}

TEST_F(MaterialAndRendererTest, ContentDeclaresMaterialsAndScenesNameThem) {
    WriteContent({{"build.json", R"({"scenes": ["Lit"]})"},
                  {"assets/materials.json", R"({"materials": {
                     "HeroBody": {"color": [1, 0.5, 0, 1], "colors": {"_EmissionColor": "#FF000080"},
                                  "floats": {"_Glossiness": 0.5}, "keywords": ["_Emission"],
                                  "mainTextureOffset": [0.25, 0]},
                     "Plain": {}}})"},
                  {"scenes/Lit.json", R"({"objects": [
                     {"id": "hero", "name": "Hero", "components": [
                        {"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "HeroBody"}, {"asset": "Plain"}]}},
                        {"type": "OutlineEffect", "fields": {"highlighted": true, "innerGlowColor": [0, 1, 0]}}]},
                     {"id": "path", "name": "Path", "components": [
                        {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 0, 0]], "startWidth": 0.1,
                           "endWidth": 0.2, "useWorldSpace": false, "sharedMaterials": [{"asset": "Plain"}]}}]}]})"}});
    OpenContent();
    auto body = world->Assets().Find<Material>("HeroBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetColor(), Color(1, 0.5f, 0, 1));
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502. A small
    // tolerance absorbs the rounding of the division.
    EXPECT_NEAR(body->GetColor("_EmissionColor").a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(body->GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(body->IsKeywordEnabled("_Emission"));
    EXPECT_EQ(body->MainTextureOffset(), glm::vec2(0.25f, 0));
    EXPECT_EQ(world->Assets().Find<Material>("Plain")->GetColor(), Color::White()) << "white unless told";

    world->Scenes().LoadNow("Lit", LoadSceneMode::Single);
    GameObject* hero = world->FindByName("Hero");
    auto* r = hero->GetComponent<Renderer>();
    ASSERT_EQ(r->SharedMaterials().size(), 2u);
    // Pointer equality: the scene's asset reference leads to the very object that Find returned,
    // not to a copy.
    EXPECT_EQ(r->SharedMaterial(), body);
    auto* outline = hero->GetComponent<OutlineEffect>();
    EXPECT_TRUE(outline->IsShown());
    // The scene gives three numbers only, so the missing alpha must be filled in for the colour to
    // equal green.
    EXPECT_EQ(outline->InnerGlowColor(), Color::Green());
    // The switch is static and would outlast this test, so it is turned off again after the three
    // calls. The scene starts highlighted, so the calls make two changes: off, off again, on.
    OutlineEffect::SetLogChanges(true);
    outline->SetHighlighted(false);
    outline->SetHighlighted(false);
    outline->SetHighlighted(true);
    OutlineEffect::SetLogChanges(false);
    EXPECT_EQ(log.Count(LogLevel::Debug, "Outline on Hero: not highlighted"), 1) << "a change is logged once";
    EXPECT_EQ(log.Count(LogLevel::Debug, "Outline on Hero: highlighted"), 1);
    hero->SetActive(false);
    // The wish to be highlighted survives deactivation; only what is shown depends on the object
    // being active.
    EXPECT_TRUE(outline->Highlighted());
    EXPECT_FALSE(outline->IsShown()) << "an inactive object shows no outline";
    auto* line = world->FindByName("Path")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->EndWidth(), 0.2f);
    EXPECT_EQ(line->SharedMaterial()->Name(), "Plain");
}

TEST_F(MaterialAndRendererTest, BadMaterialsAreContentErrorsNamingTheMaterial) {
    struct Case {
        const char* material;
        const char* expected;
    } cases[] = {
        {R"({"colour": [1, 1, 1]})", "unknown member \"colour\""},
        {R"({"color": "red"})", "member \"color\""},
        {R"({"colors": {"_EmissionColor": true}})", "\"_EmissionColor\""},
        {R"({"floats": {"_Glossiness": "high"}})", "\"_Glossiness\""},
        {R"({"floats": [0.5]})", "expected an object of names"},
        {R"({"keywords": "_Emission"})", "member \"keywords\""},
        {R"(7)", "expected an object"},
    };
    for (const Case& c : cases) {
        // Each case text becomes the whole value of "Broken", so the last one reads {"materials":
        // {"Broken": 7}}.
        WriteContent({{"build.json", R"({"scenes": []})"},
                      {"assets/materials.json", std::string(R"({"materials": {"Broken": )") + c.material + "}}"}});
        try {
            // A new world for each case keeps a failed load from leaving anything behind for the
            // next.
            world = std::make_unique<World>();
            OpenContent();
            // Records the failure without leaving the function, so the remaining cases still run.
            ADD_FAILURE() << "expected a content error for " << c.material;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("materials \"Broken\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

TEST_F(MaterialAndRendererTest, LinePointsKeepTheirStorageAndReadInWorldOrLocalSpace) {
    auto* line = world->CreateGameObject("Line")->AddComponent<LineRenderer>();
    const std::vector<glm::vec3> five{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    line->SetPositions(five);
    // Taken while five points are stored. Shrinking to two and growing back to five must fit in
    // the same memory, so the address may not change.
    const glm::vec3* storage = line->positions.data();
    line->SetPositions(std::span(five).first(2));
    EXPECT_EQ(line->PositionCount(), 2);
    line->SetPositions(five);
    EXPECT_EQ(line->positions.data(), storage) << "no new storage for no more points than before";

    // Growing from 5 to 7 adds points at the origin; a negative count below is taken as 0.
    line->SetPositionCount(7);
    EXPECT_EQ(line->GetPosition(6), glm::vec3(0.0f));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);
    // With no points, this write is dropped and the read after it gives the origin. Each logs one
    // error, hence the count of 2.
    line->SetPosition(0, {1, 1, 1});
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
    EXPECT_EQ(log.Count(LogLevel::Error, "outside a line of 0 points"), 2);

    line->SetPositions(five);
    // In world space the stored point is the answer, so moving the object changes nothing. In
    // local space the object's position is added: (1, 0, 0) becomes (1, 10, 0).
    line->transform()->SetPosition({0, 10, 0});
    EXPECT_EQ(line->WorldPosition(1), glm::vec3(1, 0, 0));
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPosition(1), glm::vec3(1, 10, 0));
    std::vector<glm::vec3> out;
    // GetPositions sizes the empty vector itself and returns the points as stored, without the
    // object's offset.
    EXPECT_EQ(line->GetPositions(out), 5);
    EXPECT_EQ(out, five);
}
