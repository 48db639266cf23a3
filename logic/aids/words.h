// The German words that the hints and the solution path share.
#pragma once

#include "logic/logic.h"

#include <string>

std::string DigitText(trilean Value); // "0" or "1"
// "1 Null", "3 Nullen", "1 Eins", "2 Einsen".
std::string AmountText(int32_t Count, trilean Value);
// The same with the number as a word up to twenty: "neun Einsen".
std::string AmountWords(int32_t Count, trilean Value);
// "Feld (5, 3)": column, then row, counted from 1.
std::string CellText(int32_t X, int32_t Y);
// "ihre" for Spalte and Zeile, "seine" for Block, with Ending appended ("ihren", "seine").
std::string PossessiveText(const TUnit& U, const char* Ending);
