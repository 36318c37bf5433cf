/*
 * Checks how MenuManager makes, registers, opens, closes and replaces screens, and how the header,
 * the canvas and the cameras follow the opened one. Open asks the registry for a type and hands
 * back the screen that is current afterwards, a ProbeMenu that counts its opens, closes, destroys
 * and clicks. Screens start, and destroyed ones go away, only when a frame runs, so many checks
 * come in pairs, before and after Frames(1). What leaves no state behind is read from counted log
 * lines.
 */
#include "support/MenuFixture.h"

#include "engine/render/Camera.h"
#include "game/menus/MenuCreator.h"
#include "game/player/GamePlayCameraHolder.h"

#include <map>

using namespace testing_support;
using MenuSystem::Menu;
using MenuSystem::MenuType;

TEST_F(MenuTest, AScreenIsMadeFromItsTemplateAndRegisteredAtOnce) {
    ProbeMenu* home = Open(MenuType::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Instantiated Home"), 1);
    EXPECT_EQ(home->transform()->Parent(), manager->canvas->transform());
    EXPECT_EQ(home->transform()->GetSiblingIndex(), 0) << "first, so the header draws over it";
    EXPECT_TRUE(home->IsMenuOpen());
    EXPECT_EQ(home->opens, 1);
    EXPECT_TRUE(manager->IsMenuOpen(MenuType::Home)) << "registered before it starts, so it can close in this frame";

    // Asked again before it started: the same screen, opened again, and no error when it starts.
    EXPECT_EQ(Open(MenuType::Home), home);
    // A repeated open runs the open again on the same object, so the count rises while the
    // "Instantiated" line stays at one.
    EXPECT_EQ(home->opens, 2);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Instantiated Home"), 1);
    // The screen starts in this frame and finds its type already taken by itself, which must not
    // be reported as a second registration.
    Frames(1);
    EXPECT_EQ(manager->InSceneMenus.at(MenuType::Home).Get(), home);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "already registered"), 0);

    // A copy made outside the registry fails to register, and its going away
    // leaves the live screen of its type registered.
    auto* second = world->Instantiate(*home, manager->canvas->transform());
    // The copy tries to register when it starts; `home` holds the type, so exactly one error line
    // follows.
    Frames(1);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "already registered"), 1);
    // A screen that goes away may take out only its own entry. Removing by type alone would drop
    // `home`, although the copy never held the place.
    engine::Object::Destroy(second->gameObject());
    Frames(1);
    ASSERT_TRUE(manager->InSceneMenus.count(MenuType::Home));
    EXPECT_EQ(manager->InSceneMenus.at(MenuType::Home).Get(), home);
    EXPECT_TRUE(manager->IsMenuOpen(MenuType::Home));

    EXPECT_EQ(Open(MenuType::Home), home) << "a registered screen is reused";
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Instantiated Home"), 1);
}

TEST_F(MenuTest, AScreenOpenedAndClosedInOneFrameEndsClosed) {
    ProbeMenu* home = Open(MenuType::Home);
    ASSERT_NE(home, nullptr);
    // The screen has not started yet, so its start in the coming frames must not open it or make
    // it active again.
    manager->CloseMenu(MenuType::Home);
    EXPECT_FALSE(manager->IsMenuOpen(MenuType::Home));
    EXPECT_EQ(home->closes, 1);
    Frames(2);
    EXPECT_FALSE(home->gameObject()->ActiveSelf());
    EXPECT_FALSE(manager->IsMenuOpen(MenuType::Home));
}

TEST_F(MenuTest, OpeningTheCurrentScreenAgainRunsTheWholeOpen) {
    ProbeMenu* home = Open(MenuType::Home);
    Frames(1);
    // The sibling order and the header are spoiled on purpose, so the checks below can pass only
    // if the second open sets both again.
    home->transform()->SetAsLastSibling();
    header->SetEnableCoinsBtn(false);
    EXPECT_EQ(Open(MenuType::Home), home);
    // The open moves the current screen to last even when both are the same one.
    EXPECT_EQ(manager->lastMenu.Get(), home);
    EXPECT_EQ(home->opens, 2);
    EXPECT_TRUE(header->coinsBtn->gameObject()->ActiveSelf()) << "the header is configured again";
    EXPECT_EQ(home->transform()->GetSiblingIndex(), 0);
}

TEST_F(MenuTest, ClosingKeepsTheCurrentAndLastScreensAndForcingDestroys) {
    std::vector<std::string> closed;
    // Records the types in the order their close events come, so the test can also see which acts
    // raise none.
    manager->OnMenuClose.AddListener([&](Menu* m) { closed.push_back(engine::EnumName(m->MenuType())); });
    ProbeMenu* home = Open(MenuType::Home);
    Frames(1);
    ProbeMenu* options = Open(MenuType::Options);
    Frames(1);
    manager->CloseMenu(MenuType::Options);
    EXPECT_EQ(options->closes, 1);
    EXPECT_FALSE(options->IsMenuOpen());
    EXPECT_FALSE(options->gameObject()->ActiveSelf());
    EXPECT_FALSE(manager->IsMenuOpen(MenuType::Options));
    EXPECT_EQ(manager->CurrentMenu().Get(), options) << "the current screen changes only on an open";
    EXPECT_EQ(manager->lastMenu.Get(), home);

    manager->CloseMenu(MenuType::Pause);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Menu Pause is not open!"), 1);

    // With the second argument true the screen is destroyed and not just hidden; this works on
    // Home although Options was opened after it.
    manager->CloseMenu(MenuType::Home, true);
    EXPECT_EQ(home->destroys, 1);
    // Opening Options over Home raised no close event, and neither did closing Pause, which was
    // not open. The forced close raises one like the plain close does.
    EXPECT_EQ(closed, (std::vector<std::string>{"Options", "Home"}));
    // Destruction takes effect with the frame, so the missing entry is looked for only after it.
    Frames(1);
    EXPECT_EQ(manager->InSceneMenus.count(MenuType::Home), 0u);
    EXPECT_NE(Open(MenuType::Home), nullptr);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Instantiated Home"), 2) << "a destroyed screen is made again";
}

TEST_F(MenuTest, AForcedOpenReplacesTheScreenAndTheFreshCopyTakesItsType) {
    ProbeMenu* old = Open(MenuType::Home);
    Frames(1);
    // The comma runs the forced open first and then reads the current screen, so `fresh` is the
    // one made by this call.
    ProbeMenu* fresh = (manager->OpenMenu(MenuType::Home, true), Current());
    ASSERT_NE(fresh, old);
    EXPECT_EQ(old->destroys, 1);
    EXPECT_EQ(old->closes, 0) << "thrown away, not closed";
    EXPECT_EQ(fresh->opens, 1);
    // The old screen is marked to go but still exists until a frame runs, so lastMenu can be
    // compared with it here.
    EXPECT_EQ(manager->lastMenu.Get(), old);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Instantiated Home"), 2);
    Frames(1);
    // A Ref to a destroyed object tests false, so code that uses lastMenu after a forced open has
    // to test it first.
    EXPECT_FALSE(manager->lastMenu) << "the old screen is gone";
    // The old screen goes away after the new one has taken its type, and must not take the new
    // entry with it.
    EXPECT_EQ(manager->InSceneMenus.at(MenuType::Home).Get(), fresh);
    EXPECT_TRUE(manager->IsMenuOpen(MenuType::Home));
    // An empty text matches every line, so this asks for no error of any kind.
    EXPECT_EQ(CountLines(engine::LogLevel::Error, ""), 0);
}

TEST_F(MenuTest, AScreenClosedByForceIsNotReopenedBeforeItGoes) {
    ProbeMenu* old = Open(MenuType::Options);
    Frames(1);
    manager->CloseMenu(MenuType::Options, true);
    EXPECT_FALSE(manager->IsMenuOpen(MenuType::Options)) << "on its way out";
    // The old object still exists at this point, so the open has to notice that it is going and
    // make another. Reusing it would leave the registry without a current screen one frame later.
    ProbeMenu* fresh = Open(MenuType::Options);  // the same frame
    ASSERT_NE(fresh, old);
    EXPECT_EQ(old->opens, 1);
    Frames(1);
    ASSERT_TRUE(manager->CurrentMenu());
    EXPECT_EQ(manager->CurrentMenu().Get(), fresh);
    EXPECT_EQ(manager->InSceneMenus.at(MenuType::Options).Get(), fresh);
    EXPECT_TRUE(manager->IsMenuOpen(MenuType::Options));
}

TEST_F(MenuTest, TheHeaderFollowsTheOpenedScreenAndItsClickEvents) {
    auto* icon = header->leftBtnIconImage->GetRectTransform();
    ProbeMenu* options = Open(MenuType::Options);
    Frames(1);
    EXPECT_TRUE(header->leftBtn->gameObject()->ActiveSelf());
    EXPECT_FALSE(header->coinsBtn->gameObject()->ActiveSelf());
    EXPECT_EQ(header->leftBtnText->GetText(), "Back");
    EXPECT_TRUE(header->leftBtnText->gameObject()->ActiveSelf());
    EXPECT_EQ(header->leftBtnIconImage->GetSprite()->Name(), "BackIcon");
    EXPECT_EQ(icon->AnchoredPosition(), glm::vec2(30, 0));
    EXPECT_EQ(icon->SizeDelta(), glm::vec2(46, 44));
    EXPECT_EQ(header->OnLeftBtnClick(), options->onLeftBtnClick) << "the button holds the screen's own event";
    TapOn(header->leftBtn.Get());
    EXPECT_EQ(options->leftClicks, 1);

    // No label, no icon, no listeners: the label hides, the icon stays, the button is inert.
    Open(MenuType::PlayerCustomization);
    EXPECT_FALSE(header->leftBtnText->gameObject()->ActiveSelf());
    EXPECT_EQ(header->leftBtnIconImage->GetSprite()->Name(), "BackIcon");
    EXPECT_EQ(icon->AnchoredPosition(), glm::vec2(30, 0));
    EXPECT_EQ(icon->SizeDelta(), glm::vec2(46, 44));
    // The listener of Options must be gone from the button as well, so its count stays at 1 after
    // this tap.
    TapOn(header->leftBtn.Get());
    EXPECT_EQ(options->leftClicks, 1);

    ProbeMenu* home = Open(MenuType::Home);
    EXPECT_FALSE(header->leftBtn->gameObject()->ActiveSelf());
    EXPECT_TRUE(header->CoinBtnInteractable());
    TapOn(header->coinsBtn.Get());
    EXPECT_EQ(home->coinClicks, 1);
    // Turning the header off hides the coins button and also stops it from being interactable, two
    // states that are checked apart.
    manager->SetEnableHeader(false);
    EXPECT_FALSE(header->coinsBtn->gameObject()->ActiveSelf());
    EXPECT_FALSE(header->CoinBtnInteractable());
}

TEST_F(MenuTest, ThreeDScreensSwitchTheCanvasAndTheCamerasAndFlatOnesSwitchBack) {
    engine::GameObject* gameplay = world->CreateGameObject("GameplayCamera");
    auto* cam = gameplay->AddComponent<engine::Camera>();
    // A value set by hand lets the test see at the end that switching the cameras off and on
    // leaves the field of view alone.
    cam->fieldOfView = 40;
    auto* holder = world->CreateGameObject("Holder")->AddComponent<GamePlayCameraHolder>();
    holder->gamePlayCamera = cam;

    Open(MenuType::PlayerCustomization);
    // A 3D screen needs the canvas drawn through UICamera, so that camera comes on and the
    // gameplay camera's object goes off; a flat screen turns both back.
    EXPECT_EQ(manager->canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(manager->canvas->WorldCamera(), manager->UICamera.Get());
    EXPECT_TRUE(manager->UICamera->gameObject()->ActiveSelf());
    EXPECT_FALSE(gameplay->ActiveSelf());

    Open(MenuType::Home);
    EXPECT_EQ(manager->canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(manager->UICamera->gameObject()->ActiveSelf());
    EXPECT_TRUE(gameplay->ActiveSelf());
    EXPECT_EQ(cam->fieldOfView, 40);

    engine::Object::Destroy(holder->gameObject());
    Frames(1);
    Open(MenuType::PlayerCustomization);  // a scene without a holder skips the switch
    EXPECT_TRUE(manager->UICamera->gameObject()->ActiveSelf());
    // The count turns into false only at zero, so one error line of any text fails this.
    EXPECT_FALSE(CountLines(engine::LogLevel::Error, ""));
}

TEST_F(MenuTest, TheParameterOfAnOpenReachesTheScreenBeforeItsHookAndIsClearedByTheNext) {
    std::map<std::string, std::string> results{{"miniGameIndex", "2"}};
    std::vector<std::string> seen;
    manager->OnMenuOpen.AddListener([&](Menu* m) {
        // The pointer form of any_cast gives null for an empty or different value instead of
        // throwing, so an open without a parameter is recorded as "none".
        auto* map = std::any_cast<std::map<std::string, std::string>>(&m->pram);
        seen.push_back(map ? map->at("miniGameIndex") : "none");
    });
    manager->OpenMenu(MenuType::Home, false, results);
    Frames(1);
    // The same screen is used again, so a parameter that was not cleared would be seen a second
    // time as "2".
    manager->OpenMenu(MenuType::Home);
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "none"}));
}

TEST_F(MenuTest, AMissingTemplateFallsBackToTheFirstAndAnEmptyListCreatesNothing) {
    // No template has this type, so the first in the list is used, which here is Home's.
    ProbeMenu* made = Open(MenuType::MiniGamesMenu);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "Menu Type MiniGamesMenu not found."), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MenuType(), MenuType::Home);
    Frames(1);
    EXPECT_TRUE(manager->IsMenuOpen(MenuType::Home)) << "it registers under its own type";

    // No templates at all, or only a lost one: a failed open changes nothing,
    // and a forced one keeps the registered screen.
    std::vector<engine::Ref<Menu>> lists[] = {{}, {engine::Ref<Menu>()}};
    for (auto& list : lists) {
        manager->menus = list;
        // Counted just before the two failing opens, so an object that either of them leaves
        // behind shows up.
        std::size_t objects = world->ObjectCount();
        manager->OpenMenu(MenuType::Options);
        // A forced open may give up the old screen only once it has a new one; without a template
        // the registered Home has to outlive this call.
        manager->OpenMenu(MenuType::Home, true);
        EXPECT_EQ(world->ObjectCount(), objects) << list.size() << " templates";
        EXPECT_EQ(manager->CurrentMenu().Get(), made);
        // Only one screen has been opened so far, so a failed open that still moved current to
        // last would show here.
        EXPECT_EQ(manager->lastMenu.Get(), nullptr);
        EXPECT_EQ(made->destroys, 0);
    }
    // Both lists lack Options, so the line is written once in each round.
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "Menu Type Options not found."), 2);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "template for Menu Type Home is missing"), 1);
}

TEST_F(MenuTest, TheMenuCreatorAppliesItsListWhenTheSceneStarts) {
    auto* creator = world->CreateGameObject("Creator")->AddComponent<MenuCreator>();
    // The entries are applied in order: Options is asked to close while it is not open, which
    // gives the debug line, and then Home opens.
    creator->menusOpen = {{MenuType::Options, false}, {MenuType::Home, true}};
    Frames(1);
    EXPECT_EQ(CountLines(engine::LogLevel::Debug, "Menu Options is not open!"), 1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->MenuType(), MenuType::Home);
    auto* idle = world->CreateGameObject("Idle")->AddComponent<MenuCreator>();
    // Has to be set before the frame in which the component starts; after that the list waits for
    // Listener_Execute.
    idle->runOnStart = false;
    idle->menusOpen = {{MenuType::Options, true}};
    Frames(1);
    EXPECT_EQ(Current()->MenuType(), MenuType::Home);
    idle->Listener_Execute();
    EXPECT_EQ(Current()->MenuType(), MenuType::Options);
}
