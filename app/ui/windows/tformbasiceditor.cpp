#include "ui/windows/tformbasiceditor.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "operations/editors/basicprogram.h"
#include "operations/editors/emulatorstart.h"
#include "runner/workfiles.h"
#include "tools/copies/filecopy.h"
#include "tools/emulator/emulator.h"
#include "tools/petcat/petcat.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/basichighlighter.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/tformbasicwahl.h"
#include "ui/windows/tformeinstellungen.h"
#include "ui/windows/tformsaveas.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

using namespace df;

namespace {

const Bilingual kConvertError{QStringLiteral("Error while converting file!"),
                              QStringLiteral("Fehler beim Convertieren der Datei!")};
const Bilingual kWriteError{QStringLiteral("Error while writing file!"),
                            QStringLiteral("Fehler beim speichern der Datei!")};
const Bilingual kEmulatorPath{
    QStringLiteral("Could not found Vice emulator path, or path is wrong!\n\r \n\rWould you like to set path now?"),
    QStringLiteral("Der Pfad zum Vice-Emulator wurde in Extras/Einstellungen noch nicht angegeben, oder er hat sich "
                   "geändert!\n\r \n\rMöchtest du den Pfad jetzt angeben?")};
const Bilingual kNoEmulator{QStringLiteral("Could not found Vice emulator!"),
                            QStringLiteral("Der Pfad zum Vice-Emulator wurde in Extras/Einstellungen noch nicht "
                                           "angegeben, oder er hat sich geändert!")};
const Bilingual kOldProgramKept{QStringLiteral("The image still holds the program as it was."),
                                QStringLiteral("Das Image enthält das Programm unverändert.")};
const Bilingual kTrailingMoved{
    QStringLiteral("The %1 bytes after the program's end now load at $%2 (before: $%3)."),
    QStringLiteral("Die %1 Bytes nach dem Programmende liegen jetzt ab $%2 (vorher: $%3).")};
const Bilingual kReplaceExport{QStringLiteral("%1 already exists.\n\rReplace it?"),
                               QStringLiteral("%1 existiert bereits.\n\rSoll die Datei ersetzt werden?")};

struct Captions {
    const char* save;
    const char* close;
    const char* saveAs;
    const char* syntax;
};
const Captions kUs{"   Save", "   Close", "   Save as...", "Use syntax highlighting"};
const Captions kDe{"Speichern", " Schließen", "Speichern unter...", "Benutze Syntaxhervorhebung"};

// The emulator of each machine of the combo box, in its order.
struct MachineEmulator {
    QString MainState::* path;
    const char* program;
};
const MachineEmulator kEmulators[] = {
    {&MainState::X64Path, "x64"},
    {&MainState::Xplus4Path, "xplus4"},
    {&MainState::X128Path, "x128"},
};

QString hexAddress(int address) { return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper(); }

} // namespace

void TFormBASICEditor::tell(const Bilingual& text, const QString& detail) const
{
    QString message = inLanguage(language(), text);
    if (!detail.isEmpty())
        message += QStringLiteral("\n\r") + detail;
    showMessage(QStringLiteral("Diskferry"), message, PromptIcon::Warning);
}

ConsoleOptions TFormBASICEditor::console() const
{
    return {state().ConsoleShowMode, mainWindow().holdConsoleOpen()};
}

namespace {

QToolButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The size of the text file the lines make (each ends in CR LF).
qint64 textSize(const QStringList& lines)
{
    qint64 size = 0;
    for (const QString& line : lines)
        size += line.toLocal8Bit().size() + 2;
    return size;
}

// The export's file: the chosen name cut before its first dot, then ".txt";
// dots in folder names stay.
QString exportPath(const QString& chosen)
{
    const QFileInfo info(chosen);
    QString name = info.fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return info.dir().filePath(name + QStringLiteral(".txt"));
}

} // namespace

TFormBASICEditor::TFormBASICEditor(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormBASICEditor"));
    setWindowTitle(QStringLiteral("BASIC-Editor"));
    // No border icons: Close is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(777, 471);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    highlighter_ = new editors::BasicHighlighter(RichEdit1->document());

    SpeedButton4 = button(this, "SpeedButton4", QStringLiteral("Import"));
    SpeedButton5 = button(this, "SpeedButton5", QStringLiteral("Export"));
    StaticTextImpEx = label(this, "StaticTextImpEx", QStringLiteral("<---  Import/Export Basic text files"));
    StaticText3 = label(this, "StaticText3", QStringLiteral("Spalte"));
    StaticText1 = label(this, "StaticText1", QStringLiteral("0"));
    StaticText4 = label(this, "StaticText4", QStringLiteral("Zeile"));
    StaticText2 = label(this, "StaticText2", QStringLiteral("0"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("C64"), QStringLiteral("Plus4"), QStringLiteral("C128")});
    ComboBox1->setCurrentIndex(0);
    SpeedButton6 = button(this, "SpeedButton6", QStringLiteral(" RUN"));
    QFont bold = SpeedButton6->font();
    bold.setBold(true);
    SpeedButton6->setFont(bold);
    SpeedButton2 = button(this, "SpeedButton2", QStringLiteral("   Close"));
    CheckBoxSyntax = new QCheckBox(QStringLiteral("Use syntax highlighting"), this);
    CheckBoxSyntax->setObjectName(QStringLiteral("CheckBoxSyntax"));
    CheckBoxSyntax->setChecked(true);   // as the settings start; the main window sets it from them
    StaticTextSave = label(this, "StaticTextSave", QStringLiteral("Save to current disk image  --->"));
    SpeedButton3 = button(this, "SpeedButton3", QStringLiteral("   Save as..."));
    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("   Save"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy = PopupMenu1->addAction(QStringLiteral("Kopieren      "));
    copy->setObjectName(QStringLiteral("Kopieren1"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = PopupMenu1->addAction(QStringLiteral("Einfügen     "));
    paste->setObjectName(QStringLiteral("Einfgen1"));
    paste->setShortcut(QKeySequence::Paste);
    connect(copy, &QAction::triggered, this, &TFormBASICEditor::Kopieren1Click);
    connect(paste, &QAction::triggered, this, &TFormBASICEditor::Einfgen1Click);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(RichEdit1->mapToGlobal(at)); });

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton4, SpeedButton5, StaticTextImpEx})
        top->addWidget(w);
    top->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{StaticText3, StaticText1, StaticText4, StaticText2, ComboBox1,
                                                      SpeedButton6})
        top->addWidget(w);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton2, CheckBoxSyntax})
        bottom->addWidget(w);
    bottom->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{StaticTextSave, SpeedButton3, SpeedButton1})
        bottom->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFormBASICEditor::SpeedButton6Click);
    connect(ComboBox1, &QComboBox::activated, this, &TFormBASICEditor::ComboBox1Click);
    connect(CheckBoxSyntax, &QCheckBox::toggled, this, &TFormBASICEditor::CheckBoxSyntaxClick);
    connect(RichEdit1, &QPlainTextEdit::cursorPositionChanged, this, &TFormBASICEditor::RichEdit1Change);
}

void TFormBASICEditor::setProgram(const QStringList& lines)
{
    RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
    RichEdit1->moveCursor(QTextCursor::Start);
}

QStringList TFormBASICEditor::programLines() const
{
    // One block is one program line, whatever the window's width.
    QStringList lines;
    for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

void TFormBASICEditor::setKeywords(const QStringList& keywords) { highlighter_->setKeywords(keywords); }

void TFormBASICEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormBASICEditor::FormShow()
{
    resize(width(), 505);
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const Captions* captions = language() == QLatin1String("us")   ? &kUs
                               : language() == QLatin1String("de") ? &kDe
                                                                   : nullptr;
    if (captions) {
        SpeedButton1->setText(QString::fromUtf8(captions->save));
        SpeedButton2->setText(QString::fromUtf8(captions->close));
        SpeedButton3->setText(QString::fromUtf8(captions->saveAs));
        CheckBoxSyntax->setText(QString::fromUtf8(captions->syntax));
    }
    highlighter_->setActive(CheckBoxSyntax->isChecked());
    RichEdit1->setFocus();
}

void TFormBASICEditor::SpeedButton1Click()
{
    if (isJa(state().NewBasicProgram)) {
        SpeedButton3Click();
        return;
    }
    const petcat::BasicVersion* checked = FormBASICWahl->checkedVersion();
    const petcat::BasicVersion& version = checked ? *checked : petcat::versions().front();
    editors::SaveRequest request;
    request.lines = programLines();
    request.cbmName = state().SelectedName;
    request.toPrgSwitch = QString::fromLatin1(version.toPrgSwitch);
    const QStringList listed = mainWindow().paneLines(PaneSide::Left);
    request.replacing = ProgramInImage || std::any_of(listed.begin(), listed.end(), [this](const QString& line) {
                            return names::lineName(line) == state().SelectedName;
                        });
    request.trailingBytes = TrailingBytes;
    request.console = console();
    const editors::SaveOutcome outcome = editors::saveIntoImage(request);
    switch (outcome.result) {
    case editors::SaveResult::Saved:
        state().ImageModified = QStringLiteral("ja");
        ProgramInImage = true;
        noteMovedTrailingBytes(outcome.trailingAddress);
        break;
    case editors::SaveResult::TextNotWritten:
        tell(kWriteError);
        break;
    case editors::SaveResult::NotConverted:
        tell(kConvertError, outcome.converterMessage);
        break;
    case editors::SaveResult::NotWritten: {
        QString detail = outcome.converterMessage;
        if (request.replacing)
            detail += (detail.isEmpty() ? QString() : QStringLiteral("\n\r")) + inLanguage(language(), kOldProgramKept);
        tell(kWriteError, detail);
        break;
    }
    }
}

void TFormBASICEditor::noteMovedTrailingBytes(int address)
{
    if (TrailingBytes.isEmpty() || address == TrailingAddress)
        return;
    showMessage(QStringLiteral("Note!"),
                inLanguage(language(), kTrailingMoved)
                    .arg(TrailingBytes.size())
                    .arg(hexAddress(address), hexAddress(TrailingAddress)),
                PromptIcon::Information);
    TrailingAddress = address;
}

void TFormBASICEditor::SpeedButton2Click()
{
    unsetCursor();
    state().DialogCancelled = 1;
    done(Rejected);
}

void TFormBASICEditor::reject()
{
    // Escape does not close the editor and lose the text; Close does.
}

void TFormBASICEditor::SpeedButton3Click()
{
    if (isJa(state().NewBasicProgram)) {
        FormBASICWahl->exec();
        if (state().DialogCancelled == 1) {
            state().DialogCancelled = 0;
            return;
        }
    }
    const QString nameBefore = state().SelectedName;
    FormSaveAs->exec();
    if (state().DialogCancelled == 1) {
        // Nothing was written: the program keeps the name it has in the image.
        state().DialogCancelled = 0;
        state().SelectedName = nameBefore;
        return;
    }
    state().SelectedName = FormSaveAs->Edit1->text();
    setWindowTitle(state().SelectedName);
    const bool wasNew = isJa(state().NewBasicProgram);
    state().NewBasicProgram = QStringLiteral("nein");
    ProgramInImage = false;   // a new name: no file of it to replace
    SpeedButton1Click();
    if (!ProgramInImage) {
        if (wasNew)
            state().NewBasicProgram = QStringLiteral("ja");
        return;
    }
    if (mainWindow().autoRefreshOff()) {
        // The left pane by hand: the new line and the free blocks.
        const int blocks = roundHalfEven((double(textSize(programLines())) + 110.0) / 1000.0 * 3.95);
        mainWindow().addLeftLine(names::listLine(blocks, state().SelectedName, QStringLiteral("prg")), blocks);
    }
}

void TFormBASICEditor::SpeedButton4Click()
{
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.filter =
        inLanguage(language(), {QStringLiteral("Text (*.txt);;All (*)"), QStringLiteral("Text (*.txt);;Alle (*)")});
    const std::optional<QString> chosen = prompter().file(request);
    if (!chosen)
        return;
    const std::optional<QStringList> lines = readAnsiLines(*chosen);
    if (!lines) {
        tell(kWriteError);
        return;
    }
    setProgram(*lines);
}

void TFormBASICEditor::SpeedButton5Click()
{
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = QStringLiteral("Text (*.txt)");
    const QString caption = windowTitle();
    const int dot = caption.indexOf(QLatin1Char('.'));
    request.proposedName = dot >= 0 ? caption.left(dot) : QString();
    const std::optional<QString> chosen = prompter().file(request);
    if (!chosen)
        return;
    const QString target = exportPath(*chosen);
    // The dialog confirmed its own name; another existing file is asked about.
    if (target != *chosen && QFileInfo::exists(target)
        && showMessage(QStringLiteral("Diskferry"), inLanguage(language(), kReplaceExport).arg(target),
                       PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No)
               != PromptAnswer::Yes)
        return;
    // Written beside, then put in place: a failed write leaves the old file.
    const QString beside = target + QStringLiteral(".new");
    const bool written = writeAnsiLines(beside, programLines())
                         && (!QFileInfo::exists(target) || QFile::remove(target)) && QFile::rename(beside, target);
    if (!written) {
        QFile::remove(beside);
        tell(kWriteError);
    }
}

void TFormBASICEditor::SpeedButton6Click()
{
    const int machine = std::clamp(ComboBox1->currentIndex(), 0, 2);
    const MachineEmulator& wanted = kEmulators[machine];
    auto choose = [&] {
        return emulator::choose(state().ViceFolder, state().*wanted.path, QString::fromLatin1(wanted.program),
                                state().ToolsFolder);
    };
    emulator::Choice choice = choose();
    if (choice.configuredMissing
        && showMessage(QStringLiteral("Diskferry!"), inLanguage(language(), kEmulatorPath), PromptIcon::Question,
                       PromptButtons::YesNo, PromptAnswer::Yes)
               == PromptAnswer::Yes) {
        FormEinstellungen->ButtonViceClick();
        FormEinstellungen->Button1Click();
        choice = choose();
    }
    editors::ConvertRequest request;
    request.lines = programLines();
    request.toPrgSwitch =
        QString::fromLatin1(petcat::runVersion(static_cast<petcat::Machine>(machine)).toPrgSwitch);
    request.prgFile = workfiles::kHandOverProgram;
    request.trailingBytes = TrailingBytes;
    request.console = console();
    const editors::SaveOutcome outcome = editors::convertToPrg(request);
    if (outcome.result == editors::SaveResult::TextNotWritten) {
        tell(kWriteError);
        return;
    }
    if (outcome.result == editors::SaveResult::NotConverted) {
        tell(kConvertError, outcome.converterMessage);
        return;
    }
    if (!editors::startEmulator(choice.program, workfiles::kHandOverProgram, state().ToolsFolder))
        tell(kNoEmulator);
}

void TFormBASICEditor::ComboBox1Click() { FormBASICWahl->checkMachine(ComboBox1->currentIndex()); }

void TFormBASICEditor::CheckBoxSyntaxClick() { highlighter_->setActive(CheckBoxSyntax->isChecked()); }

void TFormBASICEditor::RichEdit1Change()
{
    const QTextCursor caret = RichEdit1->textCursor();
    StaticText1->setText(QString::number(caret.positionInBlock()));
    StaticText2->setText(QString::number(caret.blockNumber()));
}

void TFormBASICEditor::Kopieren1Click() { RichEdit1->copy(); }

void TFormBASICEditor::Einfgen1Click() { RichEdit1->paste(); }
