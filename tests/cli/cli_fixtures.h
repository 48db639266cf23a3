// Puzzle texts shared by the command-line tests.
#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

// Block size 2 means four cells a side; this is the same text as EmptyGrid(2).
inline const std::string EmptyGrid2 = "|--|--|\r\n"
                                      "|  |  |\r\n"
                                      "|  |  |\r\n"
                                      "|--|--|\r\n"
                                      "|  |  |\r\n"
                                      "|  |  |\r\n"
                                      "|--|--|\r\n";

// Each row, column and block holds two zeros and two ones, and no two rows or columns are alike.
inline const std::string Solved2 = "|--|--|\r\n"
                                   "|00|11|\r\n"
                                   "|11|00|\r\n"
                                   "|--|--|\r\n"
                                   "|10|10|\r\n"
                                   "|01|01|\r\n"
                                   "|--|--|\r\n";

// Row 0 holds three zeros.
inline const std::string Wrong2 = "|--|--|\r\n"
                                  "|00|0 |\r\n"
                                  "|  |  |\r\n"
                                  "|--|--|\r\n"
                                  "|  |  |\r\n"
                                  "|  |  |\r\n"
                                  "|--|--|\r\n";

// The grid text of block size N from its rows of cell characters, as kavelo-cli writes it.
inline std::string GridText(int N, const std::string& Cells)
{
    // Cells needs N^4 characters, row by row: for N = 2 the cell X = 1, Y = 2 is character 2 * 4 +
    // 1 = 9. This differs from the puzzle's own cell index, X * side + Y.
    const int side = N * N;
    std::string separator;
    // A bar opens each block, so N = 2 gives "|--|--" before the closing bar.
    for (int k = 0; k < side; ++k)
        separator += k % N == 0 ? "|-" : "-";
    separator += "|\r\n";
    std::string text;
    for (int Y = 0; Y < side; ++Y) {
        if (Y % N == 0)
            text += separator;
        for (int X = 0; X < side; ++X)
            text += std::string(X % N == 0 ? "|" : "") + Cells[size_t(Y * side + X)];
        text += "|\r\n";
    }
    return text + separator;
}

// N^4 blanks, one a cell: 16 for N = 2 and 81 for N = 3.
inline std::string EmptyGrid(int N) { return GridText(N, std::string(size_t(N * N * N * N), ' ')); }

// Every line of JSON Lines output, parsed.
inline std::vector<nlohmann::json> JsonLines(const std::string& Out)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(Out);
    // The line feed at the end of the output adds no extra line, but an empty line in between
    // makes parse throw.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}
