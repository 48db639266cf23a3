// Small helpers to write puzzles as rows of characters: '.' empty, '0', '1'; rows top to bottom.
#pragma once

#include "logic/logic.h"

#include <string>
#include <vector>

inline std::unique_ptr<TKavelo> Grid(
    int32_t N, const std::vector<std::string>& Rows, TSolutionMethod Method = smFixed)
{
    auto p = TKavelo::Create(N);
    for (int32_t Y = 0; Y < int32_t(Rows.size()); ++Y)
        for (int32_t X = 0; X < int32_t(Rows[Y].size()); ++X)
            if (Rows[Y][X] != '.')
                p->SetCell(X, Y, Rows[Y][X] == '1' ? tri1 : tri0, Method);
    return p;
}

inline std::vector<std::string> Rows(const TKavelo& P)
{
    std::vector<std::string> rows;
    for (int32_t Y = 0; Y < P.Side(); ++Y) {
        std::string row;
        for (int32_t X = 0; X < P.Side(); ++X)
            row += ".01"[P.GetCell(X, Y)];
        rows.push_back(row);
    }
    return rows;
}

inline int32_t FilledCells(const TKavelo& P)
{
    int32_t n = 0;
    for (const trilean c : P.FCells)
        n += c != triUnset;
    return n;
}

// Fresh tallies of every row, column and block, for comparison with the kept counts.
struct TTallies {
    std::vector<TCountTriple> Rows, Cols, Blocks;
    bool operator==(const TTallies&) const = default;
};

inline TTallies Recount(const TKavelo& P)
{
    const int32_t N = P.FBlockSize, side = P.Side();
    TTallies t { std::vector<TCountTriple>(side), std::vector<TCountTriple>(side),
        std::vector<TCountTriple>(size_t(N) * N) };
    for (int32_t X = 0; X < side; ++X)
        for (int32_t Y = 0; Y < side; ++Y) {
            const trilean v = P.GetCell(X, Y);
            ++t.Cols[X][v];
            ++t.Rows[Y][v];
            ++t.Blocks[(X / N) * N + Y / N][v];
        }
    // The empty tally starts at 2 * FHalf, one short of the cells for an odd side.
    for (auto* units : { &t.Rows, &t.Cols, &t.Blocks })
        for (TCountTriple& u : *units)
            u[triUnset] = 2 * P.FHalf - u[tri0] - u[tri1];
    return t;
}

inline TTallies KeptCounts(const TKavelo& P)
{
    return { P.FRowCounts, P.FColCounts, P.FBlockCounts };
}

// A complete block-size-4 grid that obeys the rule: blocks of the 2 x 2 pattern 0011/1100 ...
inline const std::vector<std::string> FullGrid16 = {
    "0011001100110011",
    "1100110011001100",
    "0011001100110011",
    "1100110011001100",
    "1100110011001100",
    "0011001100110011",
    "1100110011001100",
    "0011001100110011",
    "0011001100110011",
    "1100110011001100",
    "0011001100110011",
    "1100110011001100",
    "1100110011001100",
    "0011001100110011",
    "1100110011001100",
    "0011001100110011",
};

// A block-size-4 puzzle with one solution whose path needs trials of depth 1 (grade 3): the
// rules stop after 27 steps.
const std::vector<std::string> Grade3Of16
    = { ".1..1.0.0..0.1..", "..001...0.0.0...", "..0..00.0.0.00..", "...0...........0",
          "..1.11.10.......", "111.1.1......11.", "1..0.00..1..0.1.", "...0..0.0.....1.",
          "11..1.010..10.1.", "...01....1..0...", "11.0.1.1.......1", "..0..00..10.0...",
          ".1...1.11.11..1.", ".0..1....1..0...", ".......1.1...111", "0..01....1...1.." };
