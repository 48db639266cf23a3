// The texts of the solutions a listing of values found, made on several threads.
#pragma once

#include "logic/logic.h"

#include <functional>
#include <string>
#include <vector>

// Puzzle's text with the values of each solution in Values (Puzzle.ValueWords() words each), in
// their order, handed to Print in pieces of whole solutions.
void PrintSolutionTexts(const TKavelo& Puzzle, const std::vector<uint64_t>& Values,
    const std::function<void(const std::string&)>& Print);
