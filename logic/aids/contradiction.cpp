#include "logic/aids/contradiction.h"

std::optional<TContradiction> Overfull(const TKavelo& P, const TUnit& U)
{
    const TCountTriple& counts = P.UnitCounts(U);
    for (const trilean v : BothValues)
        if (counts[v] > P.FHalf)
            return TContradiction { U, U, v, counts[v] };
    return std::nullopt;
}

namespace {

// Line and Block cross in N cells. As the source of the combined rule for v, one of them can
// take at most need(v) more values v there, so at least free - need(v) of the free cells take
// the other value o, which the other unit may lack fewer of: too many when
// o(target) + v(source) + free > side. Either way round the sums are the line's ones with the
// block's zeros and the line's zeros with the block's ones, and the free cells are counted only
// where N of them could be too many. An odd side leaves a unit complete with one cell empty,
// which the rule does not know of.
std::optional<TContradiction> AsksTooMuch(const TKavelo& P, const TUnit& Line, const TUnit& Block)
{
    const int32_t N = P.FBlockSize, H = P.FHalf, side = P.Side();
    const TCountTriple& line = Line.Kind == ukColumn ? P.FColCounts[size_t(Line.Index)]
                                                     : P.FRowCounts[size_t(Line.Index)];
    const TCountTriple& block = P.FBlockCounts[size_t(Block.Index)];
    const int32_t most = std::max(line[tri1] + block[tri0], line[tri0] + block[tri1]);
    if (most + N <= side || side != 2 * H)
        return std::nullopt;
    const int32_t bx = Block.Index / N, by = Block.Index % N;
    int32_t free = 0;
    for (int32_t k = 0; k < N; ++k)
        free += Line.Kind == ukColumn ? P.GetCell(Line.Index, by * N + k) == triUnset
                                      : P.GetCell(bx * N + k, Line.Index) == triUnset;
    if (most + free <= side)
        return std::nullopt;
    for (const trilean v : BothValues)
        for (const auto& [source, target] : { std::pair(Line, Block), std::pair(Block, Line) }) {
            const trilean o = OppositeValue[v];
            const int32_t least = free - (H - P.UnitCounts(source)[v]);
            const int32_t room = H - P.UnitCounts(target)[o];
            if (least > room)
                return TContradiction { target, source, o, least, true, free, room };
        }
    return std::nullopt;
}

} // namespace

std::optional<TContradiction> ContradictionAround(const TKavelo& P, const TUnit& U)
{
    if (std::optional<TContradiction> found = Overfull(P, U))
        return found;
    const int32_t N = P.FBlockSize;
    for (int32_t k = 0; k < N; ++k) {
        std::optional<TContradiction> found;
        switch (U.Kind) {
        case ukColumn:
            found = AsksTooMuch(P, U, { ukBlock, (U.Index / N) * N + k });
            break;
        case ukRow:
            found = AsksTooMuch(P, U, { ukBlock, k * N + U.Index / N });
            break;
        case ukBlock:
            found = AsksTooMuch(P, { ukColumn, (U.Index / N) * N + k }, U);
            if (!found)
                found = AsksTooMuch(P, { ukRow, (U.Index % N) * N + k }, U);
            break;
        }
        if (found)
            return found;
    }
    return std::nullopt;
}

std::optional<TContradiction> Contradiction(const TKavelo& P)
{
    if (const std::vector<TUnit> overfull = P.OverfullUnits(); !overfull.empty())
        return Overfull(P, overfull.front());
    for (const TUnitKind kind : { ukColumn, ukRow })
        for (int32_t i = 0; i < P.Side(); ++i)
            if (std::optional<TContradiction> found = ContradictionAround(P, { kind, i }))
                return found;
    return std::nullopt;
}

std::array<TUnit, 3> UnitsOf(const TKavelo& P, int32_t X, int32_t Y)
{
    const int32_t N = P.FBlockSize;
    return { TUnit { ukColumn, X }, TUnit { ukRow, Y }, TUnit { ukBlock, BlockIndex(N, X, Y) } };
}
