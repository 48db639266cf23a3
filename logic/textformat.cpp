#include "logic/logic.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Block sizes above this exhaust memory and the search's recursion depth.
constexpr int32_t MaxBlockSize = 8;

// Closes the descriptor on every way out.
struct TReadFile {
    const int Fd;
    ~TReadFile() { ::close(Fd); }
};

std::string Quoted(const std::string& FileName) { return "\"" + FileName + "\""; }

char CellChar(trilean Value)
{
    static constexpr char Chars[] = { ' ', '0', '1' };
    return Chars[Value];
}

// The value of a cell character, or nothing for every other byte.
std::optional<trilean> CellValue(char C)
{
    switch (C) {
    case ' ':
        return triUnset;
    case '0':
    case 'O':
        return tri0;
    case '1':
    case 'X':
        return tri1;
    default:
        return std::nullopt;
    }
}

std::string ReadWholeFile(const std::string& FileName)
{
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EKaveloError("Die Datei " + Quoted(FileName)
            + " kann nicht geöffnet werden: " + SystemErrorText(errno));
    const TReadFile file { fd };
    return ReadBounded(fd, FileName);
}

} // namespace

// Separator lines and cell lines, block row by block row:
//   |--|--|
//   |10|  |
//   |  |1 |
//   |--|--|   ... and a closing separator; every line ends in CR LF.
// Every line is as long as a separator line, so each cell has a fixed place in the text; a
// listing writes thousands of these, and the cells are filled in as they lie in memory.
std::string TKavelo::ToText() const
{
    const int32_t N = FBlockSize;
    const int32_t side = Side();
    std::string row;
    for (int32_t k = 0; k < side; ++k)
        row += k % N == 0 ? "|-" : "-";
    row += "|\r\n";
    const size_t width = row.size();
    const std::string separator = row;
    for (int32_t k = 0; k < side; ++k)
        row[size_t(k + k / N + 1)] = ' ';

    std::vector<size_t> line; // [Y]: where row Y starts
    std::string text;
    text.reserve(width * size_t(side + N + 1));
    for (int32_t Y = 0; Y < side; ++Y) {
        if (Y % N == 0)
            text += separator;
        line.push_back(text.size());
        text += row;
    }
    text += separator;
    for (int32_t X = 0; X < side; ++X) {
        char* const column = &text[size_t(X + X / N + 1)];
        const trilean* cells = &FCells[size_t(Index(X, 0))];
        for (int32_t Y = 0; Y < side; ++Y)
            column[line[size_t(Y)]] = CellChar(cells[Y]);
    }
    return text;
}

void TKavelo::SaveToFile(const std::string& FileName) const
{
    WriteFileAtomically(FileName, ToText());
}

void TKavelo::LoadFromFile(const std::string& FileName)
{
    LoadFromBytes(ReadWholeFile(FileName), FileName);
}

// The whole text is checked before the puzzle is touched, so that a broken file changes nothing.
void TKavelo::LoadFromBytes(const std::string& Bytes, const std::string& SourceName)
{
    // The last byte (the final LF of a saved file) is never examined.
    if (Bytes.size() < 2)
        throw EKaveloError(
            "Die Datei " + Quoted(SourceName) + " ist leer oder zu kurz für ein Kavelo-Rätsel");
    const std::string_view text(Bytes.data(), Bytes.size() - 1);

    // The first line's length L gives the block size: the largest N with N*N <= L.
    int32_t N = FBlockSize;
    const size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string_view::npos) {
        const auto root = int64_t(std::sqrt(double(lineEnd + 1) - 0.75));
        if (root > MaxBlockSize)
            throw EKaveloError("Die Datei " + Quoted(SourceName) + " beschreibt die Blockgröße "
                + std::to_string(root) + "; unterstützt werden höchstens "
                + std::to_string(MaxBlockSize));
        N = int32_t(root);
    }

    // Cells come in reading order (X along a row, then the next row) after the first line.
    const size_t side = size_t(N) * N;
    std::vector<trilean> cells;
    for (size_t i = size_t(N) * N + N; i < text.size(); ++i) {
        const std::optional<trilean> value = CellValue(text[i]);
        if (!value)
            continue;
        if (cells.size() == side * side)
            throw EKaveloError("Die Datei " + Quoted(SourceName) + " enthält an Position "
                + std::to_string(i + 1) + " mehr Zellen, als das Gitter mit "
                + std::to_string(side * side) + " Feldern hat");
        cells.push_back(*value);
    }

    if (N != FBlockSize) {
        FBlockSize = N;
        AllocateArrays();
        EmptyGrid();
    }
    for (size_t k = 0; k < cells.size(); ++k)
        SetCell(int32_t(k % side), int32_t(k / side), cells[k], smFixed);
}
