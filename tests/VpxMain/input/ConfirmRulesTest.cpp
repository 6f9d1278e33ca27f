// Where the confirmation dialog puts its buttons for each combination of captions.
#include "VpxMain/input/portable/ConfirmRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfirmRules, ButtonsWithACaptionArePlacedAroundTheMiddle) {
    constexpr int W = 301; // odd: W / 2 truncates
    constexpr int H = W / 2;
    constexpr int none = -1;
    struct Case {
        std::array<bool, 3> captions;
        std::array<int, 3> lefts; // none: not placed
    } cases[] = {
        {{false, false, false}, {none, none, none}},    {{false, true, false}, {none, H - 55, none}},
        {{true, true, false}, {H - 134, H + 28, none}}, {{true, false, true}, {H - 134, none, H + 28}},
        {{false, true, true}, {none, H - 134, H + 28}}, {{true, true, true}, {H - 179, H - 52, H + 76}},
    };
    for (const Case& c : cases) {
        auto places = ArrangeConfirmButtons(c.captions, W);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message()
                         << c.captions[0] << c.captions[1] << c.captions[2] << " button " << i);
            ASSERT_EQ(places[i].has_value(), c.lefts[i] != none);
            if (places[i]) EXPECT_EQ(*places[i], (ConfirmButtonPlace{c.lefts[i], 90, 110, 32}));
        }
    }
}

} // namespace
