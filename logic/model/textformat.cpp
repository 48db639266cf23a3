#include "files/files.h"
#include "logic/logic.h"

#include <bit>
#include <cmath>

namespace {

// Block sizes above this exhaust memory and the search's recursion depth.
constexpr int32_t MaxBlockSize = 8;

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

} // namespace

// Separator lines and cell lines, block row by block row:
//   |--|--|
//   |10|  |
//   |  |1 |
//   |--|--|   ... and a closing separator; every line ends in CR LF.
// Every line is as long as a separator line, so each cell has a fixed place in the text; a
// listing writes thousands of these.
class TTextLayout {
public:
    explicit TTextLayout(int32_t N)
        : FN(N)
        , FSide(N * N)
        , FWidth(size_t(FSide + N + 3))
    {
    }
    // The text with every cell empty.
    std::string Blank() const
    {
        std::string separator;
        for (int32_t k = 0; k < FSide; ++k)
            separator += k % FN == 0 ? "|-" : "-";
        separator += "|\r\n";
        std::string row = separator;
        for (int32_t k = 0; k < FSide; ++k)
            row[size_t(k + k / FN + 1)] = ' ';
        std::string text;
        text.reserve(FWidth * size_t(FSide + FN + 1));
        for (int32_t Y = 0; Y < FSide; ++Y) {
            if (Y % FN == 0)
                text += separator;
            text += row;
        }
        return text + separator;
    }
    // Where cell I of a puzzle's cells (index X*side + Y) stands.
    size_t Place(size_t I) const
    {
        const int32_t X = int32_t(I) / FSide, Y = int32_t(I) % FSide;
        return FWidth * size_t(Y + Y / FN + 1) + size_t(X + X / FN + 1);
    }

private:
    const int32_t FN, FSide;
    const size_t FWidth;
};

std::string TKavelo::ToText() const
{
    const TTextLayout layout(FBlockSize);
    std::string text = layout.Blank();
    for (size_t i = 0; i < FCells.size(); ++i)
        text[layout.Place(i)] = CellChar(FCells[i]);
    return text;
}

// The puzzle's text is copied for each solution, and only its empty cells are written: word by
// word of the values, at the places of the word's empty cells in turn.
std::string TKavelo::TextsWithValues(const uint64_t* Values, size_t Count) const
{
    const TTextLayout layout(FBlockSize);
    const std::string blank = ToText();
    const size_t words = ValueWords();
    std::vector<uint64_t> empty(words, 0); // per word of values, its empty cells
    std::vector<uint32_t> places; // of the empty cells in the text, in order
    for (size_t i = 0; i < FCells.size(); ++i)
        if (FCells[i] == triUnset) {
            empty[i / 64] |= uint64_t(1) << (i % 64);
            places.push_back(uint32_t(layout.Place(i)));
        }
    std::string texts;
    texts.reserve(blank.size() * Count);
    for (size_t s = 0; s < Count; ++s) {
        const uint64_t* ones = Values + s * words;
        const size_t start = texts.size();
        texts += blank;
        char* const text = &texts[start];
        const uint32_t* place = places.data();
        for (size_t w = 0; w < words; ++w)
            for (uint64_t cells = empty[w]; cells != 0; cells &= cells - 1)
                text[*place++] = char('0' + (ones[w] >> std::countr_zero(cells) & 1));
    }
    return texts;
}

void TKavelo::SaveToFile(const std::string& FileName) const
{
    WriteFileAtomically(FileName, ToText());
}

void TKavelo::LoadFromFile(const std::string& FileName)
{
    LoadFromBytes(ReadFileBounded(FileName), FileName);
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
