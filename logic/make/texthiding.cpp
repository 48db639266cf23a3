// A text lives in the cells that could still take either value when the column-by-column walk
// reaches them; forced cells carry nothing. Reading repeats the walk on an empty grid, which
// passes through the same states and so meets the same free cells in the same order.
#include "logic/search/solutionsearch.h"

#include <algorithm>
#include <string_view>

namespace {

// Code i is the character at position i; code 0, the space, also stands for every byte that is
// not in the table.
constexpr std::string_view CodeTable = " abcdefghijklmnopqrstuvwxyz!,-.?";
static_assert(CodeTable.size() == 32);

constexpr int32_t BitsPerCode = 5;

int32_t CodeOf(char C)
{
    const char lower = C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
    const size_t code = CodeTable.find(lower);
    return code == std::string_view::npos ? 0 : int32_t(code);
}

// triUnset when both values still leave a solution, else the value the cell is forced to
// (tri1 also when neither value does). The cell is left holding a value either way.
trilean Classify(TKavelo& Grid, int32_t X, int32_t Y, TSolutionSearch& Search, TProgress* Progress)
{
    Grid.SetCell(X, Y, tri0, smFixed);
    if (!Search.HasSolution(Grid, Progress))
        return tri1;
    Grid.SetCell(X, Y, tri1, smFixed);
    if (!Search.HasSolution(Grid, Progress))
        return tri0;
    return triUnset;
}

} // namespace

int32_t TKavelo::HideText(const std::string& Text, TProgress* Progress)
{
    return UndoOnCancel(Progress, [&] { return HideTextInPlace(Text, Progress); });
}

int32_t TKavelo::HideTextInPlace(const std::string& Text, TProgress* Progress)
{
    // Two spaces close the text; code i fills bits 5*i ... 5*i+4, least significant first.
    std::vector<bool> bits;
    for (const char c : Text + "  ")
        for (int32_t k = 0; k < BitsPerCode; ++k)
            bits.push_back((CodeOf(c) >> k) & 1);

    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y)
            SetCell(X, Y, triUnset, smUnknown);

    // Walk; cells the rule solver filled after an earlier free cell are passed over.
    TSolutionSearch search;
    size_t placed = 0;
    for (int32_t X = 0; X < Side() && placed < bits.size(); ++X)
        for (int32_t Y = 0; Y < Side() && placed < bits.size(); ++Y) {
            if (GetCell(X, Y) != triUnset)
                continue;
            if (const trilean forced = Classify(*this, X, Y, search, Progress);
                forced != triUnset) {
                SetCell(X, Y, forced, smLogicCombined);
                continue;
            }
            SetCell(X, Y, bits[placed++] ? tri1 : tri0, smFixed);
            if (Progress)
                Progress->Report(int64_t(placed), int64_t(bits.size()), "Bits versteckt");
            if (placed < bits.size())
                SolveLogically();
        }

    // Only the free cells stay.
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y)
            if (const TSolutionMethod m = GetMethod(X, Y);
                m == smLogicTrivial || m == smLogicCombined)
                SetCell(X, Y, triUnset, smUnknown);
    return int32_t(std::min(Text.size(), placed / BitsPerCode));
}

bool TKavelo::HidesAsItself(char C) { return C == ' ' || CodeOf(C) != 0; }

std::string TKavelo::RevealText(TProgress* Progress) const
{
    // At an odd block size the walk finds every cell forced, whatever the puzzle holds.
    if (FBlockSize % 2 != 0)
        return "";
    const std::unique_ptr<TKavelo> walk = Create(FBlockSize);
    TSolutionSearch search;
    std::vector<bool> bits;
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y) {
            if (walk->GetCell(X, Y) != triUnset)
                continue;
            if (Progress)
                Progress->Report(X * Side() + Y, Side() * Side(), "Felder gelesen");
            if (const trilean forced = Classify(*walk, X, Y, search, Progress);
                forced != triUnset) {
                walk->SetCell(X, Y, forced, smFixed);
                continue;
            }
            const trilean value = GetCell(X, Y);
            walk->SetCell(X, Y, value, smFixed);
            walk->SolveLogically();
            bits.push_back(value == tri1);
        }

    if (Progress)
        Progress->Report(Side() * Side(), Side() * Side(), "Felder gelesen");

    // Bits after the last full code are dropped.
    std::string text;
    for (size_t i = 0; i + BitsPerCode <= bits.size(); i += BitsPerCode) {
        int32_t code = 0;
        for (int32_t k = 0; k < BitsPerCode; ++k)
            code |= int32_t(bits[i + k]) << k;
        text += CodeTable[code];
    }
    return text;
}

std::optional<std::string> TKavelo::HiddenText(TProgress* Progress) const
{
    if (FBlockSize % 2 != 0)
        return std::nullopt;
    std::string text = RevealText(Progress);
    text.erase(text.find_last_not_of(' ') + 1);
    // Hiding a text that fits sets exactly its bits and those of the two closing blanks, so the
    // filled cells tell how many blanks the text itself ended with, which read like the padding.
    const auto filled = size_t(
        std::count_if(FCells.begin(), FCells.end(), [](trilean v) { return v != triUnset; }));
    if (const size_t length = filled / BitsPerCode; filled % BitsPerCode == 0 && length >= 2)
        text.resize(std::max(text.size(), length - 2), ' ');
    const std::unique_ptr<TKavelo> again = Create(FBlockSize);
    again->HideText(text, Progress);
    if (again->FCells != FCells)
        return std::nullopt;
    return text;
}
