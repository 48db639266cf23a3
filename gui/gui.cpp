// The handlers of the specified commands and of "Bearbeiten", "Ansicht" and "Hilfe": each runs
// its command's sequence on the shown puzzle, long work on a copy.
#include "gui/gui.h"

#include "createparams/createparams.h"
#include "files/files.h"
#include "gui/helpdialog.h"
#include "gui/helptexts.h"
#include "gui/services.h"
#include "gui/settings.h"
#include "ui_gui.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

const char* const GivensName = "Ausgang";
const char* const SolutionName = "%1. Lösung";
const char* const OpenTitle = "Vorhandene Datei öffnen";
const char* const SaveTitle = "Datei sichern als";
const char* const HideCaption = "Kaveloverschlüsselung";
const char* const HidePrompt = "Bitte geben Sie den zu versteckenden Text ein:";
const char* const UnsolvableText = "Das Rätsel ist unlösbar";
const char* const NoStepsText = "Keine gefüllten Felder: es gibt keine Einzelschritte zu zeigen";
const char* const BadSizeText = "Ungültige Größe \"%1\": möglich sind 2, 4 und 6";
const char* const ClipboardSource = "Zwischenablage";
const char* const MissingRecentText = "Die Datei \"%1\" gibt es nicht mehr; sie wurde aus der "
                                      "Liste der zuletzt geöffneten Dateien entfernt";
const char* const BlanksText = "Diese Zeichen kommen als Leerzeichen zurück: %1.";
const char* const CutText = "Das Rätsel fasst nur %1 der %2 Zeichen; der Text endet nach „%3“.";
const char* const HideAnywayText = "Trotzdem verstecken?";
const char* const AboutText = "Kavelo %1\n\nKavelo-Rätsel erzeugen, lösen und Texte darin "
                              "verstecken.\n\nLizenz: GNU General Public License, Version 3 "
                              "oder neuer (GPL-3.0-or-later)\nQt %2";

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

std::string FileNameBytes(const QString& FileName) { return FileName.toUtf8().toStdString(); }

// The question to ask before a text is hidden, or an empty text when nothing will surprise: the
// characters that come back as blanks, and where the text is cut when only Fit of its
// characters fit.
QString HiddenTextQuestion(const QString& Typed, int32_t Fit)
{
    const QList<uint> Characters = Typed.toUcs4();
    QStringList Blanks;
    for (const uint C : Characters) {
        const QString One = QString::fromUcs4(reinterpret_cast<const char32_t*>(&C), 1);
        const std::string Byte = Utf8ToWindows1252(One.toStdString());
        const QString Quoted = QStringLiteral("„%1“").arg(One);
        if (!TKavelo::HidesAsItself(Byte.front()) && !Blanks.contains(Quoted))
            Blanks << Quoted;
    }
    QStringList Parts;
    if (!Blanks.isEmpty())
        Parts << Text(BlanksText).arg(Blanks.join(QStringLiteral(", ")));
    if (Fit < Characters.size()) {
        const QList<uint> Kept = Characters.mid(0, Fit);
        Parts << Text(CutText)
                     .arg(Fit)
                     .arg(Characters.size())
                     .arg(QString::fromUcs4(
                         reinterpret_cast<const char32_t*>(Kept.data()), Kept.size()));
    }
    if (Parts.isEmpty())
        return QString();
    return Parts.join(QLatin1Char(' ')) + QLatin1Char(' ') + Text(HideAnywayText);
}

struct TCell {
    int32_t X;
    int32_t Y;
};

// The filled cell with the smallest step above Last; of equal steps the first with X outer and
// Y inner.
std::optional<TCell> NextStep(const TKavelo& Puzzle, int32_t Last)
{
    std::optional<TCell> Next;
    for (int32_t X = 0; X < Puzzle.Side(); ++X)
        for (int32_t Y = 0; Y < Puzzle.Side(); ++Y) {
            const int32_t Step = Puzzle.GetStep(X, Y);
            if (Puzzle.GetCell(X, Y) != triUnset && Step > Last
                && (!Next || Step < Puzzle.GetStep(Next->X, Next->Y)))
                Next = TCell { X, Y };
        }
    return Next;
}

// The replay of Shown: with Givens first its givens as "Ausgang", then one snapshot per later
// cell, named by its step, in the order the cells were set.
TPuzzleSession::TEntries StepEntries(const TKavelo& Shown, bool Givens)
{
    TPuzzleSession::TEntries Entries;
    std::unique_ptr<TKavelo> Snapshot = TKavelo::Create(Shown.FBlockSize);
    const auto Keep = [&Entries, &Snapshot](const QString& Name) {
        std::unique_ptr<TKavelo> Next = Snapshot->Clone();
        Entries.push_back({ Name, std::move(Snapshot) });
        Snapshot = std::move(Next);
    };
    int32_t Last = -1;
    if (Givens) {
        for (int32_t X = 0; X < Shown.Side(); ++X)
            for (int32_t Y = 0; Y < Shown.Side(); ++Y)
                if (Shown.GetCell(X, Y) != triUnset && Shown.GetMethod(X, Y) == smFixed) {
                    Snapshot->CopyCellFrom(X, Y, Shown);
                    Last = std::max(Last, Shown.GetStep(X, Y));
                }
        Keep(Text(GivensName));
    }
    while (const std::optional<TCell> Cell = NextStep(Shown, Last)) {
        Last = Shown.GetStep(Cell->X, Cell->Y);
        Snapshot->CopyCellFrom(Cell->X, Cell->Y, Shown);
        Keep(QString::number(Last));
    }
    return Entries;
}

}

// ---- "Verwaltung" ---------------------------------------------------------------------------

void TKaveloForm::createKaveloClick()
{
    const bool Confirmed = FServices.RunModal(*FCreateParams);
    SaveSettings(); // the settings are offered again, also after "Abbrechen"
    if (Confirmed)
        GenerateFromSettings("createKavelo");
}

// A new puzzle from the settings of "erzeugen...", as the command named Action.
void TKaveloForm::GenerateFromSettings(const char* Action)
{
    const std::optional<int32_t> N = FCreateParams->BlockSize();
    if (!N)
        throw EKaveloError(Text(BadSizeText).arg(FCreateParams->SizeText()).toStdString());
    std::unique_ptr<TKavelo> Made = TKavelo::Create(*N);
    const TPositionsArray Groups = FCreateParams->SymmetryGroups(*Made);
    const TGenerateSettings Settings { SnapshotWriter(SnapshotPlaceFromEnvironment()),
        FGenerateSeed };
    const TDifficulty Difficulty = FCreateParams->Difficulty();
    Long(Action,
        [&](TProgress& Progress) { Made->Generate(Difficulty, Groups, Settings, &Progress); });
    FSession->ListAlone(ActionText(Action), std::move(Made));
    FSession->MarkSaved();
    FAids->StartGame(KindOf(Difficulty));
    ShowEntry(-1);
}

void TKaveloForm::MenuItem4Click()
{
    const std::optional<QString> Hidden
        = FServices.QueryText(this, Text(HideCaption), Text(HidePrompt));
    if (!Hidden)
        return;
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const std::string Bytes = Utf8ToWindows1252(Hidden->toStdString());
    // The hiding on the copy is also the trial that tells how much of the text fits.
    const int32_t Fit
        = Long("MenuItem4", [&](TProgress& Progress) { return Work->HideText(Bytes, &Progress); });
    if (const QString Question = HiddenTextQuestion(*Hidden, Fit);
        !Question.isEmpty() && !FServices.Ask(this, Question))
        return;
    FSession->ListAlone(ActionText("MenuItem4"), std::move(Work));
    FAids->StartGame(gkOwn);
    ShowEntry(-1);
}

void TKaveloForm::loadkaveloClick()
{
    if (const std::optional<QString> FileName = FServices.OpenFileName(this, Text(OpenTitle)))
        LoadPuzzle(*FileName);
}

// The file is read into a copy first, so that a broken one changes nothing; a file with fewer
// cells than the grid leaves the others as they were, as loading into the shown puzzle would.
void TKaveloForm::LoadPuzzle(const QString& FileName)
{
    std::unique_ptr<TKavelo> Loaded = CurrentPuzzle()->Clone();
    Loaded->LoadFromFile(FileNameBytes(FileName));
    FSession->ListAlone(ActionText("loadkavelo"), std::move(Loaded));
    FSession->MarkSaved();
    FAids->StartGame(gkOwn);
    RememberFile(FileName);
    ShowEntry(-1);
}

void TKaveloForm::RememberFile(const QString& FileName)
{
    FRecentFiles = WithRecentFile(FRecentFiles, QFileInfo(FileName).absoluteFilePath());
    SaveSettings();
    FillRecentMenu();
}

void TKaveloForm::FillRecentMenu()
{
    FRecentMenu->clear();
    for (qsizetype i = 0; i < FRecentFiles.size(); ++i) {
        const QString FileName = FRecentFiles[i];
        QAction* Item = FRecentMenu->addAction(QDir::toNativeSeparators(FileName));
        Item->setObjectName(QStringLiteral("recentFile%1").arg(i));
        connect(Item, &QAction::triggered, this,
            [this, FileName] { RunCommand([this, FileName] { OpenRecent(FileName); }); });
    }
    FRecentMenu->setEnabled(!FRecentFiles.isEmpty());
}

void TKaveloForm::OpenRecent(const QString& FileName)
{
    if (QFileInfo::exists(FileName)) {
        LoadPuzzle(FileName);
        return;
    }
    FRecentFiles.removeAll(FileName);
    SaveSettings();
    FillRecentMenu();
    FServices.ShowMessage(this, Text(MissingRecentText).arg(QDir::toNativeSeparators(FileName)));
}

void TKaveloForm::saveKaveloClick()
{
    if (const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle))) {
        CurrentPuzzle()->SaveToFile(FileNameBytes(*FileName));
        FSession->MarkSaved();
    }
}

void TKaveloForm::saveAllClick()
{
    const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle));
    if (!FileName)
        return;
    // One file per entry, named by the chosen path with the entry's name appended.
    for (int32_t i = 0; i < EntryCount(); ++i)
        EntryPuzzle(i).SaveToFile(FileNameBytes(*FileName + EntryName(i)));
    FSession->MarkSaved();
}

void TKaveloForm::MenuItem3Click()
{
    FServices.SetClipboardText(QString::fromStdString(CurrentPuzzle()->ToText()));
}

void TKaveloForm::quitClick() { close(); }

// ---- "Algorithmen" --------------------------------------------------------------------------

void TKaveloForm::singleSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Long("singleSolve", [&](TProgress& Progress) { Work->Solve(false, false, &Progress); });
    FSession->ListAlone(ActionText("singleSolve"), std::move(Work));
    ShowEntry(-1);
    ShowStatus(CurrentPuzzle()->CheckStatus());
}

// Without a solution the shown puzzle stays as it was: the search's leftovers are in the copy.
void TKaveloForm::allSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    TSolveResult Result
        = Long("allSolve", [&](TProgress& Progress) { return Work->Solve(true, true, &Progress); });
    if (!Result.Solved) {
        ResetList();
        FServices.ShowMessage(this, Text(UnsolvableText));
        return;
    }
    TPuzzleSession::TEntries Entries;
    for (size_t i = 0; i < Result.Solutions->size(); ++i)
        Entries.push_back({ Text(SolutionName).arg(i + 1), std::move((*Result.Solutions)[i]) });
    FSession->ReplaceEntries(ActionText("allSolve"), std::move(Entries));
    ShowEntry(0);
    ShowStatus(ssSolved);
}

void TKaveloForm::logicSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Work->SolveLogically();
    FSession->ListAlone(ActionText("logicSolve"), std::move(Work));
    ShowEntry(0);
    ShowStatus(CurrentPuzzle()->CheckStatus());
}

void TKaveloForm::minizeKaveloClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Long("minizeKavelo", [&](TProgress& Progress) { Work->Minimize(&Progress); });
    FSession->ListAlone(ActionText("minizeKavelo"), std::move(Work));
    ShowEntry(-1);
}

void TKaveloForm::showStepsClick()
{
    // The givens come first, but only when the last redisplay counted no empty cell.
    TPuzzleSession::TEntries Entries = StepEntries(*CurrentPuzzle(), FShownEmpty == 0);
    // An empty grid gives nothing to replay; the shown puzzle stays the one entry.
    if (Entries.empty()) {
        ResetList();
        ShowEntry(0);
        FServices.ShowMessage(this, Text(NoStepsText));
        return;
    }
    FSession->ReplaceEntries(ActionText("showSteps"), std::move(Entries));
    ShowEntry(0);
}

void TKaveloForm::MenuItem5Click()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const std::string Revealed
        = Long("MenuItem5", [&](TProgress& Progress) { return Work->RevealText(&Progress); });
    // The text comes back as lower-case letters, marks and spaces: ASCII, so Latin-1 reads it.
    FServices.ShowMessage(this, QString::fromLatin1(Revealed));
}

// ---- "Bearbeiten" ---------------------------------------------------------------------------

void TKaveloForm::undoClick()
{
    if (!FSession->Undo())
        return;
    SelectShownEntry();
    ShowEntry(-1);
}

void TKaveloForm::redoClick()
{
    if (!FSession->Redo())
        return;
    SelectShownEntry();
    ShowEntry(-1);
}

// Read as "laden..." reads a file, and as leniently.
void TKaveloForm::pasteClick()
{
    std::unique_ptr<TKavelo> Pasted = CurrentPuzzle()->Clone();
    Pasted->LoadFromBytes(FServices.ClipboardText().toUtf8().toStdString(), ClipboardSource);
    FSession->ListAlone(ActionText("pasteKavelo"), std::move(Pasted));
    FAids->StartGame(gkOwn);
    ShowEntry(-1);
}

// The chosen cells lose their texts, as deleting them by typing would.
void TKaveloForm::clearCellsClick()
{
    for (QTableWidgetItem* Item : FForm->StringGrid1->selectedItems())
        Item->setText(QString());
    TakePlayersTexts(ActionText("clearCells"));
}

// ---- "Ansicht" ------------------------------------------------------------------------------

void TKaveloForm::zoomInClick() { SetZoom(FZoom + 1); }

void TKaveloForm::zoomOutClick() { SetZoom(FZoom - 1); }

void TKaveloForm::zoomResetClick() { SetZoom(0); }

// ---- "Hilfe" --------------------------------------------------------------------------------

void TKaveloForm::rulesClick()
{
    THelpDialog Dialog(ActionText("rulesKavelo"), this);
    AddExampleImages(Dialog.Document(), FForm->StringGrid1->palette());
    Dialog.SetHtml(RulesHtml());
    FServices.RunModal(Dialog);
}

void TKaveloForm::shortcutsClick()
{
    THelpDialog Dialog(ActionText("shortcutsKavelo"), this);
    Dialog.SetHtml(ShortcutsHtml(*FForm->MainMenu1));
    FServices.RunModal(Dialog);
}

void TKaveloForm::aboutClick()
{
    FServices.ShowMessage(
        this, Text(AboutText).arg(QStringLiteral(KAVELO_VERSION), QString::fromLatin1(qVersion())));
}

// ---- Components -----------------------------------------------------------------------------

void TKaveloForm::kaveloListSelectionChange(bool User)
{
    if (User)
        ShowEntry(FForm->kaveloList->currentRow());
}

void TKaveloForm::ComboBox1Select()
{
    FDisplayMode = static_cast<TDisplayMode>(FForm->ComboBox1->currentIndex());
    SaveSettings();
    FForm->StringGrid1->viewport()->update();
}
