#include "logic/logic.h"

bool TKavelo::HasSolution() const
{
    return Clone()->CountSolutions(false, 0, nullptr) > 0;
}
