// Evening reminders: scheduled when the game goes to the background, withdrawn on return, on a
// clock the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "services/reminders/desktop_notification_service.h"
#include "services/reminders/local_notification.h"
#include "services/reminders/local_push_manager.h"
#include "services/reminders/local_push_manager_object.h"
#include "test_support/temp_folder.h"

namespace {

using namespace Morvik::Spider::Services;

// Midnight UTC of 2026-03-02 (a Monday); the tests run with TZ=UTC.
constexpr std::time_t kDay = 1772409600;
constexpr std::time_t kHour = 3600;
constexpr std::time_t kOneDay = 24 * kHour;

// Reports success for each reminder and keeps it as one string, such as "Spider: a".
class RecordingNotifier final : public IDesktopNotifier {
  public:
    bool Show(const std::string& title, const std::string& text) override {
        shown.push_back(title + ": " + text);
        return true;
    }
    std::vector<std::string> shown;
};

// Takes a manager through creation, enabling, the first frame and its delayed initialisation, so
// that each test begins with a manager ready for pause and return.
class LocalPushManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        LocalNotification::Reset();
        service_ = std::make_shared<DesktopNotificationService>(notifier_, false);
        LocalNotification::SetService(service_);
        // The clock reads now_ each time it is called, so a test moves time simply by assigning
        // that member.
        manager_ = std::make_unique<LocalPushManager>([this] { return now_; }, 7);
        manager_->notiStrings = {"a", "b", "c"};
        manager_->notificationTitle = "Spider";
        ASSERT_TRUE(manager_->OnCreated());
        manager_->OnEnabled();
        manager_->OnFirstFrame(0);
        // One second after the first frame the manager initialises itself, which empties the
        // schedule. This has to be over before a test pauses, or a later update could withdraw the
        // reminders being checked.
        manager_->Update(1.0);
    }
    void TearDown() override {
        manager_.reset();
        LocalNotification::Reset();
    }

    // The scheduled reminders' days after kDay's midnight, sorted.
    std::vector<int> ScheduledDays() {
        std::vector<int> days;
        for (const auto& n : service_->Scheduled()) {
            // The remainder is the time of day and the quotient the day number. A reminder
            // tomorrow at 19:30 is kDay + 86400 + 70200, which leaves 70200 seconds and gives day
            // 1. This works because a day in UTC has no clock change.
            EXPECT_EQ((n.fireTime - kDay) % kOneDay, 19 * kHour + 30 * 60) << "at 19:30";
            days.push_back(static_cast<int>((n.fireTime - kDay) / kOneDay));
        }
        std::sort(days.begin(), days.end());
        return days;
    }

    std::time_t now_ = kDay;
    std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
    std::shared_ptr<DesktopNotificationService> service_;
    std::unique_ptr<LocalPushManager> manager_;
};

// Ten evenings in a row, then every second evening from day 12 to day 30: ten more, twenty in all.
const std::vector<int> kExpectedDays = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                        12, 14, 16, 18, 20, 22, 24, 26, 28, 30};

TEST_F(LocalPushManagerTest, PauseSchedulesTwentyEveningsFromTomorrowAt18And20) {
    // One hour lies before 19:30 and the other after it. Both must start with tomorrow, so today's
    // evening is left out even when it is still ahead.
    for (int hour : {18, 20}) {
        SCOPED_TRACE(hour);
        now_ = kDay + hour * kHour;
        manager_->OnApplicationPause(true);
        EXPECT_EQ(ScheduledDays(), kExpectedDays);
        // A repeated id would collapse in the set and leave fewer than 20 entries.
        std::set<int> ids;
        for (const auto& n : service_->Scheduled()) {
            ids.insert(n.id);
            EXPECT_EQ(n.title, "Spider");
            EXPECT_TRUE(n.text == "a" || n.text == "b" || n.text == "c");
            EXPECT_EQ(n.data, "");
            EXPECT_FALSE(n.repeatsDaily);
            EXPECT_EQ(n.smallIcon, "icon_small");
        }
        EXPECT_EQ(ids.size(), 20u) << "every reminder has its own id";
        // Returning empties the schedule and lets the next pass of the loop schedule again; a
        // second pause without a return adds nothing.
        manager_->OnApplicationPause(false);
    }
}

TEST_F(LocalPushManagerTest, SecondPauseWithoutReturnSchedulesNothingMore) {
    now_ = kDay + 18 * kHour;
    manager_->OnApplicationPause(true);
    // Had the second pause scheduled afresh, the first evening would now be day 4 instead of day
    // 1.
    now_ += 3 * kOneDay;
    engine::LogCapture log;
    manager_->OnApplicationPause(true);
    EXPECT_FALSE(log.Contains("Create notification"));
    EXPECT_EQ(ScheduledDays(), kExpectedDays) << "still the first pause's evenings";
}

TEST_F(LocalPushManagerTest, ReturnWithdrawsEverythingAndTheNextPauseStartsFromTheNewDay) {
    now_ = kDay + 20 * kHour;
    manager_->OnApplicationPause(true);
    ASSERT_EQ(service_->Scheduled().size(), 20u);
    manager_->OnApplicationPause(false);
    EXPECT_TRUE(service_->Scheduled().empty());
    EXPECT_FALSE(LocalPushManager::NotifiInThisSession);

    // Pausing on day 5 moves the whole pattern by five: the first reminder falls on day 6 and the
    // last on day 35.
    now_ = kDay + 5 * kOneDay + 9 * kHour;
    manager_->OnApplicationPause(true);
    std::vector<int> shifted;
    for (int day : kExpectedDays)
        shifted.push_back(day + 5);
    EXPECT_EQ(ScheduledDays(), shifted);
}

TEST_F(LocalPushManagerTest, InitRunsOnceASecondAfterTheFirstFrameAndClearsTheSchedule) {
    LocalPushManager late([this] { return now_; });
    // The flag is static and outlives a manager, so it is set by hand here to show that the first
    // frame clears it.
    LocalPushManager::NotifiInThisSession = true;
    late.OnFirstFrame(10);
    EXPECT_FALSE(LocalPushManager::NotifiInThisSession);
    // Added after the first frame but before the delay is over, so its disappearance can only be
    // the work of Init.
    LocalNotification::CreateNotification(1, "t", "x", now_ + kHour, "", false);
    // The first frame was at 10, so 10.9 is a tenth of a second too early and 11.0 is exactly due.
    late.Update(10.9);
    EXPECT_FALSE(late.Inited);
    late.Update(11.0);
    EXPECT_TRUE(late.Inited);
    EXPECT_TRUE(service_->Scheduled().empty()) << "Init withdraws what an earlier run left";
    EXPECT_EQ(LocalNotification::currentChannel, late.notificationChannel);
}

TEST_F(LocalPushManagerTest, DesktopShowsOnlyWhatIsDueAndAMissingNotifierFailsNothing) {
    now_ = kDay + 18 * kHour;
    manager_->OnApplicationPause(true);
    EXPECT_EQ(service_->ShowDue(kDay + kOneDay + 19 * kHour), 0) << "before 19:30 tomorrow";
    // By 20:00 on day 2 the reminders of days 1 and 2 are both due. Showing them removes them from
    // the schedule, which leaves 20 - 2 = 18. ShowDue goes by the time passed in, not by now_.
    EXPECT_EQ(service_->ShowDue(kDay + 2 * kOneDay + 20 * kHour), 2);
    EXPECT_EQ(notifier_->shown.size(), 2u);
    EXPECT_EQ(service_->Scheduled().size(), 18u);

    // With no notifier a due reminder is not counted as shown, yet it is still removed, so overdue
    // ones do not pile up.
    DesktopNotificationService silent(nullptr, false);
    silent.Schedule({1, "c", "t", "x", "", kDay, false, "", ""});
    EXPECT_EQ(silent.ShowDue(kDay + 1), 0);
    EXPECT_TRUE(silent.Scheduled().empty());

    // This machine may or may not have libnotify and a daemon; either way Show answers.
    LibnotifyNotifier real;
    // Show is tried only where it must fail, so running the test never puts a notification on
    // someone's screen.
    if (!real.Available()) {
        EXPECT_FALSE(real.Show("t", "x"));
    }
}

TEST_F(LocalPushManagerTest, UnusableReminderTextsKeepTheBuiltInOnes) {
    test_support::TempFolder content;
    std::filesystem::create_directories(content.Path() + "/config");
    // An empty list is valid JSON but offers no text to choose from, so it is refused with a
    // warning that names the file.
    std::ofstream(content.Path() + "/config/reminders.json") << R"({"notiStrings": []})";
    // The content root is shared by the process. It is put back before the last part of the test,
    // which loads the shipped texts from it.
    std::string previous = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(content.Path());
    LocalPushManager other;
    auto before = other.notiStrings;
    engine::LogCapture log;
    other.LoadAuthoredTexts();
    engine::Resources::SetContentRoot(previous);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "config/reminders.json"));
    EXPECT_EQ(other.notiStrings, before);

    LocalPushManager shipped;
    shipped.LoadAuthoredTexts();
    EXPECT_GE(shipped.notiStrings.size(), 2u) << "the shipped texts load";
}

TEST(LocalPushManagerObjectTest, SceneObjectSchedulesOnPauseWithdrawsOnReturnAndStaysSingle) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    LocalNotification::Reset();
    auto service = std::make_shared<DesktopNotificationService>(nullptr, false);
    LocalNotification::SetService(service);
    {
        // The scene lives in its own block, so its managers are destroyed while the notification
        // service is still set; the reset comes after that.
        engine::Scene scene;
        auto& object = scene.CreateObject("LocalPushManager");
        auto& component =
            object.AddComponent<LocalPushManagerObject>([] { return kDay + 18 * kHour; });
        auto& second = scene.CreateObject("LocalPushManager (copy)");
        auto& copy = second.AddComponent<LocalPushManagerObject>();
        EXPECT_TRUE(copy.IsDestroyed()) << "a second manager removes itself";
        // The copy that removed itself must not have taken the first manager's place as the shared
        // instance.
        EXPECT_EQ(LocalPushManager::Instance(), &component.Manager());
        scene.RunFrameCallbacks();

        scene.NotifyPause(true);
        EXPECT_EQ(service->Scheduled().size(), 20u);
        scene.NotifyPause(false);
        EXPECT_TRUE(service->Scheduled().empty());
    }
    LocalNotification::Reset();
}

}  // namespace
