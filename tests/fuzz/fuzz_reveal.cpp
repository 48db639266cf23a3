// Reading a text from any small grid never fails, and a text hidden in a grid reads back as it
// was written, as far as the grid holds it, followed by spaces.
#include "fuzzgrid.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr int64_t NodeLimit = 2000;

// Block size 4 costs a hundred times as much under the sanitizers: one input in 32 uses it.
int32_t BlockSize(const uint8_t* Data, size_t Size, int Shift)
{
    return Size > 0 && ((Data[0] >> Shift) & 31) == 31 ? 4 : 2;
}

// What a character reads back as: lower case, every character outside the table a space.
char Normalised(char C)
{
    const char lower = C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
    return std::string_view("abcdefghijklmnopqrstuvwxyz!,-.?").find(lower) != std::string_view::npos
        ? lower
        : ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        TNodeLimit readLimit(NodeLimit), hideLimit(NodeLimit), backLimit(NodeLimit);
        FuzzGrid(Data, Size, BlockSize(Data, Size, 0))->RevealText(&readLimit);

        // The bytes after the first are the text.
        const std::string text(reinterpret_cast<const char*>(Data) + (Size > 0), Size - (Size > 0));
        auto hidden = TKavelo::Create(BlockSize(Data, Size, 3));
        hidden->HideText(text, &hideLimit);
        const std::string back = hidden->RevealText(&backLimit);
        std::string expected;
        for (const char c : text + "  ")
            expected += Normalised(c);
        for (size_t i = 0; i < back.size(); ++i)
            if (back[i] != (i < expected.size() ? expected[i] : ' '))
                std::abort();
    } catch (const ECancelled&) {
    }
    return 0;
}
