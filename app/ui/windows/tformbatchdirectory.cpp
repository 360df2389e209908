/*
 * Runs the Directorygrabber dialog: the user picks an image folder, whose image names from
 * direxport::batchImageNames are kept in a hidden list, then chooses one combined document or one
 * text file per image, optionally in another folder. SpeedButton2Click builds a BatchRequest and
 * runs direxport::runBatch inside the main window's frame, with hooks that move the progress bar
 * and poll CancelRequested. It then reports a missing image tool, unwritable and unreadable files,
 * and shows the combined document in the shared text window. running_ locks the buttons and turns
 * closing or Escape into a cancel request while the batch runs.
 */
#include "ui/windows/tformbatchdirectory.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "operations/editors/directoryexport.h"
#include "runner/scriptrunner.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/tformtexteditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

constexpr int kTextWindowWidth = 323;
constexpr int kTwelvePoints = 16;        // Courier New 12 pt at 96 dpi
constexpr int kPauseAfterLastMs = 500;   // the full bar stays a moment

const Bilingual kSelectFolder{QStringLiteral("Select folder..."), QStringLiteral("Ordner wählen...")};
const Bilingual kOneDocument{QStringLiteral("Create all directories in one text file"),
                             QStringLiteral("Erstelle alle Directorys in einer Textdatei")};
const Bilingual kFilePerImage{QStringLiteral("Create text file for each image, in the same folder"),
                              QStringLiteral("Erstelle je Image eine Textdatei, im gleichen Ordner")};
const Bilingual kDestination{QStringLiteral("Set destination folder for text files"),
                             QStringLiteral("Setze Zielverzeichnis für Textdokumente")};
const Bilingual kCancel{QStringLiteral(" Cancel"), QStringLiteral("Abbruch")};
const Bilingual kRun{QStringLiteral("  Run"), QStringLiteral("Ausführen")};
const Bilingual kImageFolderCaption{QStringLiteral("Select image folder to process..."),
                                    QStringLiteral("Wähle Image-Verzeichnis...")};
const Bilingual kDestinationCaption{QStringLiteral("Select destination folder for text documents..."),
                                    QStringLiteral("Wähle Zielverzeichnis für Textdokumente...")};
const Bilingual kNoImages{QStringLiteral("Selected folder contains no images to process!"),
                          QStringLiteral("Ausgewähltes Verzeichnis enthält keine Disk-Images!")};
const Bilingual kUserAbort{QStringLiteral("User abort!"), QStringLiteral("Benutzerabbruch!")};
// The unreadable and unwritable heads end with a line break, so the names joined after them start
// on a new line.
const Bilingual kUnreadable{QStringLiteral("These images could not be read and have no text file:\n\r"),
                            QStringLiteral("Diese Images konnten nicht gelesen werden und haben keine Textdatei:\n\r")};
const Bilingual kUnwritable{QStringLiteral("These text files could not be written:\n\r"),
                            QStringLiteral("Diese Textdateien konnten nicht geschrieben werden:\n\r")};
const Bilingual kNoImageTool{
    QStringLiteral("The image tool c1541 could not be started.\n\rPlease check the tools folder."),
    QStringLiteral(
        "Das Image-Programm c1541 konnte nicht gestartet werden.\n\rBitte den Programmordner \"bin\" prüfen.")};

const Bilingual kNotIntoTools{
    QStringLiteral("The text files cannot be written into the program's tools folder.\n\r"
                   "Please set a destination folder for the text files."),
    QStringLiteral("Die Textdateien können nicht in den Programmordner \"bin\" geschrieben werden.\n\r"
                   "Bitte ein Zielverzeichnis für die Textdokumente setzen.")};

const QString kCaption = QStringLiteral("Diskferry");

// Makes a text-only tool button at a fixed place; the dialog is laid out by coordinates at a fixed
// size of 410 by 190.
QToolButton* speedButton(QWidget* parent, const char* name, const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Asks for a folder starting at startFolder; callers treat both no value and an empty string as no
// choice.
std::optional<QString> chooseFolder(const QString& dialogCaption, const QString& startFolder)
{
    FileRequest request;
    request.kind = FileDialogKind::Folder;
    request.caption = dialogCaption;
    request.folder = startFolder;
    return prompter().file(request);
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

// The document is named after the image folder, in the caption and so in the
// file name the text window proposes; never after an earlier export.
QString documentCaption(const QString& imageFolder)
{
    // For D:/disks/ dirName gives disks, so the caption is disks.txt; an empty dirName falls back
    // to Directorygrabber.txt.
    const QString name = QDir(imageFolder).dirName();
    return (name.isEmpty() ? QStringLiteral("Directorygrabber") : name) + QStringLiteral(".txt");
}

void showText(const QStringList& lines, const QString& imageFolder)
{
    TextWindowContent content;
    content.caption = documentCaption(imageFolder);
    content.lines = lines;
    content.width = kTextWindowWidth;
    content.fontName = QStringLiteral("courier new");
    content.fontPixelSize = kTwelvePoints;
    content.bold = true;
    // Modal over the batch dialog, so it can be read, saved and closed; once
    // closed it is an ordinary window again for the other callers.
    FormTextEditor->hide();
    // Qt applies a modality change only when the window is shown again, which is why the window
    // was hidden first.
    FormTextEditor->setWindowModality(Qt::ApplicationModal);
    // The single-shot connection removes itself after the first finished signal, so each call
    // resets the modality once and connections do not pile up.
    QObject::connect(
        FormTextEditor, &QDialog::finished, FormTextEditor, [] { FormTextEditor->setWindowModality(Qt::NonModal); },
        Qt::SingleShotConnection);
    FormTextEditor->showLines(content);
}

}   // namespace

QString TFormBatchDirectory::language() const
{
    return state().Language;
}

// The dialog's own captions: English for "us", German otherwise.
QString TFormBatchDirectory::caption(const Bilingual& text) const
{
    return language() == QLatin1String("us") ? text.us : text.de;
}

// Prompt texts use the shared inLanguage rule rather than caption's us-or-German split.
QString TFormBatchDirectory::message(const Bilingual& text) const
{
    return inLanguage(language(), text);
}

TFormBatchDirectory::TFormBatchDirectory(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormBatchDirectory"));
    setWindowTitle(QStringLiteral("Directorygrabber"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(410, 190);

    SpeedButton1 = speedButton(this, "SpeedButton1", {8, 8, 140, 25});
    LabelImageFolder = new QLabel(this);
    LabelImageFolder->setObjectName(QStringLiteral("LabelImageFolder"));
    LabelImageFolder->setGeometry(156, 8, 246, 25);
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(8, 42, 394, 18);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(8, 62, 394, 18);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(24, 84, 378, 18);
    // The destination option only applies to per-image files, and RadioButton1 starts checked, so
    // the option starts disabled until RadioButton1Click enables it.
    CheckBox1->setEnabled(false);
    EditImagePfad = new QLineEdit(this);
    EditImagePfad->setObjectName(QStringLiteral("EditImagePfad"));
    EditImagePfad->setGeometry(24, 106, 340, 21);
    EditImagePfad->setEnabled(false);
    SpeedButton4 = speedButton(this, "SpeedButton4", {370, 106, 32, 21});
    SpeedButton4->setText(QStringLiteral(". . ."));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 136, 394, 15);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    SpeedButton3 = speedButton(this, "SpeedButton3", {8, 158, 120, 25});
    // Cancel is enabled only while a batch runs.
    SpeedButton3->setEnabled(false);
    SpeedButton2 = speedButton(this, "SpeedButton2", {282, 158, 120, 25});
    // Holds the names only; it lies outside the visible area in the design.
    ListBoxImages = new QListWidget(this);
    ListBoxImages->setObjectName(QStringLiteral("ListBoxImages"));
    ListBoxImages->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormBatchDirectory::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormBatchDirectory::SpeedButton4Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormBatchDirectory::CheckBox1Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TFormBatchDirectory::RadioButton1Click);
    // Both radio buttons share one handler, which reads only RadioButton1's state.
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormBatchDirectory::RadioButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormBatchDirectory::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormBatchDirectory::SpeedButton3Click);
    setDialogKeys(*this, SpeedButton2, SpeedButton3);
    // Captions are set here already and again on every show, so they follow the current language.
    FormShow();
}

void TFormBatchDirectory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormBatchDirectory::FormShow()
{
    SpeedButton1->setText(caption(kSelectFolder));
    RadioButton1->setText(caption(kOneDocument));
    RadioButton2->setText(caption(kFilePerImage));
    CheckBox1->setText(caption(kDestination));
    SpeedButton3->setText(caption(kCancel));
    SpeedButton2->setText(caption(kRun));
    showImageFolder();
    // Clears any cancel request left over from an earlier run, so the next batch does not stop at
    // once.
    CancelRequested = 0;
}

void TFormBatchDirectory::showImageFolder()
{
    const QString folder = QDir::toNativeSeparators(ImageFolder);
    // The path is elided in the middle to the label's width, keeping its start and end visible;
    // the tooltip holds it whole.
    LabelImageFolder->setText(
        LabelImageFolder->fontMetrics().elidedText(folder, Qt::ElideMiddle, LabelImageFolder->width()));
    LabelImageFolder->setToolTip(folder);
}

void TFormBatchDirectory::SpeedButton1Click()
{
    if (running_)
        return;
    // The list is emptied before asking, so dismissing the folder dialog leaves nothing to run
    // until a folder is chosen.
    ListBoxImages->clear();
    const std::optional<QString> chosen = chooseFolder(message(kImageFolderCaption), ImageFolder);
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = withSeparator(*chosen);
    ListBoxImages->addItems(direxport::batchImageNames(folder));
    // With the destination option on, choosing a new image folder resets the destination to that
    // folder.
    if (CheckBox1->isChecked())
        EditImagePfad->setText(folder);
    // The folder is adopted even when it holds no images; the warning follows afterwards.
    ImageFolder = folder;
    showImageFolder();
    if (ListBoxImages->count() == 0)
        showMessage(kCaption, message(kNoImages), PromptIcon::Warning);
}

void TFormBatchDirectory::RadioButton1Click()
{
    // One document has no per-image destination, so the option is cleared and locked.
    if (RadioButton1->isChecked()) {
        CheckBox1->setChecked(false);
        CheckBox1->setEnabled(false);
    } else {
        CheckBox1->setEnabled(true);
    }
}

void TFormBatchDirectory::CheckBox1Click()
{
    // Checking asks for the folder at once; if the field then names no existing folder, for
    // example because the choice was dismissed with it empty, the box goes back to unchecked.
    if (CheckBox1->isChecked())
        SpeedButton4Click();
    if (!QFileInfo(EditImagePfad->text()).isDir())
        CheckBox1->setChecked(false);
}

void TFormBatchDirectory::SpeedButton4Click()
{
    if (!CheckBox1->isChecked() || running_)
        return;
    if (const std::optional<QString> chosen = chooseFolder(message(kDestinationCaption), EditImagePfad->text());
        chosen && !chosen->isEmpty())
        EditImagePfad->setText(*chosen);
}

void TFormBatchDirectory::SpeedButton3Click()
{
    // Only raises the flag; the running batch polls it through hooks.cancelRequested and stops
    // after the image in hand.
    CancelRequested = 1;
}

void TFormBatchDirectory::SpeedButton2Click()
{
    // Does nothing with no images, during this dialog's own batch, or while the shared state
    // reports Busy.
    if (ListBoxImages->count() == 0 || running_ || state().Busy == 1)
        return;
    QStringList names;
    for (int i = 0; i < ListBoxImages->count(); ++i)
        names << ListBoxImages->item(i)->text();

    direxport::BatchRequest request;
    request.imageFolder = ImageFolder;
    request.imageNames = names;
    request.onePerImage = RadioButton2->isChecked();
    // A destination is passed only for per-image files with the option on; otherwise it stays
    // empty and the files go beside the images.
    if (request.onePerImage && CheckBox1->isChecked())
        request.destinationFolder = EditImagePfad->text();
    request.language = language();
    // The tools folder holds the working files ("temp.txt", "Dir.txt", ...):
    // no text file named after an image may land there.
    const QString textFolder = request.destinationFolder.isEmpty() ? ImageFolder : request.destinationFolder;
    // Both paths are canonicalised, so spellings with or without a trailing separator, or a link,
    // still count as the tools folder; the one-document mode writes no per-image files and is not
    // checked.
    if (request.onePerImage
        && QFileInfo(textFolder).canonicalFilePath() == QFileInfo(state().ToolsFolder).canonicalFilePath()) {
        showMessage(kCaption, message(kNotIntoTools), PromptIcon::Warning);
        return;
    }

    direxport::BatchOutcome outcome;
    // Busy shuts the other commands out; the tools folder is current for the image tool.
    mainWindow().runInFrame([&] {
        // running_ and the button swap are set inside the frame, so they hold just while runBatch
        // runs: Cancel becomes usable, Run does not.
        running_ = true;
        SpeedButton3->setEnabled(true);
        SpeedButton2->setEnabled(false);
        ProgressBar1->setValue(0);
        // Example: 3 of 4 images done gives 3 * 100 / 4 = 75; the integer division rounds down, so
        // 1 of 3 gives 33.
        direxport::BatchHooks hooks;
        // Whole images done, as a share of all: the bar moves for any count.
        hooks.progress = [this](int done, int count) { ProgressBar1->setValue(done * 100 / count); };
        // CancelRequested is set by Cancel, by Escape and by closing the window.
        hooks.cancelRequested = [this] { return CancelRequested == 1; };
        outcome = direxport::runBatch(request, hooks);
        running_ = false;
        SpeedButton3->setEnabled(false);
        SpeedButton2->setEnabled(true);
    });

    // A missing image tool ends the report here, with the bar back at zero and no other list
    // shown.
    if (outcome.toolMissing) {
        ProgressBar1->setValue(0);
        showMessage(QStringLiteral("Error!"), message(kNoImageTool), PromptIcon::Error);
        return;
    }
    if (!outcome.unwritable.isEmpty())
        showMessage(kCaption, message(kUnwritable) + outcome.unwritable.join(QStringLiteral("\n\r")),
                    PromptIcon::Warning);
    // The unreadable list is reported only for per-image files.
    if (request.onePerImage && !outcome.unreadable.isEmpty())
        showMessage(kCaption, message(kUnreadable) + outcome.unreadable.join(QStringLiteral("\n\r")),
                    PromptIcon::Warning);

    // After a cancel the flag is cleared for the next run, and in one-document mode the document
    // gathered so far is still shown.
    if (outcome.cancelled) {
        CancelRequested = 0;
        showMessage(kCaption, message(kUserAbort), PromptIcon::Warning);
        ProgressBar1->setValue(0);
        if (!request.onePerImage)
            showText(outcome.document, ImageFolder);
        return;
    }
    ProgressBar1->setValue(100);
    // Events are processed first, so the full bar is painted before the pause and before the text
    // window opens.
    runnerProcessMessages();
    runnerSleep(kPauseAfterLastMs);
    if (!request.onePerImage)
        showText(outcome.document, ImageFolder);
    ProgressBar1->setValue(0);
}

// While a batch runs, closing the dialog stops the batch after the image in
// hand; the dialog stays open to say how it ended.
void TFormBatchDirectory::closeEvent(QCloseEvent* event)
{
    if (running_) {
        CancelRequested = 1;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormBatchDirectory::reject()
{
    // Escape or any other reject during a batch becomes a cancel request as well, and the dialog
    // stays open.
    if (running_) {
        CancelRequested = 1;
        return;
    }
    QDialog::reject();
}
