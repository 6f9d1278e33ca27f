// The keyboard's row tables, the rows a page shows, page variants and the hit test.
#include "VpxMain/input/portable/KeyboardLayouts.h"
#include "VpxMain/input/portable/KeyboardPages.h"

#include <gtest/gtest.h>

namespace {

struct SetInfo {
    KeyRowSet set;
    const char* name;
    size_t rows;
    int maxTarget; // highest sub page a page key may lead to
    int32_t rightEdge;
};

const SetInfo kSets[] = {
    {KeyRowSet::JapaneseMain, "JapaneseMain", 40, 5, 612},
    {KeyRowSet::JapaneseSub, "JapaneseSub", 25, 5, 612},
    {KeyRowSet::JapaneseRestricted, "JapaneseRestricted", 15, 5, 612},
    {KeyRowSet::JapaneseRestrictedSub, "JapaneseRestrictedSub", 5, 5, 612},
    {KeyRowSet::Latin, "Latin", 8, 1, 613},
    {KeyRowSet::LowerCase, "LowerCase", 4, 1, 613},
    {KeyRowSet::RestrictedLatin, "RestrictedLatin", 16, 1, 613},
    {KeyRowSet::RestrictedLowerCase, "RestrictedLowerCase", 4, 1, 613},
    {KeyRowSet::Accented, "Accented", 8, 2, 613},
    {KeyRowSet::AccentedLowerCase, "AccentedLowerCase", 8, 2, 613},
    {KeyRowSet::RestrictedAccented, "RestrictedAccented", 8, 2, 613},
};

TEST(KeyboardLayouts, EveryRowIsWellFormed) {
    size_t total = 0;
    for (const SetInfo& s : kSets) {
        const auto rows = KeyRows(s.set);
        EXPECT_EQ(rows.size(), s.rows) << s.name;
        total += rows.size();
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(testing::Message() << s.name << " row " << r);
            const KeyRow& row = rows[r];
            EXPECT_EQ(row[kKeysPerRow].code, KeyCode::kRowEnd);
            EXPECT_EQ(row[kKeysPerRow].rowTable, 1);
            EXPECT_EQ(row[kKeysPerRow].x, s.rightEdge);
            for (int c = 0; c < kKeysPerRow; ++c) {
                EXPECT_NE(row[c].code, KeyCode::kRowEnd);
                EXPECT_EQ(row[c].rowTable, 0);
                EXPECT_LE(row[c].x, row[c + 1].x);
                EXPECT_EQ(row[c].ctrl, 0xFFFFFFFFu);
                if (row[c].flags & KeyFlag::kAction) {
                    EXPECT_EQ(row[c].flags, KeyFlag::kAction | KeyFlag::kRepaint);
                }
                if (row[c].code == KeyCode::kPage) {
                    EXPECT_LE(row[c].first, static_cast<uint32_t>(s.maxTarget));
                }
            }
        }
    }
    EXPECT_EQ(total, 141u);
}

TEST(KeyboardLayouts, SpotChecks) {
    const auto jp = KeyRows(KeyRowSet::JapaneseMain);
    EXPECT_EQ(jp[0][0].code, u'あ');
    EXPECT_EQ(jp[0][0].second, u'ぁ'); // the small kana of a large one
    EXPECT_EQ(jp[0][10].code, KeyCode::kBackSpace);
    EXPECT_EQ(jp[0][10].x, 540);
    EXPECT_EQ(jp[12][10].first, 1u); // page 3's page keys lead to sub pages 1 and 2
    EXPECT_EQ(jp[13][10].first, 2u);
    EXPECT_EQ(jp[27][3].code, 0xE000u);
    EXPECT_EQ(jp[27][4].code, KeyCode::kSpace);
    const auto sub = KeyRows(KeyRowSet::JapaneseSub);
    EXPECT_EQ(sub[2][10].first, 0u);
    EXPECT_EQ(sub[3][10].first, 3u);
    EXPECT_EQ(sub[20][5].code, u'ｶ');
    EXPECT_EQ(sub[20][5].flags, KeyFlag::kVoicedAfter);
    EXPECT_EQ(sub[20][9].flags, KeyFlag::kSemiVoicedAfter);
    EXPECT_EQ(sub[18][9].code, KeyCode::kVoiced);
    const auto latin = KeyRows(KeyRowSet::Latin);
    EXPECT_EQ(latin[1][0].x, 12);
    EXPECT_EQ(latin[2][9].x, latin[2][10].x); // zero-width blank
    EXPECT_EQ(latin[3][7].code, KeyCode::kSpace);
    EXPECT_EQ(latin[3][7].x, 407);
    EXPECT_EQ(latin[3][8].x, 501);
    EXPECT_EQ(latin[1][0].second, u'q');
    const auto accented = KeyRows(KeyRowSet::Accented);
    EXPECT_EQ(accented[4][5].code, u'Ĺ');
    EXPECT_EQ(accented[4][5].second, u'ĺ');
    EXPECT_EQ(accented[5][9].x, 489);
}

TEST(KeyboardLayouts, Voicing) {
    EXPECT_EQ(VoicedKana(u'か'), u'が');
    EXPECT_EQ(VoicedKana(u'ホ'), u'ボ');
    EXPECT_EQ(SemiVoicedKana(u'へ'), u'ぺ');
    EXPECT_EQ(VoicedKana(u'あ'), 0);
    EXPECT_EQ(SemiVoicedKana(u'か'), 0);
    EXPECT_EQ(VoicedKana(u'ｶ'), 0);
    EXPECT_TRUE(TakesVoicedMark(u'ｶ'));
    EXPECT_FALSE(TakesVoicedMark(u'ｱ'));
    EXPECT_TRUE(TakesSemiVoicedMark(u'ﾎ'));
    EXPECT_FALSE(TakesSemiVoicedMark(u'ｶ'));
}

TEST(KeyboardPages, SelectKeyRows) {
    struct Case {
        int group, page, subPage, charClass, inputMode;
        std::optional<KeyRowSet> set;
        int firstRow;
    } cases[] = {
        {0, 1, 0, 0, 0, KeyRowSet::JapaneseMain, 0},
        {0, 8, 0, 0, 0, KeyRowSet::JapaneseMain, 35},
        {0, 9, 0, 0, 0, std::nullopt, 0},
        {0, 6, 0, 1, 0, KeyRowSet::JapaneseRestricted, 0},
        {0, 3, 0, 3, 0, KeyRowSet::JapaneseRestricted, 10},
        {0, 6, 0, 3, 2, KeyRowSet::JapaneseMain, 25}, // input mode 2 takes the full rows
        {0, 6, 0, 2, 0, KeyRowSet::JapaneseRestricted, 5},
        {0, 3, 0, 2, 0, KeyRowSet::JapaneseMain, 10},
        {0, 3, 2, 0, 0, KeyRowSet::JapaneseSub, 5},
        {0, 3, 2, 1, 0, KeyRowSet::JapaneseRestrictedSub, 0},
        {0, 4, 4, 1, 0, KeyRowSet::JapaneseSub, 15},
        {0, 3, 6, 0, 0, KeyRowSet::JapaneseMain, 10}, // a sub page past the count is none
        {1, 1, 0, 0, 0, KeyRowSet::Latin, 0},
        {1, 2, 0, 1, 0, KeyRowSet::RestrictedLatin, 4},
        {1, 1, 0, 2, 0, KeyRowSet::RestrictedLatin, 8},
        {1, 2, 0, 2, 0, KeyRowSet::RestrictedLatin, 12},
        {1, 1, 1, 0, 0, KeyRowSet::LowerCase, 0},
        {1, 1, 1, 2, 0, KeyRowSet::RestrictedLowerCase, 0},
        {1, 3, 0, 0, 0, std::nullopt, 0},
        {2, 2, 0, 0, 0, KeyRowSet::Accented, 0},
        {3, 2, 0, 2, 0, KeyRowSet::Accented, 4},
        {3, 2, 0, 3, 0, KeyRowSet::RestrictedAccented, 4},
        {3, 2, 2, 1, 0, KeyRowSet::AccentedLowerCase, 4},
        {2, 3, 0, 0, 0, KeyRowSet::Latin, 4},
        {2, 3, 0, 2, 0, KeyRowSet::RestrictedLatin, 12},
        {2, 4, 0, 0, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " page " << c.page << " sub " << c.subPage
                                        << " class " << c.charClass << " mode " << c.inputMode);
        const auto choice = SelectKeyRows(c.group, c.page, c.subPage, c.charClass, c.inputMode);
        ASSERT_EQ(choice.has_value(), c.set.has_value());
        if (!choice) continue;
        EXPECT_EQ(choice->set, *c.set);
        EXPECT_EQ(choice->firstRow, c.firstRow);
    }
}

TEST(KeyboardPages, SubPagesFollowTheVariant) {
    // Japanese: the variant chosen on page 3 comes back on page 3, pages 4 and 5 have their own.
    const SubPageFlags half = FlagsForSubPage(0, 2);
    EXPECT_TRUE(half.halfWidth);
    EXPECT_FALSE(half.lowerCase);
    EXPECT_EQ(SubPageForPage(0, 3, half), 2);
    EXPECT_EQ(SubPageForPage(0, 4, half), 4);
    EXPECT_EQ(SubPageForPage(0, 1, half), 0);
    EXPECT_EQ(SubPageForPage(0, 4, FlagsForSubPage(0, 1)), 0);
    EXPECT_EQ(SubPageForPage(0, 5, FlagsForSubPage(0, 3)), 5);
    EXPECT_EQ(SubPageForPage(0, 3, FlagsForSubPage(0, 0)), 0);
    // Latin groups: the lower-case flag keeps sub page 1 on page 1 and 2 on page 2 where there is one.
    const SubPageFlags lower = FlagsForSubPage(2, 1);
    EXPECT_EQ(SubPageForPage(2, 1, lower), 1);
    EXPECT_EQ(SubPageForPage(2, 2, lower), 2);
    EXPECT_EQ(SubPageForPage(2, 3, lower), 0);
    EXPECT_EQ(SubPageForPage(1, 2, lower), 0);
    EXPECT_EQ(SubPageForPage(1, 1, FlagsForSubPage(1, 0)), 0);
}

TEST(KeyboardPages, HitTest) {
    const auto latin = KeyRows(KeyRowSet::Latin).subspan(0, 4);
    const auto symbols = KeyRows(KeyRowSet::Latin).subspan(4, 4);
    const auto japanese = KeyRows(KeyRowSet::JapaneseMain).subspan(0, 5);
    struct Case {
        const char* name;
        std::span<const KeyRow> rows;
        int32_t x, y;
        std::optional<KeyPlace> place;
    } cases[] = {
        {"left edge belongs to the key", latin, 53, 10, KeyPlace{0, 1}},
        {"last pixel of the key", latin, 52, 10, KeyPlace{0, 0}},
        {"row border belongs to the row above", latin, 10, 49, KeyPlace{0, 0}},
        {"just below the border", latin, 20, 50, KeyPlace{1, 0}},
        {"left of a stepped row", latin, 11, 60, std::nullopt},
        {"zero-width blank", latin, 501, 160, KeyPlace{3, 10}},
        {"space spans to 501", latin, 500, 160, KeyPlace{3, 7}},
        {"blank place", symbols, 10, 160, std::nullopt},
        {"right of the row end", latin, 613, 10, std::nullopt},
        {"below the last Latin row", latin, 10, 197, std::nullopt},
        {"Japanese last row reaches the bottom", japanese, 10, 300, KeyPlace{4, 0}},
        {"Japanese blank", japanese, 545, 160, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = HitTestKey(c.rows, kLatinRowTops, c.x, c.y);
        ASSERT_EQ(hit.has_value(), c.place.has_value());
        if (hit) {
            EXPECT_EQ(*hit, *c.place);
        }
    }
    const KeyRect r = KeyRectangle(japanese, kJapaneseRowTops, {4, 10});
    EXPECT_EQ(r.left, 540);
    EXPECT_EQ(r.right, 612);
    EXPECT_EQ(r.top, 196);
    EXPECT_EQ(r.bottom, 245);
}

TEST(KeyboardLayouts, KeyboardLayoutGroupByLanguage) {
    const int groups[] = {0, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 3, 3, 1, 1, 2, 2, 2, 2, 3, 3, 3, 1};
    for (int language = 0; language < static_cast<int>(std::size(groups)); ++language)
        EXPECT_EQ(KeyboardLayoutGroup(language), groups[language]) << language;
    EXPECT_EQ(KeyboardLayoutGroup(-1), 1);
}

} // namespace
