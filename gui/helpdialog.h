// A page of help in a dialog of its own: its text and a button that closes it (Return and Escape
// close it too).
#pragma once

#include <QDialog>

class QTextBrowser;
class QTextDocument;

class THelpDialog final : public QDialog {
    Q_OBJECT
public:
    THelpDialog(const QString& Title, QWidget* Parent);
    // The document's pictures are added before its text, which the browser lays out at once.
    QTextDocument& Document() const;
    void SetHtml(const QString& Html);

private:
    QTextBrowser* FText = nullptr;
};
