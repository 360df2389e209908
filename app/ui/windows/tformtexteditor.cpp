/*
 * Shows lines of text in a non-modal window with a save button and a print button. A caller fills
 * it through showLines, which replaces the memo text, caption, width and font, then fits the memo
 * to the window. Saving reads the memo back through lines(), derives a .txt path from the chosen
 * name, and writes the lines with CR LF through a save file.
 */
#include "ui/windows/tformtexteditor.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "ui/windows/forms.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolButton>

namespace df {

QString proposedTextFileName(const QString& caption)
{
    // A caption "GAMES.D64 log" proposes "GAMES"; a caption whose first character is the dot
    // proposes an empty name.
    const qsizetype dot = caption.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : caption.left(dot);
}

QString textFilePath(const QString& chosen)
{
    // With no slash, lastIndexOf gives -1, so the folder is empty and the name is the whole
    // string: "log.d64.bak" becomes "log.txt", while "dir.v2/log" keeps its folder and becomes
    // "dir.v2/log.txt".
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosen.left(slash + 1);
    QString name = chosen.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return folder + name + QStringLiteral(".txt");
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error)
{
    // Written beside and renamed over, so a failed write keeps an older file whole.
    QSaveFile file(path);
    // Lines are joined with CR LF between them and none after the last. The error text is filled
    // only on failure, and only when a pointer was passed.
    const bool ok = file.open(QIODevice::WriteOnly)
                    && file.write(lines.join(QStringLiteral("\r\n")).toUtf8()) >= 0 && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace df

namespace {
// The memo stays this many pixels narrower than the window's outer width, so an outer width of 481
// gives a memo 459 wide.
constexpr int kMemoNarrowerBy = 22;
const char* const kRuler = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
const char* const kSampleHeader = "0  \"DISKFERRY CBM   \" 00 2A";
const df::Bilingual kSaveFilter{QStringLiteral("Text file (*.txt);;All (*)"), QStringLiteral("Textdatei (*.txt);;Alle (*)")};
const df::Bilingual kCannotWrite{QStringLiteral("Cannot write %1: %2"), QStringLiteral("%1 kann nicht geschrieben werden: %2")};
} // namespace

TFormTextEditor::TFormTextEditor(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormTextEditor"));
    setWindowTitle(QStringLiteral("Diskferry"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(481, 279);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/glyphs/d64save.svg")));
    SpeedButton1->setGeometry(8, 4, 25, 25);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormTextEditor::SpeedButton1Click);

    PrintButton = new QToolButton(this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    // A theme without a print icon leaves the icon null, so the button shows "P" instead.
    if (PrintButton->icon().isNull())
        PrintButton->setText(QStringLiteral("P"));
    PrintButton->setGeometry(37, 4, 25, 25);
    connect(PrintButton, &QToolButton::clicked, this, &TFormTextEditor::PrintButtonClick);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 33, 465, 240);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(16);
    font.setBold(true);
    Memo1->setFont(font);
    // An 80-column ruler and a sample header show until a caller puts its own lines in.
    Memo1->setPlainText(QString::fromLatin1(kRuler) + QLatin1Char('\n') + QString::fromLatin1(kSampleHeader));
}

void TFormTextEditor::showLines(const df::TextWindowContent& content)
{
    Memo1->clear();
    Memo1->setPlainText(content.lines.join(QLatin1Char('\n')));
    setWindowTitle(content.caption);
    if (content.width > 0)
        resize(content.width, height());
    QFont font(content.fontName);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(content.fontPixelSize);
    font.setBold(content.bold);
    Memo1->setFont(font);
    // FormShow is called directly because show() on a window that is already visible sends no show
    // event, yet the memo must still follow a new width. raise brings an already open window back
    // to the front.
    show();
    FormShow();
    raise();
}

QStringList TFormTextEditor::lines() const
{
    const QString text = Memo1->toPlainText();
    // An empty memo gives an empty list rather than a list holding one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFormTextEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormTextEditor::FormShow()
{
    // The memo follows a width a caller set.
    const int outerWidth = frameGeometry().width() > 0 ? frameGeometry().width() : width();
    Memo1->resize(std::max(0, outerWidth - kMemoNarrowerBy), Memo1->height());
}

void TFormTextEditor::SpeedButton1Click()
{
    df::FileRequest request;
    request.kind = df::FileDialogKind::Save;
    request.caption = windowTitle();
    // Falls back to the German filter when pick gives nothing for the current language.
    request.filter = df::pick(state().Language, kSaveFilter).value_or(kSaveFilter.de);
    request.proposedName = df::proposedTextFileName(windowTitle());
    const std::optional<QString> chosen = df::prompter().file(request);
    // Cancelling, or an empty choice, writes nothing.
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = df::textFilePath(*chosen);
    QString error;
    if (!df::writeTextLines(path, lines(), &error))
        df::showMessage(windowTitle(), df::inLanguage(state().Language, kCannotWrite).arg(path, error), df::PromptIcon::Error);
}

void TFormTextEditor::PrintButtonClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Printing happens only when the print dialog is accepted; the memo then prints its whole text
    // to the chosen printer.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Memo1->print(&printer);
}
