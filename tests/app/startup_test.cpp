#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/h_event_system.h"

namespace app_test {

using Morvik::Spider::BootGame;

TEST_F(AppFixture, ColdStartDealsANewBoard) {
    Start();
    ASSERT_TRUE(StartUpDone());
    const BootGame* boot = BootGame::Instance();
    EXPECT_FALSE(boot->Resumed());
    EXPECT_TRUE(Morvik::Spider::MVC::GameModel::Instance().isHaveMap());
    EXPECT_TRUE(Playable(5));
}

}  // namespace app_test
