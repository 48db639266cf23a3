/*
 * Answers the windows' requests with Qt's modal dialogs, message boxes and the system clipboard.
 * The file requests share one helper, which starts in the folder remembered in the settings and
 * stores the new one after a choice; the requests for a single file take the first name of its
 * list. Each dialog runs its own event loop and returns once the user has answered, with a normal
 * cursor in place of a busy one meanwhile.
 */
#include "gui/qtservices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include "gui/settings.h"

namespace {

// Commands run under the busy cursor; a dialog the user has to answer shows the normal one.
class TArrowCursor {
public:
    // Override cursors form a stack in Qt. An arrow is pushed only over an existing override;
    // without one the widgets keep their own cursors, such as the text beam in an input field.
    TArrowCursor()
        : FPushed(QGuiApplication::overrideCursor() != nullptr)
    {
        if (FPushed)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~TArrowCursor()
    {
        // Pops just the arrow pushed above, so that the command's busy cursor shows again.
        if (FPushed)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop the stack a second time and take away the command's own cursor.
    TArrowCursor(const TArrowCursor&) = delete;
    TArrowCursor& operator=(const TArrowCursor&) = delete;

private:
    bool FPushed;
};

const char* const SuffixFilter = "Kavelo-Spielstände (*.%1)";

// The chosen files, none on cancel; the dialog starts in the folder of the last file chosen.
QStringList RunFileDialog(QWidget* Parent, const QString& Title, QFileDialog::AcceptMode Mode,
    QFileDialog::FileMode Files = QFileDialog::AnyFile, const QString& Suffix = QString())
{
    // Declared before the dialog and so destroyed after it: the arrow stays until the dialog is
    // gone.
    TArrowCursor Arrow;
    QFileDialog Dialog(Parent, Title);
    Dialog.setAcceptMode(Mode);
    // Neither single-file dialog insists on an existing file nor asks before overwriting one.
    Dialog.setFileMode(Files);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A typed name gets the suffix when saved, so that the file shows under the filter; a file
    // to open is taken as named.
    if (!Suffix.isEmpty())
        Dialog.setNameFilter(QString::fromUtf8(SuffixFilter).arg(Suffix));
    if (!Suffix.isEmpty() && Mode == QFileDialog::AcceptSave)
        Dialog.setDefaultSuffix(Suffix);
    QSettings Settings;
    // With nothing stored, the dialog keeps Qt's own starting folder.
    if (const QString Folder = Settings.value(SettingsKeys::LastFolder).toString();
        !Folder.isEmpty())
        Dialog.setDirectory(Folder);
    // An accepted dialog without a file counts as cancelled, so the first name can be taken below.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return {};
    const QStringList Chosen = Dialog.selectedFiles();
    // Reached only after a choice, so cancelling keeps the old folder. A chosen "/a/b/c.txt"
    // stores "/a/b", for opening and saving alike.
    Settings.setValue(SettingsKeys::LastFolder, QFileInfo(Chosen.constFirst()).absolutePath());
    return Chosen;
}

std::optional<QString> FirstOf(const QStringList& Files)
{
    return Files.isEmpty() ? std::nullopt : std::optional<QString>(Files.constFirst());
}

void RunMessageBox(QWidget* Parent, QMessageBox::Icon Icon, const QString& Text)
{
    TArrowCursor Arrow;
    QMessageBox Box(Icon, QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok, Parent);
    Box.exec();
}

}

bool InstallGermanQtTranslations(QTranslator& Translator)
{
    // A failed load skips the installation. Qt does not take ownership, so Translator must live as
    // long as its texts are wanted.
    return Translator.load(
               QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&Translator);
}

std::optional<QString> TQtServices::OpenFileName(
    QWidget* Parent, const QString& Title, const QString& Suffix)
{
    // AnyFile also lets a name through that does not exist, so the caller must be ready for a file
    // it cannot open.
    return FirstOf(
        RunFileDialog(Parent, Title, QFileDialog::AcceptOpen, QFileDialog::AnyFile, Suffix));
}

QStringList TQtServices::OpenFileNames(QWidget* Parent, const QString& Title)
{
    return RunFileDialog(Parent, Title, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

std::optional<QString> TQtServices::SaveFileName(
    QWidget* Parent, const QString& Title, const QString& Suffix)
{
    return FirstOf(
        RunFileDialog(Parent, Title, QFileDialog::AcceptSave, QFileDialog::AnyFile, Suffix));
}

std::optional<QString> TQtServices::QueryText(
    QWidget* Parent, const QString& Caption, const QString& Prompt)
{
    TArrowCursor Arrow;
    bool Ok = false;
    const QString Text
        = QInputDialog::getText(Parent, Caption, Prompt, QLineEdit::Normal, QString(), &Ok);
    // Ok tells cancel from an empty answer: OK on an empty line returns an empty text, not
    // nullopt.
    if (!Ok)
        return std::nullopt;
    return Text;
}

bool TQtServices::RunModal(QDialog& Dialog)
{
    TArrowCursor Arrow;
    // The dialog stays the caller's, who can still read its fields after this returns.
    return Dialog.exec() == QDialog::Accepted;
}

void TQtServices::ShowMessage(QWidget* Parent, const QString& Text)
{
    RunMessageBox(Parent, QMessageBox::Information, Text);
}

void TQtServices::ShowError(QWidget* Parent, const QString& Text)
{
    RunMessageBox(Parent, QMessageBox::Critical, Text);
}

TSaveChoice TQtServices::AskToSave(QWidget* Parent, const QString& Question)
{
    TArrowCursor Arrow;
    QMessageBox Box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), Question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    Box.setDefaultButton(QMessageBox::Save);
    switch (Box.exec()) {
    case QMessageBox::Save:
        return TSaveChoice::Save;
    case QMessageBox::Discard:
        return TSaveChoice::Discard;
    // Closing the box or pressing Escape gives Cancel too, so neither discards changes.
    default:
        return TSaveChoice::Cancel;
    }
}

bool TQtServices::Ask(QWidget* Parent, const QString& Question)
{
    TArrowCursor Arrow;
    QMessageBox Box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), Question,
        QMessageBox::Yes | QMessageBox::No, Parent);
    // Enter without a choice means No, and so does Escape, which Qt maps to the only refusing
    // button.
    Box.setDefaultButton(QMessageBox::No);
    return Box.exec() == QMessageBox::Yes;
}

QString TQtServices::ClipboardText() { return QGuiApplication::clipboard()->text(); }

void TQtServices::SetClipboardText(const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
}
