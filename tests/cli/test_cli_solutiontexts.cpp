// The texts of a listing's solutions are made on several threads and must come out whole and in
// the listing's order.
#include "cli/solutiontexts.h"

#include <gtest/gtest.h>

TEST(SolutionTexts, ComeInTheListingsOrder)
{
    auto puzzle = TKavelo::Create(4);
    std::vector<uint64_t> values;
    const size_t words = puzzle->ValueWords();
    puzzle->ListSolutionValues(
        [&](const uint64_t* Ones) { values.insert(values.end(), Ones, Ones + words); });
    const size_t solutions = values.size() / words;
    ASSERT_GT(solutions, 1000u); // far more pieces than threads
    const size_t length = puzzle->ToText().size();

    for (const size_t count : { solutions, size_t(1), size_t(0) }) {
        SCOPED_TRACE(std::to_string(count) + " solutions");
        const std::vector<uint64_t> some(values.begin(), values.begin() + ptrdiff_t(count * words));
        std::string want;
        for (size_t s = 0; s < count; ++s)
            want += puzzle->WithValues(&some[s * words])->ToText();
        std::string got;
        PrintSolutionTexts(*puzzle, some, [&](const std::string& Text) {
            EXPECT_EQ(Text.size() % length, 0u);
            got += Text;
        });
        EXPECT_EQ(got, want);
    }
}
