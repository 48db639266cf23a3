// The memory of proofs: a kept proof refutes exactly the grids its slack says it does, as cells
// are set and emptied, and slots without a proof refute nothing.
#include "logic/grid/proofmemory.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 4 grid, cell X*4 + Y: rows 0-3, columns 4-7, blocks 8-11.
TProofMemory EmptyMemory()
{
    std::vector<std::array<int32_t, 3>> units;
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            units.push_back({ y, 4 + x, 8 + x / 2 * 2 + y / 2 });
    return TProofMemory(units, 12, 2);
}

} // namespace

TEST(ProofMemory, RefutesOnlyWhileItsProofHolds)
{
    TProofMemory memory = EmptyMemory();
    for (int32_t cell = 0; cell < 16; ++cell) {
        memory.Set(cell, 1);
        ASSERT_FALSE(memory.Refutes()) << "no proof kept, cell " << cell;
    }
    for (int32_t cell = 0; cell < 16; ++cell)
        memory.Unset(cell, 1);

    // Row 0 (cells 0, 4, 8, 12) holding three ones: minus one on that row proves it wrong.
    std::vector<int32_t> trail;
    for (const int32_t cell : { 0, 4, 8 }) {
        memory.Set(cell, 1);
        trail.push_back(cell * 2 + 1);
    }
    std::vector<double> proof(12, 0.0);
    proof[0] = -1;
    memory.Add(proof, trail);
    EXPECT_TRUE(memory.Refutes());

    memory.Unset(8, 1); // two ones: completable
    EXPECT_FALSE(memory.Refutes());
    memory.Set(8, 0);
    EXPECT_FALSE(memory.Refutes());
    memory.Set(12, 1); // three ones again, in another cell
    EXPECT_TRUE(memory.Refutes());
    memory.Unset(12, 1);
    memory.Set(1, 1); // a one in another row changes nothing
    EXPECT_FALSE(memory.Refutes());
}
