/*
 * Checks the round trip of HideText, which stores a text as givens with five cells per character,
 * and RevealText, which reads it back. Normalised works out independently what must come back. Two
 * closing spaces are hidden after the text, so a text that fits fills 5 * (length + 2) cells,
 * while one that is too long loses its end.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

namespace {

// The text as it reads back: lower case, every character outside the table a space.
std::string Normalised(const std::string& Text)
{
    std::string out;
    for (const char c : Text) {
        // Folds only the letters A to Z. An umlaut in Windows-1252 matches no range and ends up as
        // a space, as does the byte 0x1A: "Zz\x1A!?" becomes "zz !?".
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        const bool inTable = (lower >= 'a' && lower <= 'z')
            || std::string("!,-.?").find(lower) != std::string::npos;
        out += inTable ? lower : ' ';
    }
    return out;
}

bool OnlySpaces(const std::string& Text)
{
    return Text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

TEST(TextHiding, TextsComeBackNormalisedAndFollowedBySpaces)
{
    struct TCase {
        int32_t N;
        std::string Text;
    };
    const TCase cases[] = {
        { 4, "Hallo, Welt! Wie - so?." },
        { 4, "" },
        { 4, "\xC4rger 2024 \xFC\xDF" }, // "Ärger 2024 üß" in Windows-1252
        { 4, "Zz\x1A!?" },
        { 6, "Ein Text in einem grossen Raetsel, mit Satzzeichen!" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("N=" + std::to_string(c.N) + " \"" + c.Text + "\"");
        auto p = TKavelo::Create(c.N);
        p->HideText(c.Text);
        EXPECT_EQ(p->FBlockSize, c.N);
        // The first text has 23 characters, so 5 * 25 = 125 of the 256 cells are filled.
        EXPECT_EQ(FilledCells(*p), 5 * int32_t(c.Text.size() + 2)); // one free cell per bit
        for (size_t i = 0; i < p->FCells.size(); ++i)
            EXPECT_EQ(p->FMethods[i], p->FCells[i] != triUnset ? smFixed : smUnknown) << i;
        const std::string text = p->RevealText();
        const std::string expected = Normalised(c.Text) + "  ";
        // Must stop the test when the text is too short, because the last substr throws for a
        // start beyond the end.
        ASSERT_GE(text.size(), expected.size());
        EXPECT_EQ(text.substr(0, expected.size()), expected);
        EXPECT_TRUE(OnlySpaces(text.substr(expected.size()))) << '"' << text << '"';
    }
}

TEST(TextHiding, EmptyTextPlacesTenZeros)
{
    auto p = TKavelo::Create(4);
    p->HideText("");
    EXPECT_EQ(FilledCells(*p), 10);
    // A space is stored as five zeros, so the two closing spaces alone account for the ten cells.
    for (const trilean c : p->FCells)
        EXPECT_NE(c, tri1);
    EXPECT_TRUE(OnlySpaces(p->RevealText()));
}

TEST(TextHiding, TheWholeContentIsReplacedAndCaseDoesNotMatter)
{
    auto lower = TKavelo::Create(4);
    lower->HideText("geheime nachricht, bitte!");
    // Starts from a full grid, so a cell that HideText failed to clear would show up in the
    // comparison.
    auto upper = Grid(4, FullGrid16, smUser);
    upper->HideText("GEHEIME Nachricht, BITTE!");
    EXPECT_EQ(Rows(*upper), Rows(*lower));
}

// A text beyond the capacity is cut after the last character whose five bits all found a cell;
// the closing spaces are lost with it.
TEST(TextHiding, TextLongerThanTheCapacityIsCut)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    auto p = TKavelo::Create(2);
    p->HideText(text);
    const int32_t bits = FilledCells(*p);
    ASSERT_LT(bits, 5 * int32_t(text.size()));
    // The number of filled cells need not be a multiple of five. With 13 of them, 13 / 5 = 2 and
    // "ab" would come back, the three bits left over being ignored.
    EXPECT_EQ(p->RevealText(), text.substr(0, bits / 5));
}

TEST(TextHiding, RevealTextLeavesThePuzzleUntouched)
{
    auto p = TKavelo::Create(4);
    p->HideText("unberuehrt");
    const auto before = p->Clone();
    p->RevealText();
    // Cells alone would not show a trace left in the methods, steps or kept counts, so each is
    // compared.
    EXPECT_EQ(p->FCells, before->FCells);
    EXPECT_EQ(p->FMethods, before->FMethods);
    EXPECT_EQ(p->FSteps, before->FSteps);
    EXPECT_EQ(KeptCounts(*p), KeptCounts(*before));
    EXPECT_EQ(p->FStepCounter, before->FStepCounter);
}

// What the window asks about before hiding: how much fits, and which characters turn blank.
TEST(TextHiding, ReportsHowManyCharactersFitAndWhichStayThemselves)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    auto small = TKavelo::Create(2);
    const int32_t fit = small->HideText(text);
    EXPECT_EQ(fit, FilledCells(*small) / 5);
    // The result counts the characters of the text only, not the two closing spaces.
    EXPECT_EQ(TKavelo::Create(4)->HideText("Hallo, Welt!"), 12);
    // Z counts as itself although it reads back as z: a change of case is not a loss here.
    for (const char c : std::string("aZ !,-.?"))
        EXPECT_TRUE(TKavelo::HidesAsItself(c)) << c;
    // Printed as a number, since some of these bytes are not readable characters.
    for (const char c : std::string("09\xe4\xdf:;\x1a\t"))
        EXPECT_FALSE(TKavelo::HidesAsItself(c)) << int(c);
}
