/*
 * Checks how a shared instance is made on demand, once for a scene component and once for a plain
 * struct, and how the quit state in AppLifetime holds creation back. That state outlives a test,
 * so the fixture clears it on teardown, and a test that starts a quit must reset it before it can
 * expect a new instance.
 */
#include <gtest/gtest.h>

#include "app/app_lifetime.h"
#include "app/h_event_system.h"
#include "app/scene_singleton.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace app_test {

using Morvik::Spider::HEventSystem;
using Morvik::Spider::Utils::AppLifetime;

struct Counter {
    int value = 0;
};

class SingletonTest : public ::testing::Test {
  protected:
    void TearDown() override { AppLifetime::Reset(); }
    // Declared before the engine because the engine is built from it: members are constructed in
    // this order and destroyed in reverse, so the platform outlives the engine.
    engine::backend::HeadlessPlatform platform;
    engine::Engine engine{platform};
};

TEST_F(SingletonTest, AMissingSceneSingletonIsMadeOnceUnderItsTypeName) {
    HEventSystem* first = HEventSystem::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().Name(), "[Singleton] Morvik::Spider::HEventSystem");
    EXPECT_EQ(first->Object().Parent(), nullptr) << "a root object, kept across scene loads";
    EXPECT_EQ(HEventSystem::Instance(), first);
}

TEST_F(SingletonTest, AnObjectAlreadyInTheSceneIsFoundNotDuplicated) {
    auto& authored = engine.GetScene().CreateObject("Events").AddComponent<HEventSystem>();
    EXPECT_EQ(HEventSystem::Instance(), &authored);
}

TEST_F(SingletonTest, NothingIsCreatedWhileTheApplicationQuits) {
    AppLifetime::BeginQuit();
    EXPECT_EQ(HEventSystem::Instance(), nullptr);
    EXPECT_EQ(engine.GetScene().FindObject("[Singleton] Morvik::Spider::HEventSystem"), nullptr);
    AppLifetime::Reset();
    HEventSystem* made = HEventSystem::Instance();
    ASSERT_NE(made, nullptr);
    AppLifetime::BeginQuit();
    EXPECT_EQ(HEventSystem::Instance(), made) << "what exists is still handed out";
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedByANewOne) {
    HEventSystem* first = HEventSystem::Instance();
    engine.GetScene().Destroy(first->Object());
    HEventSystem* second = HEventSystem::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

// Runs without the fixture, so there is no engine, scene or TearDown here. The Reset in the middle
// both permits creation and leaves the quit state cleared for later tests.
TEST(ApiSingletonTest, MadeOnFirstUseAndNeverWhileQuitting) {
    using Morvik::Spider::Utils::ApiSingleton;
    AppLifetime::BeginQuit();
    EXPECT_EQ(ApiSingleton<Counter>::Instance(), nullptr);
    AppLifetime::Reset();
    Counter* counter = ApiSingleton<Counter>::Instance();
    ASSERT_NE(counter, nullptr);
    counter->value = 3;
    EXPECT_EQ(ApiSingleton<Counter>::Instance()->value, 3);
}

}  // namespace app_test
