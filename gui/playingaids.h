// Texts of the playing aids that need no window, so that they can be checked alone.
#pragma once

#include <QString>
#include <cstdint>

// The question to ask before a text is hidden, or an empty text when nothing will surprise: the
// characters that come back as blanks, and where the text is cut when only Fit of its
// characters fit.
QString HiddenTextQuestion(const QString& Text, int32_t Fit);

// What a block still lacks, Zeros and Ones short of half the block (less than none: too many),
// in a line of German headed by the block's name.
QString BlockRemainingText(const QString& Block, int32_t Zeros, int32_t Ones);

// "m:ss", or "h:mm:ss" from an hour on.
QString ElapsedText(int64_t Milliseconds);
