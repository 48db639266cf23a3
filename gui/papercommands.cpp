// The paper items of "Verwaltung": print, export one puzzle or the whole list, load several files
// into the list.
#include "gui/gui.h"
#include "gui/paperdialog.h"
#include "gui/services.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const ExportTitle = "Rätsel exportieren";
const char* const ExportAllTitle = "Alle Rätsel als PDF exportieren";
const char* const LoadSeveralTitle = "Mehrere Dateien öffnen";
const char* const BadSuffixText
    = "Die Datei \"%1\" endet weder auf .pdf noch auf .svg noch auf .png";
const char* const WrittenText = "Geschrieben: %1";

// Chooses the format by what follows the last dot, ignoring case: "a.b.PDF" is looked up as "pdf".
// A name without a matching suffix throws, and RunCommand shows the message.
TPaperFormat FormatOf(const QString& FileName)
{
    const QString Suffix = QFileInfo(FileName).suffix().toLower();
    for (const TPaperFormatName& Row : PaperFormatNames)
        if (Suffix == QLatin1String(Row.Word))
            return Row.Value;
    throw EKaveloError(Text(BadSuffixText).arg(FileName).toStdString());
}

} // namespace

// The shown puzzle, or with Every all entries, laid out on the worker as the command Name.
TBooklet TKaveloForm::LayOutPaper(const char* Name, bool Every, const TPaperOptions& Options)
{
    std::vector<TPaperEntry> Entries;
    for (int32_t i = 0; i < EntryCount(); ++i)
        if (Every || i == CurrentIndex())
            Entries.push_back({ EntryName(i), &EntryPuzzle(i) });
    return Long(Name, [&](TProgress& Progress) { return TBooklet(Entries, Options, &Progress); });
}

// The shown puzzle goes into a PDF, SVG or PNG file by the file's suffix; all entries into a PDF.
void TKaveloForm::ExportPaper(const char* Name, bool Every)
{
    TPaperDialog Options(ActionText(Name), Every, this);
    if (!FServices.RunModal(Options))
        return;
    const std::optional<QString> FileName
        = FServices.SaveFileName(this, Text(Every ? ExportAllTitle : ExportTitle));
    if (!FileName)
        return;
    const TPaperFormat Format = Every ? pfPdf : FormatOf(*FileName);
    ExportBooklet(LayOutPaper(Name, Every, Options.Options()), Format, *FileName);
    ShowAidMessage(Text(WrittenText).arg(QFileInfo(*FileName).fileName()));
}

void TKaveloForm::printClick()
{
    TPaperDialog Options(ActionText("printKavelo"), false, this);
    if (!FServices.RunModal(Options))
        return;
    const TBooklet Booklet = LayOutPaper("printKavelo", false, Options.Options());
    // The preview's own button opens Qt's print dialog.
    QPrinter Printer;
    QPrintPreviewDialog Preview(&Printer, this);
    Preview.setObjectName(QStringLiteral("PrintPreview"));
    connect(&Preview, &QPrintPreviewDialog::paintRequested, this,
        [&Booklet](QPrinter* Device) { Booklet.Print(*Device); });
    FServices.RunModal(Preview);
}

void TKaveloForm::exportClick() { ExportPaper("exportKavelo", false); }

void TKaveloForm::exportAllClick() { ExportPaper("exportAll", true); }

// Every file is read before the list changes, so that a broken one changes nothing.
void TKaveloForm::loadSeveralClick()
{
    const QStringList FileNames = FServices.OpenFileNames(this, Text(LoadSeveralTitle));
    if (FileNames.isEmpty())
        return;
    TPuzzleSession::TEntries Entries;
    for (const QString& FileName : FileNames) {
        std::unique_ptr<TKavelo> Loaded = TKavelo::Create(4);
        Loaded->LoadFromFile(FileName.toUtf8().toStdString());
        Entries.push_back({ QFileInfo(FileName).fileName(), std::move(Loaded) });
    }
    FSession->ReplaceEntries(ActionText("loadSeveral"), std::move(Entries));
    FSession->MarkSaved();
    FAids->StartGame(gkOwn);
    ShowEntry(0);
}
