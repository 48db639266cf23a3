// kavelo-cli export: puzzle files and the JSON Lines of "generate --json" as a booklet on paper,
// without a display.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct TExportRequest {
    std::string Format = "pdf"; // pdf, svg or png
    int32_t PerPage = 1; // 1, 2, 4 or 6
    bool Solutions = false;
    std::string Out; // empty: the first input's name with the format's extension
    std::vector<std::string> Inputs; // "-" reads standard input
};

// Every input is read before anything is written, and each file is written whole or not at
// all. Errors are EKaveloError with a German message naming the input or output.
void RunExport(const TExportRequest& Request, std::istream& Stdin);
