// The busy overlay's show/hide, the abort button and the two console options.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "ui/mainwindow/formset.h"
#include "model/prompts.h"
#include "runner/scriptrunner.h"
#include "ui/windows/tformcbmformat.h"
#include "ui/windows/tformtransferwahl.h"
#include "ui/windows/tformwarnung.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

using namespace df;

namespace {

// Each text here is shown with inLanguage, except the abort question, which goes through pick and
// so can come back empty.
const Bilingual kAbortQuestion{QStringLiteral("Sure to kill the running process?"),
                               QStringLiteral("Soll der laufende Prozess wirklich angehalten werden?")};

const Bilingual kShowConsoleWarning{
    QStringLiteral("Do never close CMD while a process is running !!!\n\rLog file of disk image transfer will be disabled."),
    QStringLiteral("CMD niemals während eines laufenden Prozesses schließen !!!\n\rLogdatei für Diskimagetransfer wird deaktiviert.")};

const Bilingual kHoldConsoleQuestion{
    QStringLiteral("Only use this option if you know exactly what you are doing!\n\r \n\rWould you really like to set this option?"),
    QStringLiteral("Benutze diese Option nur wenn Du sicher bist was sie bewirkt!\n\r \n\rSoll diese Option wirklich gesetzt werden?")};

// The log-file boxes of the three transfer dialogs: a shown console cannot be
// redirected into a log.
void setLogFileBoxesUsable(bool usable)
{
    // A transfer dialog that was never created gives a null entry, which the loop skips, so this
    // is safe to call before all windows exist.
    for (QCheckBox* box : {FormTransferWahl ? FormTransferWahl->CheckBoxLogFile : nullptr,
                           FormWarnung ? FormWarnung->CheckBoxLogFile : nullptr,
                           FormCBMFormat ? FormCBMFormat->CheckBoxLogFile : nullptr}) {
        if (!box)
            continue;
        // The box is unchecked before it is greyed out, so no log stays switched on behind a
        // disabled box; re-enabling later leaves it unchecked.
        if (!usable)
            box->setChecked(false);
        box->setEnabled(usable);
    }
}

} // namespace

// The background is shown but not raised; raising the other four one after another keeps them
// above it, with TransferOptions ending on top.
void TForm1::ProgressBarAnClick()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBarHintergrund, WasPassiert, TransferInfo, ProgressBar,
                                                      TransferOptions})
        w->show();
    for (QWidget* w : std::initializer_list<QWidget*>{WasPassiert, TransferInfo, ProgressBar, TransferOptions})
        w->raise();
}

void TForm1::ProgressBarAusClick()
{
    // Also hides StaticTextNoProcessBar, which ProgressBarAnClick never shows, so this one call
    // clears every overlay state.
    for (QWidget* w : std::initializer_list<QWidget*>{WasPassiert, TransferInfo, ProgressBar, ProgressBarHintergrund,
                                                      TransferOptions, StaticTextNoProcessBar})
        w->hide();
}

void TForm1::SpeedButtonAbbruchClick()
{
    // When pick has no text for the current language, nothing is asked and no abort is requested.
    const auto question = pick(Language, kAbortQuestion);
    if (!question)
        return;
    // No is the default button, and any answer other than Yes, including closing the box, leaves
    // the process running.
    if (showMessage(QStringLiteral("Diskferry"), *question, PromptIcon::Warning, PromptButtons::YesNo,
                    PromptAnswer::No) != PromptAnswer::Yes)
        return;
    requestAbort();
}

void TForm1::CheckBoxCMDClick()
{
    // ConsoleShowMode is set to 1 before the warning. On Cancel, the recursive call below finds
    // the box unchecked and takes the else branch, which puts mode, menu, hold option and log
    // boxes back.
    if (CheckBoxCMD->isChecked()) {
        ConsoleShowMode = 1;
        const QString text = inLanguage(Language, kShowConsoleWarning);
        if (showMessage(QStringLiteral("Diskferry!"), text, PromptIcon::Warning, PromptButtons::OkCancel)
            == PromptAnswer::Cancel) {
            CheckBoxCMD->setChecked(false);
            CheckBoxCMDClick();
            return;
        }
        setLogFileBoxesUsable(false);
        setCommandChecked(QStringLiteral("zeigeCMD1"), true);
        CheckBoxHalteCMD->setEnabled(true);
        item(QStringLiteral("HalteCMDoffen1"))->setEnabled(true);
    } else {
        ConsoleShowMode = 0;
        setCommandChecked(QStringLiteral("zeigeCMD1"), false);
        CheckBoxHalteCMD->setEnabled(false);
        item(QStringLiteral("HalteCMDoffen1"))->setEnabled(false);
        setLogFileBoxesUsable(true);
    }
}

// The menu command toggles its own check, copies it into the box and runs the box handler. Both
// ways in then share one path, and a Cancel in the warning unchecks both.
void TForm1::zeigeCMD1Click()
{
    setCommandChecked(QStringLiteral("zeigeCMD1"), !commandChecked(QStringLiteral("zeigeCMD1")));
    CheckBoxCMD->setChecked(commandChecked(QStringLiteral("zeigeCMD1")));
    CheckBoxCMDClick();
}

void TForm1::CheckBoxHalteCMDClick()
{
    if (CheckBoxHalteCMD->isChecked()) {
        const QString text = inLanguage(Language, kHoldConsoleQuestion);
        // Declining, with No as the default, unchecks the box again before its state is copied to
        // the menu.
        if (showMessage(QStringLiteral("Warning!"), text, PromptIcon::Warning, PromptButtons::YesNo,
                        PromptAnswer::No) != PromptAnswer::Yes)
            CheckBoxHalteCMD->setChecked(false);
    }
    // The menu check always follows the box's final state, whether the user confirmed or not.
    setCommandChecked(QStringLiteral("HalteCMDoffen1"), CheckBoxHalteCMD->isChecked());
}

// Uses the same mirror-then-delegate order as zeigeCMD1Click, so the confirmation question is
// asked on both ways in.
void TForm1::HalteCMDoffen1Click()
{
    setCommandChecked(QStringLiteral("HalteCMDoffen1"), !commandChecked(QStringLiteral("HalteCMDoffen1")));
    CheckBoxHalteCMD->setChecked(commandChecked(QStringLiteral("HalteCMDoffen1")));
    CheckBoxHalteCMDClick();
}

// This result goes into ConsoleOptions next to ConsoleShowMode, as the Lynx pack request does.
bool TForm1::holdConsoleOpen() const
{
    // Hold mode takes effect only while the console is shown: a hidden
    // console would wait for a key press nobody can give.
    return ConsoleShowMode == 1 && CheckBoxHalteCMD->isChecked();
}

void TForm1::requestAbort()
{
    // During an operation the tools folder is current: the abort marker lands
    // there, and the marker program ends a running marker wait.
    df::requestAbort();
}
