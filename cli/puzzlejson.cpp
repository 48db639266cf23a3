#include "cli/command.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Appends the rows of a per-cell value as a JSON array of arrays (or of strings), top to bottom,
// each row left to right, as the grid reads.
template <typename TCellText> std::string Rows(const TKavelo& P, bool AsStrings, TCellText Cell)
{
    std::string s = "[";
    for (int32_t Y = 0; Y < P.Side(); ++Y) {
        s += Y ? (AsStrings ? ",\"" : ",[") : (AsStrings ? "\"" : "[");
        for (int32_t X = 0; X < P.Side(); ++X) {
            if (X && !AsStrings)
                s += ',';
            Cell(s, X, Y);
        }
        s += AsStrings ? '"' : ']';
    }
    return s + "]";
}

void AppendNumber(std::string& S, int32_t N)
{
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, N).ptr;
    S.append(digits, end);
}

} // namespace

std::string JsonObject(const TJsonMembers& Members)
{
    std::string object = "{";
    for (const auto& [key, value] : Members) {
        if (object.size() > 1)
            object += ',';
        object += '"' + key + "\":" + value;
    }
    return object + "}";
}

std::string PuzzleJson(const TKavelo& P, TJsonMembers Extra)
{
    static constexpr char Chars[] = { ' ', '0', '1' };
    Extra["blockSize"] = std::to_string(P.FBlockSize);
    Extra["stepCounter"] = std::to_string(P.FStepCounter);
    Extra["status"] = JsonString(SolveStatusNames[P.CheckStatus()].Word);
    Extra["cells"]
        = Rows(P, true, [&](std::string& s, int32_t X, int32_t Y) { s += Chars[P.GetCell(X, Y)]; });
    Extra["methods"] = Rows(P, false,
        [&](std::string& s, int32_t X, int32_t Y) { AppendNumber(s, P.GetMethod(X, Y)); });
    Extra["steps"] = Rows(
        P, false, [&](std::string& s, int32_t X, int32_t Y) { AppendNumber(s, P.GetStep(X, Y)); });
    return JsonObject(Extra);
}

std::string JsonString(const std::string& Text) { return nlohmann::json(Text).dump(); }
