#pragma once
// The analytics events and the parameter names the game sends. Names are exact, including the
// spelling "gamplay_win" and the mixed case of "ui_action_Play", "ui_action_Title",
// "ui_action_Orientation" and "Rating": the dashboards that read them match them as written.
namespace Morvik::Spider::Services::TrackingEvents {

// Events.
inline constexpr const char* kGameplayStart = "gameplay_start";
inline constexpr const char* kGameplayWin = "gamplay_win";
inline constexpr const char* kGameplayGiveUp = "gameplay_give_up";
inline constexpr const char* kLoyalUser = "loyal_user";
inline constexpr const char* kRating = "Rating";
inline constexpr const char* kUiActionGameplay = "ui_action_gameplay";
inline constexpr const char* kUiActionPlay = "ui_action_Play";
inline constexpr const char* kUiActionWin = "ui_action_win";
inline constexpr const char* kUiActionDaily = "ui_action_daily";
inline constexpr const char* kUiActionTheme = "ui_action_theme";
inline constexpr const char* kUiActionTitle = "ui_action_Title";
inline constexpr const char* kUiActionOption = "ui_action_option";
inline constexpr const char* kUiActionOrientation = "ui_action_Orientation";

// Parameters of the game events ("gameplay_start", "gamplay_win", "gameplay_give_up").
inline constexpr const char* kTime = "time";
inline constexpr const char* kTheme = "theme";
inline constexpr const char* kSuit = "suit";
inline constexpr const char* kMode = "mode";
inline constexpr const char* kUnrestrictedDeal = "unrestricted_deal";
inline constexpr const char* kWinrate = "winrate";
inline constexpr const char* kDataTime = "data_time";
inline constexpr const char* kDataScore = "data_score";
inline constexpr const char* kDataMove = "data_move";
inline constexpr const char* kUndoUse = "undo_use";
inline constexpr const char* kHintUse = "hint_use";

// Parameters of the interface events.
inline constexpr const char* kAction = "action";
inline constexpr const char* kActionGameplay = "action_gameplay";
inline constexpr const char* kActionMode = "action_mode";
inline constexpr const char* kActionWin = "action_win";
inline constexpr const char* kActionDaily = "action_daily";
inline constexpr const char* kThemePick = "theme_pick";
inline constexpr const char* kActionTitlePick = "action_title_pick";
inline constexpr const char* kActionOption = "action_option";
inline constexpr const char* kActionSuit = "action_suit";
inline constexpr const char* kActionSound = "action_sound";
inline constexpr const char* kActionLeft = "action_left";
inline constexpr const char* kActionRestrict = "action_restrict";
inline constexpr const char* kActionPortrait = "action_portrait";

// The run parameters that SendEventWithInfo appends.
inline constexpr const char* kSessionTime = "session_time";
inline constexpr const char* kSessionStartTime = "session_start_time";

}  // namespace Morvik::Spider::Services::TrackingEvents
