/*
 * Shows the program's help in a fixed-size dialog and opens the two cable plans with the desktop's
 * document viewer. The constructor lays out the browser and three buttons, then calls FormCreate.
 * FormCreate remembers the tools folder, reads the help file as UTF-8 into helpHtml_ and renders
 * it through showHelpIn. Each showEvent renders the cached text again in the current language and
 * centres the window on the main widget. openCablePlan builds its path from the remembered tools
 * folder, so it depends on FormCreate having run, and it reports whether a plan was missing or
 * could not be opened.
 */
#include "ui/windows/tformhilfe.h"
#include "ui/support/dialogkeys.h"

#include "ui/support/centring.h"
#include "ui/windows/forms.h"
#include "ui/support/helpfiles.h"
#include "model/prompts.h"
#include "model/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace {

// All three buttons share one row, with the same top and height; only left and width differ, and
// the parent takes ownership.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 432, width, 25);
    return b;
}

} // namespace

TFormHilfe::TFormHilfe(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormHilfe"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(666, 461);

    HtmlViewer = new QTextBrowser(this);
    HtmlViewer->setObjectName(QStringLiteral("HtmlViewer"));
    HtmlViewer->setGeometry(8, 8, 649, 417);
    // Links in the help that point outside it are handed to the desktop instead of being followed
    // inside the viewer.
    HtmlViewer->setOpenExternalLinks(true);
    QPalette palette = HtmlViewer->palette();
    // Base and text colours are set explicitly, so the help shows black on white whatever the
    // platform palette is.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    HtmlViewer->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    HtmlViewer->document()->setDefaultFont(font);
    HtmlViewer->document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt { font-family: 'Courier New', monospace; }"));

    Button2 = button(this, "Button2", QStringLiteral("XA-1541 Plan"), 8, 89);
    Button3 = button(this, "Button3", QStringLiteral("XP-1541  Plan"), 104, 96);
    Button1 = button(this, "Button1", QStringLiteral("Close"), 576, 81);
    connect(Button1, &QPushButton::clicked, this, &TFormHilfe::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormHilfe::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormHilfe::Button3Click);
    // Close takes both button roles that the other dialogs give to OK and Cancel.
    df::setDialogKeys(*this, Button1, Button1);

    // The help file is read once, when the windows are made at start.
    FormCreate(state().ToolsFolder);
}

void TFormHilfe::FormCreate(const QString& toolsFolder)
{
    toolsFolder_ = toolsFolder;
    const QString path = df::helpFilePath(toolsFolder, df::kHelpFile);
    // Viewer and cache are emptied first, so a file that cannot be opened leaves an empty viewer
    // and makes showHelpIn do nothing.
    HtmlViewer->clear();
    helpHtml_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    helpHtml_ = QString::fromUtf8(file.readAll());
    // The base URL is the help file itself, so relative links and images resolve against its
    // folder.
    HtmlViewer->document()->setBaseUrl(QUrl::fromLocalFile(path));
    showHelpIn(state().Language);
}

// The help holds both languages; the window shows the one of the moment.
void TFormHilfe::showHelpIn(const QString& language)
{
    if (!helpHtml_.isEmpty())
        HtmlViewer->setHtml(df::helpDocumentIn(helpHtml_, language));
}

void TFormHilfe::Button1Click()
{
    close();
}

void TFormHilfe::Button2Click()
{
    openCablePlan(df::kXaCablePlan);
}

void TFormHilfe::Button3Click()
{
    openCablePlan(df::kXpCablePlan);
}

void TFormHilfe::openCablePlan(const QString& relativePath)
{
    const QString path = df::helpFilePath(toolsFolder_, relativePath);
    const bool exists = QFile::exists(path);
    // The viewer is only tried for an existing file, and success ends here.
    if (exists && df::openDocument(path))
        return;
    // Say why: the file is missing, or nothing on this computer shows it.
    const QString language = state().Language;
    const char* const id = exists ? "TFormHilfe.msg.NoViewer" : "TFormHilfe.msg.DocumentMissing";
    // The message is looked up in the current language and falls back to the "us" text, which must
    // exist.
    const QString text = df::text(language, id).value_or(df::text(QStringLiteral("us"), id).value());
    // For the no-viewer message, %1 is the path and %2 the upper-cased suffix, so "plan.pdf" gives
    // "PDF"; the missing-file message takes only the path.
    const QString shown = exists ? text.arg(path).arg(QFileInfo(path).suffix().toUpper()) : text.arg(path);
    df::showMessage(QStringLiteral("Diskferry"), shown, df::PromptIcon::Error);
}

void TFormHilfe::showEvent(QShowEvent* event)
{
    // Rendering again on every show brings a language change made since the last showing into the
    // viewer.
    showHelpIn(state().Language);
    df::centreOn(*this, mainWindow().mainWidget());
    QDialog::showEvent(event);
}
