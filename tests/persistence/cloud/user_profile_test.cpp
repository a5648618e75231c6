// Reading the cloud record: leniently in the game, strictly on the server.
#include <gtest/gtest.h>

#include "persistence/cloud/user_profile.h"

namespace {

using Morvik::Spider::Data::UserProfile;

TEST(UserProfileTest, WritesTheKeysInOrderAndReadsMissingFieldsAsANewRecord) {
    EXPECT_EQ((UserProfile{3, 4, 5}.ToJson()), R"({"trophy":3,"lv":4,"exp":5})");
    EXPECT_EQ(UserProfile::ParseLenient(R"({"exp":9})"), (UserProfile{0, 1, 9}));
    EXPECT_EQ(UserProfile::ParseLenient(R"({"lv":2.0,"trophy":1,"note":"x"})"),
              (UserProfile{1, 2, 0}));
    for (const char* bad : {"", "[1,2]", R"({"lv":"2"})", R"({"exp":1.5})", "{\"lv\":1"})
        EXPECT_FALSE(UserProfile::ParseLenient(bad)) << bad;
}

}  // namespace
