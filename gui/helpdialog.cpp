/*
 * Lays out a read-only text browser above a Close button; the owner reaches the text through
 * Document() and SetHtml(), which both work on the same browser.
 */
#include "gui/helpdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr QSize FirstSize(560, 560);

}

THelpDialog::THelpDialog(const QString& Title, QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("HelpDialog"));
    setWindowTitle(Title);
    auto* Layout = new QVBoxLayout(this);
    FText = new QTextBrowser(this);
    FText->setObjectName(QStringLiteral("HelpText"));
    // Otherwise a clicked link would make the browser load its target in place of the page.
    FText->setOpenLinks(false);
    Layout->addWidget(FText);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    Buttons->button(QDialogButtonBox::Close)->setDefault(true);
    // Close has the reject role, so the box signals it as rejected.
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Layout->addWidget(Buttons);
    resize(FirstSize);
}

QTextDocument& THelpDialog::Document() const { return *FText->document(); }

void THelpDialog::SetHtml(const QString& Html) { FText->setHtml(Html); }
