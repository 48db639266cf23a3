#include "cli/command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Writers into a buffer sized beforehand: listings print thousands of puzzles.
char* Put(char* At, std::string_view Text) { return std::copy(Text.begin(), Text.end(), At); }

// The digits of 0 ... 9999, four bytes each and their count last: a listing writes its steps by
// the million. Writing all four bytes and moving on by the count needs three bytes of room
// past the number, which the buffers below leave.
constexpr int32_t TabledNumbers = 10000;
const auto DecimalTable = [] {
    std::array<std::array<char, 5>, TabledNumbers> table {};
    for (int32_t n = 0; n < TabledNumbers; ++n)
        table[n][4]
            = char(std::to_chars(table[n].data(), table[n].data() + 4, n).ptr - table[n].data());
    return table;
}();

char* PutNumber(char* At, int32_t N)
{
    if (N < 0 || N >= TabledNumbers)
        return std::to_chars(At, At + 11, N).ptr;
    const std::array<char, 5>& digits = DecimalTable[N];
    std::copy_n(digits.data(), 4, At);
    return At + digits[4];
}

// Rows top to bottom, each left to right, as the grid reads; Values is a per-cell array, index
// X*side + Y. The side and the array are passed in, because every write through a char pointer
// could change a puzzle's fields for all the compiler knows.
template <typename TValue, typename TPut>
char* PutRows(char* At, const TValue* Values, int32_t Side, TPut PutCell)
{
    *At++ = '[';
    for (int32_t Y = 0; Y < Side; ++Y) {
        At = Put(At, Y ? ",[" : "[");
        for (int32_t X = 0; X < Side; ++X) {
            if (X)
                *At++ = ',';
            At = PutCell(At, Values[X * Side + Y]);
        }
        *At++ = ']';
    }
    *At++ = ']';
    return At;
}

// The cells as one string per row.
char* PutCells(char* At, const trilean* Cells, int32_t Side)
{
    static constexpr char Chars[] = { ' ', '0', '1' };
    *At++ = '[';
    for (int32_t Y = 0; Y < Side; ++Y) {
        At = Put(At, Y ? ",\"" : "\"");
        for (int32_t X = 0; X < Side; ++X)
            *At++ = Chars[Cells[X * Side + Y]];
        *At++ = '"';
    }
    *At++ = ']';
    return At;
}

// The puzzle's own members, in key order.
const char* const PuzzleKeys[]
    = { "blockSize", "cells", "methods", "status", "stepCounter", "steps" };

char* PutPuzzleMember(char* At, const TKavelo& P, int Key)
{
    const int32_t side = P.Side();
    switch (Key) {
    case 0:
        return PutNumber(At, P.FBlockSize);
    case 1:
        return PutCells(At, P.FCells.data(), side);
    case 2:
        static_assert(smLogicCombined < 10, "every method is a single digit");
        return PutRows(At, P.FMethods.data(), side, [](char* A, TSolutionMethod M) {
            *A = char('0' + M);
            return A + 1;
        });
    case 3:
        At = Put(At, "\"");
        At = Put(At, SolveStatusNames[P.CheckStatus()].Word);
        return Put(At, "\"");
    case 4:
        return PutNumber(At, P.FStepCounter);
    default:
        return PutRows(At, P.FSteps.data(), side, PutNumber);
    }
}

char* PutMember(char* At, bool First, const std::string& Key, const std::string& Value)
{
    if (!First)
        *At++ = ',';
    *At++ = '"';
    At = Put(At, Key);
    At = Put(At, "\":");
    return Put(At, Value);
}

} // namespace

std::string JsonObject(const TJsonMembers& Members)
{
    std::string object = "{";
    for (const auto& [key, value] : Members)
        object += (object.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
    return object + "}";
}

// The puzzle's keys merged with Extra's, so that the keys come out sorted.
std::string PuzzleJson(const TKavelo& P, const TJsonMembers& Extra)
{
    size_t room = size_t(P.Side()) * (P.Side() + 3) + size_t(P.Side()) * P.Side() * 14 + 256;
    for (const auto& [key, value] : Extra)
        room += key.size() + value.size() + 4;
    std::string object(room, '\0');
    char* at = object.data();
    *at++ = '{';
    auto extra = Extra.begin();
    for (int key = 0; key < int(std::size(PuzzleKeys)); ++key) {
        for (; extra != Extra.end() && extra->first < PuzzleKeys[key]; ++extra)
            at = PutMember(at, at == object.data() + 1, extra->first, extra->second);
        at = PutMember(at, at == object.data() + 1, PuzzleKeys[key], "");
        at = PutPuzzleMember(at, P, key);
    }
    for (; extra != Extra.end(); ++extra)
        at = PutMember(at, false, extra->first, extra->second);
    *at++ = '}';
    object.resize(size_t(at - object.data()));
    return object;
}

// File names and hidden texts are bytes; a name that is not UTF-8 must not stop the output.
std::string JsonText(const nlohmann::json& Value)
{
    return Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonText(const nlohmann::ordered_json& Value)
{
    return Value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonString(const std::string& Text) { return JsonText(nlohmann::json(Text)); }
