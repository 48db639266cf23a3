/*
 * Builds German phrases from counts, values and positions; each function returns a new string and
 * keeps no state. Both amount functions take their noun from one helper, so the digit form and the
 * word form agree in singular and plural.
 */
#include "logic/aids/words.h"

#include <array>

namespace {

const char* Noun(int32_t Count, trilean Value)
{
    return Value == tri1 ? (Count == 1 ? "Eins" : "Einsen") : (Count == 1 ? "Null" : "Nullen");
}

// Indexed by the count itself, so the order matters: entry 0 is "keine", entry 20 "zwanzig".
constexpr std::array<const char*, 21> NumberWords = { "keine", "eine", "zwei", "drei", "vier",
    "fünf", "sechs", "sieben", "acht", "neun", "zehn", "elf", "zwölf", "dreizehn", "vierzehn",
    "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn", "zwanzig" };

} // namespace

std::string DigitText(trilean Value) { return Value == tri1 ? "1" : "0"; }

std::string AmountText(int32_t Count, trilean Value)
{
    return std::to_string(Count) + " " + Noun(Count, Value);
}

std::string AmountWords(int32_t Count, trilean Value)
{
    // Outside the table digits take over: 21 gives "21 Nullen".
    if (Count < 0 || size_t(Count) >= NumberWords.size())
        return AmountText(Count, Value);
    return NumberWords[size_t(Count)] + std::string(" ") + Noun(Count, Value);
}

std::string CellText(int32_t X, int32_t Y)
{
    return "Feld (" + std::to_string(X + 1) + ", " + std::to_string(Y + 1) + ")";
}

std::string PossessiveText(const TUnit& U, const char* Ending)
{
    return (U.Kind == ukBlock ? "seine" : "ihre") + std::string(Ending);
}
