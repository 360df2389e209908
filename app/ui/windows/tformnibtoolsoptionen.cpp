/*
 * Edits the options for a disk tool run and, when OK is clicked, turns them into the option string
 * NibOptions. The constructor builds number fields with arrows, check boxes, two lists and the
 * buttons. Which controls are enabled follows the mode from the main state and the advanced box,
 * through enableForMode on every show and on every click on that box. A help mode, started with
 * "?", disables the number controls and swaps the cursor. An event filter on the dialog and every
 * child then turns a left click into the help topic of the control under it, shown through
 * FormOnlineHilfe. Object names matter, because clampEdit and helpClick look controls up by them.
 */
#include "ui/windows/tformnibtoolsoptionen.h"
#include "ui/support/dialogkeys.h"
#include "ui/support/designlayout.h"

#include "model/bilingual.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/tformonlinehilfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <map>

using namespace df;
using df::nibtools::Field;

namespace {

// FormShow applies these captions; the constructor gives the two buttons their German text.
const Bilingual kCancel{QStringLiteral(" Cancel"), QStringLiteral("Abbrechen")};
const Bilingual kDefaults{QStringLiteral("Set Default"), QStringLiteral("Zurücksetzen")};

// The list order carries the meaning: options() stores the current index, and index 0 is the
// default setting in both lists.
const QStringList kAlignmentItems{QStringLiteral("- default setting -"),
                                  QStringLiteral("the longest run of unformatted data"),
                                  QStringLiteral("the longest gap between sectors"),
                                  QStringLiteral("sector 0"),
                                  QStringLiteral("the longest sync mark"),
                                  QStringLiteral("the longest run of any one byte")};
const QStringList kProtectionItems{
    QStringLiteral("- default setting -"), QStringLiteral("V-MAX disks / remaster track 20 properly"),
    QStringLiteral("GMA/Securispeed disks / remaster track 38 properly"),
    QStringLiteral("Rapidlok disks / remaster them properly"), QStringLiteral("newer Vorpal disks")};

// An edit for a whole number with its up-down arrows beside it.
QLineEdit* numberEdit(QWidget* parent, const char* name, const char* upDownName, Field field, const QRect& place,
                      QSpinBox** upDown)
{
    // The edit and its arrows start at the field's standard value. The arrows are limited to the
    // rule's range and the edit only to digits, so empty text also passes the validator.
    const nibtools::FieldRule& rule = nibtools::ruleOf(field);
    auto* edit = new QLineEdit(QString::number(rule.standard), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));

    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(upDownName));
    spin->setRange(rule.lowest, rule.highest);
    spin->setValue(rule.standard);
    // The arrows sit 2 pixels right of the edit, 18 wide and as tall as it: for {150, 12, 40, 24},
    // right() is 189, so they start at x 191.
    spin->setGeometry(place.right() + 2, place.top(), 18, place.height());
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int value) {
        const QString text = QString::number(value);
        // Text is only set when it differs, which stops the two connections from feeding each
        // other.
        if (edit->text() != text)
            edit->setText(text);
    });
    QObject::connect(edit, &QLineEdit::textChanged, spin, [spin](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        // Text that does not parse or is out of range leaves the arrows alone; clampEdit corrects
        // the edit when editing finishes.
        if (ok && value >= spin->minimum() && value <= spin->maximum() && value != spin->value()) {
            // Blocking the arrows' signal keeps the edit's text as typed: "05" moves the arrows to
            // 5 without being rewritten to "5" under the cursor.
            const QSignalBlocker quiet(spin);
            spin->setValue(value);
        }
    });
    *upDown = spin;
    return edit;
}

void enableAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

}   // namespace

TFormNibtoolsOptionen::TFormNibtoolsOptionen(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormNibtoolsOptionen"));
    setWindowTitle(QStringLiteral(" nibtools settings"));
    names::makeToolWindow(this);
    // With no close, minimise or maximise buttons, the window is left through its own buttons or
    // keys, which end help mode first.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    setFixedSize(600, 400);

    // All controls exist before the filter is installed on the children below, since findChildren
    // only finds what is already built.
    buildEdits();
    buildBoxes();
    buildLists();
    buildButtons();

    // The state record outlives the window; a copy of this shower stays good.
    showHelpTopic = [&state = state()](const QString& topicFile) {
        // With no help window the topic is not shown, and the call yields false.
        return FormOnlineHilfe && FormOnlineHilfe->showTopic(state.ToolsFolder, topicFile);
    };

    // In help mode every option control names its help topic, also those the
    // help mode disables (a disabled control still passes its clicks to the
    // filter); a click anywhere else in the window leaves the help mode.
    installEventFilter(this);
    // findChildren is recursive, so the arrows' inner edits get the filter too; for those,
    // helpClick walks up to the named control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormNibtoolsOptionen::buildEdits()
{
    StaticText1 = designControl<QLabel>(this, "StaticText1", QStringLiteral("Starting Track"), {12, 14, 130, 22});
    EditStartTrack = numberEdit(this, "EditStartTrack", "UpDown1", Field::StartTrack, {150, 12, 40, 24}, &UpDown1);
    StaticText2 = designControl<QLabel>(this, "StaticText2", QStringLiteral("Ending Track"), {12, 44, 130, 22});
    EditEndTrack = numberEdit(this, "EditEndTrack", "UpDown2", Field::EndTrack, {150, 42, 40, 24}, &UpDown2);
    StaticText3 = designControl<QLabel>(this, "StaticText3", QStringLiteral("Track skew (ms)"), {12, 74, 130, 22});
    EditSkew = numberEdit(this, "EditSkew", "UpDown3", Field::Skew, {150, 72, 40, 24}, &UpDown3);
    StaticText5 = designControl<QLabel>(this, "StaticText5", QStringLiteral("Read retries"), {12, 104, 130, 22});
    EditRetries = numberEdit(this, "EditRetries", "UpDown4", Field::Retries, {150, 102, 40, 24}, &UpDown4);
    StaticText7 = designControl<QLabel>(this, "StaticText7", QStringLiteral("Match track gap by:"), {12, 270, 140, 22});
    EditPattern = numberEdit(this, "EditPattern", "UpDown5", Field::Pattern, {150, 268, 40, 24}, &UpDown5);
    StaticText8 = designControl<QLabel>(this, "StaticText8", QStringLiteral("bytes"), {216, 270, 60, 22});
    // The gap pattern starts disabled; enableForMode decides when the dialog is shown.
    enableAll({StaticText7, EditPattern, StaticText8, UpDown5}, false);

    // Leaving a field pulls its number back into the field's range.
    for (QLineEdit* edit : {EditStartTrack, EditEndTrack, EditSkew, EditRetries, EditPattern})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { clampEdit(edit); });
}

void TFormNibtoolsOptionen::buildBoxes()
{
    CheckBoxTrackAlignment = designControl<QCheckBox>(this, "CheckBoxTrackAlignment",
                                                      QStringLiteral("Track to track alignment"), {12, 134, 240, 22});
    CheckBoxInteractiveMode = designControl<QCheckBox>(this, "CheckBoxInteractiveMode",
                                                       QStringLiteral("Interactive mode"), {12, 158, 240, 22});
    CheckBoxDefaultDensities = designControl<QCheckBox>(this, "CheckBoxDefaultDensities",
                                                        QStringLiteral("Force default densities"), {12, 182, 240, 22});
    CheckBoxEnableTrackMatching = designControl<QCheckBox>(this, "CheckBoxEnableTrackMatching",
                                                           QStringLiteral("Enable track matching"), {12, 206, 240, 22});
    CheckBoxReadingKiller = designControl<QCheckBox>(
        this, "CheckBoxReadingKiller", QStringLiteral("Disable reading 'killer' tracks"), {12, 230, 250, 22});

    CheckBoxHalfTracks =
        designControl<QCheckBox>(this, "CheckBoxHalfTracks", QStringLiteral("Use halftracks"), {280, 12, 312, 22});
    CheckBoxLimitToTrack40 = designControl<QCheckBox>(
        this, "CheckBoxLimitToTrack40", QStringLiteral("Limit functions to 40 tracks"), {280, 36, 312, 22});
    CheckBoxDisableBadGCR = designControl<QCheckBox>(this, "CheckBoxDisableBadGCR",
                                                     QStringLiteral("Disable bad GCR detection"), {280, 60, 312, 22});
    CheckBoxNoCapacityAdjustments =
        designControl<QCheckBox>(this, "CheckBoxNoCapacityAdjustments",
                                 QStringLiteral("Disable automatic capacity adjustments"), {280, 84, 312, 22});
    CheckBoxReduceSyncs = designControl<QCheckBox>(
        this, "CheckBoxReduceSyncs", QStringLiteral("Disable 'reduce syncs' option"), {280, 108, 312, 22});
    CheckBoxReduceGaps = designControl<QCheckBox>(this, "CheckBoxReduceGaps",
                                                  QStringLiteral("Enable 'reduce gaps' option"), {280, 132, 312, 22});
    CheckBoxReduceBadGCR = designControl<QCheckBox>(
        this, "CheckBoxReduceBadGCR", QStringLiteral("Enable 'reduce bad GCR' option"), {280, 156, 312, 22});
    CheckBoxUnformatDisk = designControl<QCheckBox>(this, "CheckBoxUnformatDisk",
                                                    QStringLiteral("Unformat disk - writes all $00 bytes (bad GCR) "),
                                                    {280, 180, 312, 22});
    CheckBoxAdvanced = designControl<QCheckBox>(this, "CheckBoxAdvanced",
                                                QStringLiteral("Enable advanced user settings"), {280, 230, 312, 22});
    // Only the advanced box reacts to clicks, because it changes what the mode offers.
    connect(CheckBoxAdvanced, &QCheckBox::clicked, this, &TFormNibtoolsOptionen::CheckBoxAdvancedClick);
}

void TFormNibtoolsOptionen::buildLists()
{
    StaticText4 =
        designControl<QLabel>(this, "StaticText4", QStringLiteral("Align all tracks to: "), {12, 300, 170, 22});
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(kAlignmentItems);
    ComboBox1->setGeometry(190, 298, 398, 24);
    StaticText6 =
        designControl<QLabel>(this, "StaticText6", QStringLiteral("Custom protection handlers"), {12, 328, 170, 22});
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(kProtectionItems);
    ComboBox2->setGeometry(190, 326, 398, 24);
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    // The lists start disabled until enableForMode opens them.
    enableAll({StaticText4, ComboBox1, StaticText6, ComboBox2}, false);
}

void TFormNibtoolsOptionen::buildButtons()
{
    SpeedButton4 = names::speedButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("?"), {12, 362, 30, 28});
    SpeedButton3 =
        names::speedButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("Zurücksetzen"), {220, 362, 110, 28});
    SpeedButton2 =
        names::speedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Abbrechen"), {356, 362, 110, 28});
    SpeedButton1 =
        names::speedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("  OK"), {478, 362, 110, 28});
    // HelpAus is never shown; its clicked signal reaches HelpAusClick, which other methods also
    // call directly.
    HelpAus = new QPushButton(this);
    HelpAus->setObjectName(QStringLiteral("HelpAus"));
    HelpAus->hide();
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormNibtoolsOptionen::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormNibtoolsOptionen::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormNibtoolsOptionen::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormNibtoolsOptionen::SpeedButton4Click);
    // OK is passed first and Cancel second.
    setDialogKeys(*this, SpeedButton1, SpeedButton2);
    // Installed again so it sees keys before the dialog keys do: in help mode
    // Escape only ends the help mode.
    installEventFilter(this);
    connect(HelpAus, &QPushButton::clicked, this, &TFormNibtoolsOptionen::HelpAusClick);
}

nibtools::Mode TFormNibtoolsOptionen::mode() const
{
    // The mode is read from the main state on each call, so it follows changes made outside the
    // dialog.
    return nibtools::modeOf(state().NibtoolsMode);
}

void TFormNibtoolsOptionen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormNibtoolsOptionen::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    if (HelpMode == 1)
        HelpAusClick();   // left in help mode last time: start without it
    // This runs on every show, because the mode may have changed since the last one.
    enableForMode();
    const QString language = state().Language;
    SpeedButton2->setText(pick(language, kCancel).value_or(SpeedButton2->text()));
    SpeedButton3->setText(pick(language, kDefaults).value_or(SpeedButton3->text()));
}

// A control a mode does not offer is disabled, so what it shows never seems
// to count: the option string leaves its flag out as well.
void TFormNibtoolsOptionen::enableForMode()
{
    // Each flag of offered enables or disables one group of controls for the current mode and the
    // advanced box.
    const nibtools::Offered offered = nibtools::offeredIn(mode(), CheckBoxAdvanced->isChecked());
    enableAll({StaticText7, EditPattern, StaticText8, UpDown5}, offered.pattern);
    enableAll({CheckBoxUnformatDisk, CheckBoxDisableBadGCR, CheckBoxNoCapacityAdjustments, CheckBoxReduceSyncs,
               CheckBoxReduceGaps, CheckBoxReduceBadGCR},
              offered.writeBoxes);
    enableAll({StaticText4, ComboBox1, StaticText6, ComboBox2}, offered.lists);
    enableAll({CheckBoxDefaultDensities, CheckBoxHalfTracks, CheckBoxLimitToTrack40, CheckBoxReadingKiller,
               CheckBoxEnableTrackMatching},
              offered.readBoxes);
    enableAll({CheckBoxInteractiveMode}, offered.interactive);
    enableAll({CheckBoxTrackAlignment}, offered.trackAlignment);
    enableAll({EditRetries, StaticText5, UpDown4}, offered.retries);
}

void TFormNibtoolsOptionen::CheckBoxAdvancedClick()
{
    enableForMode();
}

void TFormNibtoolsOptionen::clampEdit(QLineEdit* edit)
{
    // Edits are found by object name, so renaming one means changing this table too; an edit not
    // in the table is left alone.
    static const std::map<QString, Field> fields{{QStringLiteral("EditStartTrack"), Field::StartTrack},
                                                 {QStringLiteral("EditEndTrack"), Field::EndTrack},
                                                 {QStringLiteral("EditSkew"), Field::Skew},
                                                 {QStringLiteral("EditPattern"), Field::Pattern},
                                                 {QStringLiteral("EditRetries"), Field::Retries}};
    const auto found = fields.find(edit->objectName());
    if (found == fields.end())
        return;
    // Text is only replaced when clamping changes it, so a valid number does not fire textChanged
    // again.
    const QString text = QString::number(nibtools::clampedValue(found->second, edit->text()));
    if (edit->text() != text)
        edit->setText(text);
}

nibtools::Options TFormNibtoolsOptionen::options() const
{
    nibtools::Options o;
    // Values are clamped again here, so the result does not depend on the edits having been
    // clamped.
    o.startTrack = nibtools::clampedValue(Field::StartTrack, EditStartTrack->text());
    o.endTrack = nibtools::clampedValue(Field::EndTrack, EditEndTrack->text());
    o.skew = nibtools::clampedValue(Field::Skew, EditSkew->text());
    o.pattern = nibtools::clampedValue(Field::Pattern, EditPattern->text());
    o.retries = nibtools::clampedValue(Field::Retries, EditRetries->text());
    // Check boxes and lists are read whether or not they are enabled.
    o.trackAlignment = CheckBoxTrackAlignment->isChecked();
    o.advanced = CheckBoxAdvanced->isChecked();
    o.disableBadGcr = CheckBoxDisableBadGCR->isChecked();
    o.noCapacityAdjustments = CheckBoxNoCapacityAdjustments->isChecked();
    o.reduceSyncs = CheckBoxReduceSyncs->isChecked();
    o.reduceGaps = CheckBoxReduceGaps->isChecked();
    o.reduceBadGcr = CheckBoxReduceBadGCR->isChecked();
    o.alignment = ComboBox1->currentIndex();
    o.protection = ComboBox2->currentIndex();
    o.unformatDisk = CheckBoxUnformatDisk->isChecked();
    o.interactive = CheckBoxInteractiveMode->isChecked();
    o.defaultDensities = CheckBoxDefaultDensities->isChecked();
    o.halfTracks = CheckBoxHalfTracks->isChecked();
    o.limitTo40 = CheckBoxLimitToTrack40->isChecked();
    o.readingKiller = CheckBoxReadingKiller->isChecked();
    o.trackMatching = CheckBoxEnableTrackMatching->isChecked();
    return o;
}

bool TFormNibtoolsOptionen::unformatDisk() const
{
    // The unformat box only counts in write mode.
    return mode() == nibtools::Mode::Write && CheckBoxUnformatDisk->isChecked();
}

void TFormNibtoolsOptionen::SpeedButton1Click()
{
    // An edit that still has the focus has not been left: clamp them all.
    for (QLineEdit* edit : {EditStartTrack, EditEndTrack, EditSkew, EditRetries, EditPattern})
        clampEdit(edit);
    // The string is built from the drive number, the mode and the collected options, and is kept
    // in NibOptions for the caller.
    NibOptions = nibtools::optionString(state().DriveNumber, mode(), options());
    // Help mode is ended before accepting, so the next show starts in normal state.
    if (HelpMode == 1)
        HelpAusClick();
    accept();
}

void TFormNibtoolsOptionen::SpeedButton2Click()
{
    // DialogCancelled tells the caller that the options were not accepted.
    state().DialogCancelled = 1;
    if (HelpMode == 1)
        HelpAusClick();
    // QDialog::reject is called directly, not the override, which would call this method again.
    QDialog::reject();
}

void TFormNibtoolsOptionen::reject()
{
    // Escape first leaves the help mode, then cancels.
    if (HelpMode == 1) {
        HelpAusClick();
        return;
    }
    // Outside help mode, Escape acts like the cancel button.
    SpeedButton2Click();
}

void TFormNibtoolsOptionen::SpeedButton3Click()
{
    // The defaults leave the advanced box as it is, so what the mode offers does not change and
    // enableForMode is not needed.
    if (HelpMode == 1)
        HelpAusClick();
    const std::pair<QLineEdit*, Field> edits[] = {{EditStartTrack, Field::StartTrack},
                                                  {EditEndTrack, Field::EndTrack},
                                                  {EditSkew, Field::Skew},
                                                  {EditPattern, Field::Pattern},
                                                  {EditRetries, Field::Retries}};
    for (const auto& [edit, field] : edits)
        edit->setText(QString::number(nibtools::ruleOf(field).standard));   // the arrows follow the text
    // Every check box except the advanced one is cleared.
    for (QCheckBox* b : {CheckBoxTrackAlignment, CheckBoxUnformatDisk, CheckBoxLimitToTrack40, CheckBoxHalfTracks,
                         CheckBoxReadingKiller, CheckBoxReduceSyncs, CheckBoxReduceGaps, CheckBoxReduceBadGCR,
                         CheckBoxDisableBadGCR, CheckBoxNoCapacityAdjustments, CheckBoxDefaultDensities,
                         CheckBoxEnableTrackMatching, CheckBoxInteractiveMode})
        b->setChecked(false);
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
}

void TFormNibtoolsOptionen::setHelpControlsEnabled(bool enabled)
{
    // The number controls, their arrows, the lists and two labels are disabled in help mode, so a
    // click cannot change a value.
    enableAll({UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, EditStartTrack, EditEndTrack, EditSkew, EditRetries,
               EditPattern, ComboBox1, ComboBox2, StaticText1, StaticText2},
              enabled);
}

void TFormNibtoolsOptionen::SpeedButton4Click()
{
    // "?" again leaves the help mode.
    if (HelpMode == 1) {
        HelpAusClick();
        return;
    }
    // Entering help mode disables the controls, shows the help cursor and sets the flag the filter
    // checks.
    setHelpControlsEnabled(false);
    setCursor(Qt::WhatsThisCursor);
    HelpMode = 1;
}

void TFormNibtoolsOptionen::HelpAusClick()
{
    // Everything is re-enabled first, and enableForMode then disables what the mode does not
    // offer; the other order would leave options of other modes enabled.
    HelpMode = 0;
    unsetCursor();
    setHelpControlsEnabled(true);
    enableForMode();
}

bool TFormNibtoolsOptionen::eventFilter(QObject* watched, QEvent* event)
{
    // Outside help mode, and for objects that are not widgets, events pass unchanged.
    if (HelpMode != 1 || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    // Escape sent to the dialog itself ends help mode and is consumed, so it does not cancel the
    // dialog.
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        HelpAusClick();
        return true;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // The buttons keep working; each of them ends the help mode itself.
    for (QWidget* button : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        if (widget == button || button->isAncestorOf(widget))
            return QDialog::eventFilter(watched, event);
    // In help mode a click names the option instead of changing it.
    switch (event->type()) {
    // Presses and double clicks are swallowed so no control changes. Only a left release names a
    // topic, and other releases are swallowed as well.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            helpClick(widget);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TFormNibtoolsOptionen::helpClick(QWidget* control)
{
    // Maps an object name to its help topic file; clicking a control absent from this table ends
    // help mode.
    static const std::map<QString, QString> topics{
        {QStringLiteral("StaticText3"), QStringLiteral("track_skew.txt")},
        {QStringLiteral("EditSkew"), QStringLiteral("track_skew.txt")},
        {QStringLiteral("StaticText7"), QStringLiteral("match_track_gap.txt")},
        {QStringLiteral("EditPattern"), QStringLiteral("match_track_gap.txt")},
        {QStringLiteral("StaticText8"), QStringLiteral("match_track_gap.txt")},
        {QStringLiteral("StaticText5"), QStringLiteral("read_retries.txt")},
        {QStringLiteral("EditRetries"), QStringLiteral("read_retries.txt")},
        {QStringLiteral("CheckBoxTrackAlignment"), QStringLiteral("track_alignment.txt")},
        {QStringLiteral("CheckBoxUnformatDisk"), QStringLiteral("unformat_disk.txt")},
        {QStringLiteral("CheckBoxLimitToTrack40"), QStringLiteral("limit_to_track_40.txt")},
        {QStringLiteral("CheckBoxHalfTracks"), QStringLiteral("halftracks.txt")},
        {QStringLiteral("CheckBoxReadingKiller"), QStringLiteral("reading_killer.txt")},
        {QStringLiteral("CheckBoxReduceSyncs"), QStringLiteral("reduce_syncs.txt")},
        {QStringLiteral("CheckBoxReduceGaps"), QStringLiteral("reduce_gaps.txt")},
        {QStringLiteral("CheckBoxReduceBadGCR"), QStringLiteral("reduce_bad_gcr.txt")},
        {QStringLiteral("CheckBoxDisableBadGCR"), QStringLiteral("disable_bad_gcr.txt")},
        {QStringLiteral("CheckBoxNoCapacityAdjustments"), QStringLiteral("no_capacity_adjustments.txt")},
        {QStringLiteral("CheckBoxDefaultDensities"), QStringLiteral("default_densities.txt")},
        {QStringLiteral("CheckBoxEnableTrackMatching"), QStringLiteral("enable_track_matching.txt")},
        {QStringLiteral("CheckBoxInteractiveMode"), QStringLiteral("interactive_mode.txt")},
        {QStringLiteral("StaticText4"), QStringLiteral("aligne_all_tracks_to.txt")},
        {QStringLiteral("StaticText6"), QStringLiteral("custom_protection.txt")},
        // Beyond the labels: the fields, their arrows, the lists and the
        // advanced box explain themselves as well.
        {QStringLiteral("StaticText1"), QStringLiteral("starting_track.txt")},
        {QStringLiteral("EditStartTrack"), QStringLiteral("starting_track.txt")},
        {QStringLiteral("UpDown1"), QStringLiteral("starting_track.txt")},
        {QStringLiteral("StaticText2"), QStringLiteral("ending_track.txt")},
        {QStringLiteral("EditEndTrack"), QStringLiteral("ending_track.txt")},
        {QStringLiteral("UpDown2"), QStringLiteral("ending_track.txt")},
        {QStringLiteral("UpDown3"), QStringLiteral("track_skew.txt")},
        {QStringLiteral("UpDown4"), QStringLiteral("read_retries.txt")},
        {QStringLiteral("UpDown5"), QStringLiteral("match_track_gap.txt")},
        {QStringLiteral("ComboBox1"), QStringLiteral("aligne_all_tracks_to.txt")},
        {QStringLiteral("ComboBox2"), QStringLiteral("custom_protection.txt")},
        {QStringLiteral("CheckBoxAdvanced"), QStringLiteral("advanced_settings.txt")}};
    // A click on a part of a control (the arrows' own edit) counts for the control.
    auto topic = topics.end();
    // The walk stops at the dialog or at the first name found. Example: the inner edit of UpDown1
    // has no entry itself, so its parent UpDown1 gives starting_track.txt.
    for (QWidget* w = control; w && w != this && topic == topics.end(); w = w->parentWidget())
        topic = topics.find(w->objectName());
    // Anywhere else the help mode simply ends: the controls come back.
    if (topic == topics.end()) {
        HelpAusClick();
        return;
    }
    // Help mode is left before the topic is shown, so events during the showing pass the filter
    // normally; HelpAusClick then restores the controls.
    HelpMode = 0;
    unsetCursor();
    // An empty shower skips the topic, and its result is not used.
    if (showHelpTopic)
        showHelpTopic(topic->second);
    // Also when the text could not be shown: the window stays usable.
    HelpAusClick();
}
