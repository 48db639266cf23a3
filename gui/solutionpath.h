// "Lösungsweg zeigen": the path of the shown puzzle as list entries, one before each step and
// one at the end, which share what the path found.
#pragma once

#include "gui/puzzlesession.h"
#include "logic/logic.h"

#include <QString>
#include <memory>
#include <vector>

struct TShownPath {
    TSolutionPath Path;
    // [entry]: the step counter of the entry's puzzle as the path made it; an entry whose puzzle
    // has changed since shows no more of its step.
    std::vector<int32_t> StepCounters;
};

// The puzzles of the entries: entry k holds Puzzle with the first k steps taken, the last entry
// all of them. Steps of the rules take the rules' methods, trials "backtracking 1", searched
// values "backtracking 2", so that the digits show how each cell was found.
std::vector<std::unique_ptr<TKavelo>> PathPuzzles(const TKavelo& Puzzle, const TSolutionPath& Path);

// The entries "Schritt 1" ... "Ende" of Path through Puzzle, each with its puzzle and place.
TPuzzleSession::TEntries PathEntries(const TKavelo& Puzzle, TSolutionPath Path);

// The words below the grid for entry Entry: "Schritt 3 von 120: ...", or the path's end.
QString PathEntryText(const TShownPath& Shown, size_t Entry);
// "Grad 3", and the grade's name as its tip.
QString PathGradeText(const TShownPath& Shown);
QString PathGradeTip(const TShownPath& Shown);

// Whether entry Entry marks cell (X, Y) as its step's cell, or as lying in one of its units.
bool MarksStepCell(const TShownPath& Shown, size_t Entry, int32_t X, int32_t Y);
bool MarksStepUnit(
    const TKavelo& Puzzle, const TShownPath& Shown, size_t Entry, int32_t X, int32_t Y);
