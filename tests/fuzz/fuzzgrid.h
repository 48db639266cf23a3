// Small puzzles from any bytes, and a node limit, for the fuzz targets of the solvers. The first
// byte's bits choose between block sizes 2 and 4.
#pragma once

#include "logic/logic.h"

#include <cstddef>
#include <cstdint>

// A grid of block size N whose cells come from the bytes after the first: four cells a byte in
// reading order, two bits each: 1 is a zero, 2 a one, 0 and 3 leave the cell empty. Cells are
// typed in, as in the window.
inline std::unique_ptr<TKavelo> FuzzGrid(const uint8_t* Data, size_t Size, int32_t N)
{
    auto p = TKavelo::Create(N);
    const int32_t side = p->Side();
    for (int32_t k = 0; k < side * side && size_t(1 + k / 4) < Size; ++k) {
        const int32_t bits = (Data[1 + k / 4] >> (2 * (k % 4))) & 3;
        if (bits == 1 || bits == 2)
            p->SetUserCell(k % side, k / side, trilean(bits));
    }
    return p;
}

// Stops long work after a number of polls, so that no input runs into the fuzzer's timeout.
class TNodeLimit final : public TProgress {
public:
    explicit TNodeLimit(int64_t Polls)
        : FLeft(Polls)
    {
    }
    bool Cancelled() override { return --FLeft < 0; }
    void Report(int64_t, int64_t, const std::string&) override { }

private:
    int64_t FLeft;
};
