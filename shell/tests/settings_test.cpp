// The six setting characters of the root page's header round-trip every value a user can set,
// and a damaged header loads as defaults that are not taken for a change.
#include <gtest/gtest.h>

#include "shell/overlaid/settings.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

TEST(Settings, EveryValueRoundTrips) {
    for (const bool analog : {true, false})
        for (const bool labels : {true, false})
            for (int scheme = 1; scheme <= 5; ++scheme)
                for (const char speed : {'S', 'N', 'F'})
                    for (int blank = 0; blank <= 999; blank += (blank < 130 ? 1 : 7)) {
                        ResetShellState();
                        S.AnalogClock = analog;
                        S.LabelsOn = labels;
                        S.ColourScheme = scheme;
                        S.MouseSpeed = speed;
                        S.BlankAfter = blank;
                        const std::string text = EncodeSettings();
                        ASSERT_EQ(text.size(), 6u);
                        ResetShellState();
                        DecodeSettings(text);
                        ASSERT_EQ(S.AnalogClock, analog);
                        ASSERT_EQ(S.LabelsOn, labels);
                        ASSERT_EQ(S.ColourScheme, scheme);
                        ASSERT_EQ(S.MouseSpeed, speed);
                        ASSERT_EQ(S.BlankAfter, blank) << text;
                        ASSERT_EQ(S.SavedSettings, text);
                    }
}

TEST(Settings, ReadableLayout) {
    ResetShellState();
    DecodeSettings("DF312S");
    EXPECT_FALSE(S.AnalogClock);
    EXPECT_FALSE(S.LabelsOn);
    EXPECT_EQ(S.ColourScheme, 3);
    EXPECT_EQ(S.BlankAfter, 12);
    EXPECT_EQ(S.BlankAfterText, "12");
    EXPECT_EQ(S.MouseSpeed, 'S');
    EXPECT_EQ(S.SavedClockStyle, 'D');
    EXPECT_EQ(S.SavedLabels, 'F');
    S.BlankAfter = 120;
    EXPECT_EQ(EncodeSettings(), "DF3AKS");
    S.BlankAfter = 5;
    EXPECT_EQ(EncodeSettings(), "DF305S");
}

TEST(Settings, DamagedHeadersLoadAsDefaults) {
    for (const std::string damaged : {"", "X", "??????", "AT9ZZQ", "230"}) {
        ResetShellState();
        DecodeSettings(damaged);
        EXPECT_TRUE(S.AnalogClock) << damaged;
        EXPECT_TRUE(S.LabelsOn);
        EXPECT_EQ(S.ColourScheme, 1);
        EXPECT_EQ(S.BlankAfter, 0);
        EXPECT_EQ(S.BlankAfterText, "00");
        EXPECT_EQ(S.MouseSpeed, 'N');
        // What was loaded is what would be saved: nothing counts as changed.
        EXPECT_EQ(EncodeSettings(), S.SavedSettings);
    }
}

}  // namespace
}  // namespace shell
