// Any file content must either load or fail with an error, and whatever loads must survive the
// rule solver and read back unchanged from its own text.
#include "logic/logic.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    auto p = TKavelo::Create(4);
    try {
        p->LoadFromBytes(std::string(reinterpret_cast<const char*>(Data), Size), "fuzz");
    } catch (const EKaveloError&) {
        return 0;
    }
    if (p->FBlockSize >= 1) {
        const std::string text = p->ToText();
        auto again = TKavelo::Create(2);
        again->LoadFromBytes(text, "again");
        if (again->ToText() != text)
            std::abort();
    }
    p->SolveLogically();
    p->CheckStatus();
    return 0;
}
