/*
 * Moves a hand-held clock past a saver's deadline, so the wait takes no real time. The fixture
 * hands now_ to the saver as its time source and logs the clock at every forced save, which shows
 * both how often and when a save ran. DelaySave arms the deadline, Update checks it, and pause or
 * quit brings a pending save forward.
 */
#include "persistence/delay_saver.h"

#include <gtest/gtest.h>

#include <vector>

using ZUserData::DelaySaver;

namespace {

class DelaySaverTest : public ::testing::Test {
  protected:
    DelaySaverTest() : saver_([this] { return now_; }) {
        saver_.ForceSave = [this] { saves_.push_back(now_); };
    }
    // Declared before saver_, so it already holds 100 while the saver is being constructed.
    double now_ = 100.0;
    std::vector<double> saves_;
    DelaySaver saver_;
};

TEST_F(DelaySaverTest, RepeatedRequestsSaveOnceTwentyMinutesAfterTheFirst) {
    saver_.DelaySave();
    now_ += 300;
    saver_.DelaySave();
    now_ += 300;
    saver_.DelaySave();
    // Requests came at 100, 400 and 700, and the deadline still counts from 100. It is inclusive:
    // 0.01 earlier nothing runs.
    now_ = 100 + DelaySaver::DelayInSeconds - 0.01;
    saver_.Update();
    EXPECT_TRUE(saves_.empty());
    now_ = 100 + DelaySaver::DelayInSeconds;
    saver_.Update();
    saver_.Update();
    EXPECT_EQ(saves_, std::vector<double>{100 + DelaySaver::DelayInSeconds});
    EXPECT_FALSE(saver_.IsPending());
}

TEST_F(DelaySaverTest, PauseWithASavePendingSavesAtOnce) {
    saver_.DelaySave();
    saver_.OnApplicationPause(false);
    EXPECT_TRUE(saves_.empty());
    saver_.OnApplicationPause(true);
    EXPECT_EQ(saves_.size(), 1u);
    EXPECT_FALSE(saver_.IsPending());
    now_ += 5000;
    saver_.Update();
    EXPECT_EQ(saves_.size(), 1u);
}

TEST_F(DelaySaverTest, PauseOrQuitWithNothingPendingWritesNothing) {
    saver_.OnApplicationPause(true);
    saver_.OnApplicationQuit();
    EXPECT_TRUE(saves_.empty());
}

TEST_F(DelaySaverTest, QuitWithASavePendingSavesAtOnce) {
    saver_.DelaySave();
    saver_.OnApplicationQuit();
    EXPECT_EQ(saves_.size(), 1u);
}

TEST_F(DelaySaverTest, CancelledSaveNeverRuns) {
    saver_.DelaySave();
    saver_.CancelCurrentDelaySaveIfAny();
    now_ += 2 * DelaySaver::DelayInSeconds;
    saver_.Update();
    saver_.OnApplicationQuit();
    EXPECT_TRUE(saves_.empty());
}

TEST_F(DelaySaverTest, SaveThatArmsAnotherDelayKeepsIt) {
    // The hook arms a new delay from inside the save. Clearing the pending state after the hook
    // returns would lose that request.
    saver_.ForceSave = [this] {
        saves_.push_back(now_);
        saver_.DelaySave();
    };
    saver_.DelaySave();
    now_ += DelaySaver::DelayInSeconds;
    saver_.Update();
    EXPECT_TRUE(saver_.IsPending());
}

}  // namespace
