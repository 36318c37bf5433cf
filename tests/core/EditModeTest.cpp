// Edit mode: only classes marked to run while editing get callbacks, frames
// run no fixed steps, and authoring commands are found by name.
#include "CoreTestKit.h"

namespace coretest {

// Runs while editing; counts its callbacks and offers an authoring command.
class EditTool : public engine::Component {
    ENGINE_COMPONENT(EditTool, engine::Component)

public:
    static void Bind(engine::ClassBuilder<EditTool>& b) {
        b.RunInEditMode().Field("built", &EditTool::built).Command("Build Thing", &EditTool::BuildThing);
    }
    void Awake() override { Note(Name() + ".Awake"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    int built = 0;
    int updates = 0;
    int fixedUpdates = 0;

private:
    void BuildThing() { ++built; }
};

// Derives from a tool but does not say it runs while editing itself.
class DerivedTool : public EditTool {
    ENGINE_COMPONENT(DerivedTool, EditTool)
};

namespace {

using engine::GameObject;

class EditModeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<EditTool>();
        engine::ClassRegistry::Register<DerivedTool>();
    }
};

TEST_F(EditModeTest, OnlyClassesMarkedForEditingGetCallbacks) {
    world->SetEditMode(true);
    UseScenes({{"S", R"([
        {"id": "r", "name": "Rec", "components": [{"type": "Recorder"}]},
        {"id": "t", "name": "Tool", "components": [{"type": "EditTool"}]},
        {"id": "d", "name": "Derived", "components": [{"type": "DerivedTool"}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    Frames(3);
    auto* tool = Find("Tool")->GetComponent<EditTool>();
    EXPECT_EQ(Journal(), std::vector<std::string>{"Tool.Awake"});
    EXPECT_EQ(tool->updates, 3);
    EXPECT_EQ(tool->fixedUpdates, 0) << "no fixed steps while editing";
    EXPECT_EQ(Find("Derived")->GetComponent<DerivedTool>()->updates, 0);

    // Added or instantiated while editing: woken only when its class runs in edit mode.
    GameObject* late = Make("Late");
    late->AddComponent<Recorder>();
    late->AddComponent<EditTool>();
    world->Instantiate(*Find("Rec"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tool.Awake", "Late.Awake"}));

    // Switching off and destroying a component that never woke calls nothing.
    Find("Rec")->SetActive(false);
    world->Destroy(Find("Rec"));
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tool.Awake", "Late.Awake"}));
}

TEST_F(EditModeTest, CommandsAreFoundByNameThroughTheClassChain) {
    GameObject* g = Make("G");
    auto* tool = g->AddComponent<DerivedTool>();
    const engine::CommandInfo* cmd = tool->GetClass().FindCommand("Build Thing");
    ASSERT_NE(cmd, nullptr);
    cmd->run(*tool);
    cmd->run(*tool);
    EXPECT_EQ(tool->built, 2);
    EXPECT_EQ(tool->GetClass().FindCommand("Build thing"), nullptr) << "names are exact";
    ASSERT_EQ(tool->GetClass().Commands().size(), 1u);
    EXPECT_FALSE(DerivedTool::StaticClass().RunsInEditMode());
    EXPECT_TRUE(EditTool::StaticClass().RunsInEditMode());
}

}  // namespace
}  // namespace coretest
