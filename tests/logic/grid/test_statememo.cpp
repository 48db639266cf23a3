// The memory of finished states: what it answers must be what was kept, through growth
// and after it starts afresh at its largest.
#include "logic/grid/statememo.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Keys that differ in one word only, so that a mixed-up word shows.
std::array<uint64_t, 3> KeyOf(uint64_t I) { return { 7, I * 0x100000001, 7 }; }

} // namespace

TEST(StateMemo, AnswersWhatWasKeptThroughGrowth)
{
    TStateMemo memo(3, size_t(1) << 20);
    uint64_t count = 0;
    EXPECT_FALSE(memo.Find(KeyOf(1).data(), count));
    for (uint64_t i = 0; i < 5000; ++i)
        memo.Keep(KeyOf(i).data(), i % 3 == 0 ? 0 : i * 11); // a count of 0 is kept too
    for (uint64_t i = 0; i < 5000; ++i) {
        ASSERT_TRUE(memo.Find(KeyOf(i).data(), count)) << i;
        EXPECT_EQ(count, i % 3 == 0 ? 0 : i * 11) << i;
    }
    EXPECT_FALSE(memo.Find(KeyOf(5000).data(), count));
}

TEST(StateMemo, StartsAfreshWhenFullAndNeverAnswersWrong)
{
    TStateMemo memo(3, 1024 * 4 * sizeof(uint64_t)); // 1024 slots: 512 keys at most
    for (uint64_t i = 0; i < 2000; ++i)
        memo.Keep(KeyOf(i).data(), i + 1);
    size_t kept = 0;
    for (uint64_t i = 0; i < 2000; ++i) {
        uint64_t count = 0;
        if (memo.Find(KeyOf(i).data(), count)) {
            EXPECT_EQ(count, i + 1);
            ++kept;
        }
    }
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, 512u);
    uint64_t count = 0;
    ASSERT_TRUE(memo.Find(KeyOf(1999).data(), count)); // the last one kept stays
    EXPECT_EQ(count, 2000u);
}
