/*
 * Taps the how-to-play pager past its last page, closes it and shows it again, to pin down which
 * state outlives a closing: the page does, while the record of seen pages starts afresh.
 */
#include <gtest/gtest.h>

#include "ui/popups/popup_how_to_play.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/x_button.h"

namespace popups_test {

using Morvik::Spider::Popup::PopupHowToPlay;
using Morvik::Spider::Popup::PopupType;

TEST_F(PopupGameTest, HowToPlayPagesThroughAndKeepsItsPage) {
    Popups().ShowPopup(PopupType::Popup_HowToPlay, {});
    Settle();
    auto* guide = Top<PopupHowToPlay>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Page(), 0);
    EXPECT_EQ(guide->GuideText().substr(0, 10), "Build runs");
    EXPECT_FALSE(guide->PreviousButton()->Interactable());
    // From page 0, kPageCount - 1 taps reach the last page, so the final three find nothing
    // further and must leave the page alone.
    for (int i = 0; i < PopupHowToPlay::kPageCount + 2; ++i)
        Tap(guide->NextButton());
    EXPECT_EQ(guide->Page(), PopupHowToPlay::kPageCount - 1) << "the last page is the end";
    EXPECT_EQ(guide->SeenPages().size(), static_cast<std::size_t>(PopupHowToPlay::kPageCount));
    Tap(guide->CloseButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);

    Popups().ShowPopup(PopupType::Popup_HowToPlay, {});
    Settle();
    // The pointer from the first opening still serves, because closing keeps the popup object.
    EXPECT_EQ(guide->Page(), PopupHowToPlay::kPageCount - 1) << "the pager keeps its page";
    EXPECT_EQ(guide->SeenPages(), std::vector<int>{PopupHowToPlay::kPageCount - 1});
}

}  // namespace popups_test
