// The main window's menus, bars, language switch, view options, cursors and
// list mouse handling.
#include "ui/mainwindow/tform1.h"

#include "model/flagstrings.h"
#include "ui/mainwindow/formset.h"
#include "ui/mainwindow/mainbars.h"
#include "ui/mainwindow/mainmenus.h"
#include "ui/mainwindow/popupshortcuts.h"
#include "model/prompts.h"
#include "model/texts.h"
#include "ui/support/qttranslations.h"
#include "ui/support/windowtexts.h"
#include "ui/windows/tformspeedselector.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QToolButton>

#include <functional>

using namespace df;

namespace {

constexpr int kFullWidth = 783;
constexpr int kLeftOnlyWidth = 391;
constexpr int kBrowserHidden = 505;
constexpr int kBrowserShown = 715;
constexpr int kPopupDrop = 10;   // a popup opens this far below the pointer

// The idle captions of the panes; only these follow a language change.
struct PanePlaceholder {
    const char* textId;
};
constexpr PanePlaceholder kLeftIdle{"TForm1.msg.NoImageLoaded"};
constexpr PanePlaceholder kRightIdle{"TForm1.msg.NoDriveDetected"};

void swapPlaceholder(QGroupBox& pane, const PanePlaceholder& idle, const QString& language)
{
    const TextRow* row = findText(idle.textId);
    const QString english = QString::fromUtf8(row->english);
    const QString german = QString::fromUtf8(row->german);
    if (language == QLatin1String("us") && pane.title() == german)
        pane.setTitle(english);
    else if (language == QLatin1String("de") && pane.title() == english)
        pane.setTitle(german);
}

// The screen cursor: one override for the whole program, or none.
void setScreenCursor(const QCursor* cursor)
{
    if (!cursor) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    } else if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(*cursor);
    } else {
        QApplication::setOverrideCursor(*cursor);
    }
}

// Hands the lists' mouse events to the window's handlers.
class ListMouse final : public QObject {
public:
    using Press = void (TForm1::*)(Qt::MouseButton, const QPoint&);

    ListMouse(TForm1& form, QListWidget& list, Press press)
        : QObject(&list), form_(form), press_(press)
    {
        list.viewport()->setMouseTracking(true);
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            (form_.*press_)(mouse.button(), mouse.position().toPoint());
            // The right button only opens the popup; the list keeps its selection.
            return mouse.button() == Qt::RightButton;
        }
        if (event->type() == QEvent::MouseMove)
            form_.ListBox2MouseMove();
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1& form_;
    Press press_;
};

// Runs `run` whenever `widget` receives an event of one type.
class EventHook final : public QObject {
public:
    EventHook(QWidget& widget, QEvent::Type type, std::function<void()> run)
        : QObject(&widget), type_(type), run_(std::move(run))
    {
        if (type == QEvent::MouseMove)
            widget.setMouseTracking(true);
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            run_();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

QAction* action(const TForm1& form, const char* name)
{
    return menuItem(form, QString::fromLatin1(name));
}

// The lists and the busy overlay show the hand while hand mode is on.
void applyListCursors(TForm1& form)
{
    const bool hand = action(form, "MauscursoralsHand1")->isChecked();
    const QCursor over = hand ? TForm1::handCursor(1) : QCursor(Qt::ArrowCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{form.ListBox1, form.ListBox2, form.ProgressBar,
                                                     form.ProgressBarHintergrund})
        w->setCursor(over);
}

} // namespace

void TForm1::buildMenusAndBars()
{
    MenuContext context;
    context.handlers = this;
    context.language = [this] { return Language; };
    context.item = [this](const QString& name) { return item(name); };

    buildMainMenu(*this, context);
    PopUpD64 = buildPopupMenu(*this, "PopUpD64", popUpD64Table(), context);
    PopupCBM = buildPopupMenu(*this, "PopupCBM", popupCbmTable(), context);
    buildBars(*Client, context);
    ButtonEinstellungen = Client->findChild<QToolButton*>(QStringLiteral("ButtonEinstellungen"));
    SpeedButtonAbbruch = Client->findChild<QToolButton*>(QStringLiteral("SpeedButtonAbbruch"));
    SpeedButtonReset = Client->findChild<QToolButton*>(QStringLiteral("SpeedButtonReset"));
    CheckBoxSpeedSelector = Client->findChild<QCheckBox*>(QStringLiteral("CheckBoxSpeedSelector"));
    CheckBoxNurD64 = Client->findChild<QCheckBox*>(QStringLiteral("CheckBoxNurD64"));
    CheckBoxCMD = Client->findChild<QCheckBox*>(QStringLiteral("CheckBoxCMD"));
    CheckBoxHalteCMD = Client->findChild<QCheckBox*>(QStringLiteral("CheckBoxHalteCMD"));

    // Each popup lets its handler prepare the items before it opens.
    connect(PopUpD64, &QMenu::aboutToShow, this, [context] { runHandler("PopUpD64Popup", context, true); });
    connect(PopupCBM, &QMenu::aboutToShow, this, [context] { runHandler("PopupCBMPopup", context, true); });
    new PopupShortcuts(*ListBox1, *PopUpD64);
    new PopupShortcuts(*ListBox2, *PopupCBM);

    new ListMouse(*this, *ListBox1, &TForm1::ListBox1MouseDown);
    new ListMouse(*this, *ListBox2, &TForm1::ListBox2MouseDown);
    new EventHook(*Client, QEvent::MouseMove, [this] { FormMouseMove(); });
    new EventHook(*SpeedButtonAbbruch, QEvent::MouseMove, [this] { SpeedButtonAbbruchMouseMove(); });
    // A double click on the left disk name changes the name and ID.
    new EventHook(*DiskName, QEvent::MouseButtonDblClick,
                  [context] { runHandler("DisknameundIDndern1Click", context); });

    new WindowTextsOnShow(this, [this] { return Language; });

    // The cursors follow the hand mode's mark, whoever sets it; it is on by
    // design until the settings say otherwise.
    connect(action(*this, "MauscursoralsHand1"), &QAction::toggled, this, [this] { applyListCursors(*this); });
    applyListCursors(*this);
}

// ---------------------------------------------------------------- language

void TForm1::ButtonSpracheClick()
{
    if (uiLanguage(Language) == UiLanguage::Neither)
        return;
    applyWindowTexts(*this, "TForm1", Language);
    useQtTexts(Language);
    swapPlaceholder(*GroupBox1, kLeftIdle, Language);
    swapPlaceholder(*GroupBox2, kRightIdle, Language);
}

void TForm1::Deutsch1Click()
{
    action(*this, "Deutsch1")->setChecked(true);
    action(*this, "English1")->setChecked(false);
    Language = QStringLiteral("de");
    ButtonSpracheClick();
}

void TForm1::English1Click()
{
    action(*this, "English1")->setChecked(true);
    action(*this, "Deutsch1")->setChecked(false);
    Language = QStringLiteral("us");
    ButtonSpracheClick();
}

// ---------------------------------------------------------------- view options

void TForm1::CheckBoxNurD64Click()
{
    const bool leftOnly = CheckBoxNurD64->isChecked();
    const int width = leftOnly ? kLeftOnlyWidth : kFullWidth;
    setDesignSize(width, designHeight());
    if (auto* browserList = findChild<QWidget*>(QStringLiteral("ShellListView1")))
        browserList->resize(width - 22, browserList->height());
    GroupBox5->resize(width - 21, GroupBox5->height());
    GroupBox6->resize(width - 21, GroupBox6->height());

    auto* leftWindow = findChild<QRadioButton*>(QStringLiteral("RadioButtonFensterLinks"));
    auto* rightWindow = findChild<QRadioButton*>(QStringLiteral("RadioButtonFensterRechts"));
    if (leftOnly)
        leftWindow->setChecked(true);
    rightWindow->setEnabled(!leftOnly);

    for (const char* name : {"SendeanFloppy1", "Floppy1", "zeigeCMD1", "HalteCMDoffen1"})
        setCommandEnabled(QString::fromLatin1(name), !leftOnly);
    if (leftOnly) {
        setCommandEnabled(QStringLiteral("SendePRGanCBMLaufwerk1"), false);
        if (ImageType == QLatin1String("d64") || Pfadangabe->text() == QLatin1String("READY"))
            setCommandEnabled(QStringLiteral("win2cbm"), false);
    } else {
        setCommandEnabled(QStringLiteral("SendePRGanCBMLaufwerk1"), isNein(RightHoldsImage));
        setCommandEnabled(QStringLiteral("win2cbm"), true);
    }
    action(*this, "nurD641")->setChecked(leftOnly);
}

void TForm1::nurD641Click()
{
    QAction* menuItem = action(*this, "nurD641");
    menuItem->setChecked(!menuItem->isChecked());
    CheckBoxNurD64->setChecked(menuItem->isChecked());   // its handler does the work
}

void TForm1::CheckBoxSpeedSelectorClick()
{
    if (FormSpeedSelector)
        FormSpeedSelector->hide();
    const bool shown = CheckBoxSpeedSelector->isChecked();
    setDesignSize(designWidth(), shown ? kBrowserShown : kBrowserHidden);
    action(*this, "SpeedSelector2")->setChecked(shown);
}

void TForm1::SpeedSelector2Click()
{
    // The item checks itself; the box follows, and its handler runs once.
    const bool shown = action(*this, "SpeedSelector2")->isChecked();
    if (CheckBoxSpeedSelector->isChecked() != shown)
        CheckBoxSpeedSelector->setChecked(shown);
    else
        CheckBoxSpeedSelectorClick();
}

void TForm1::SpeedSelector1Click()
{
    if (CheckBoxSpeedSelector->isChecked())
        CheckBoxSpeedSelector->setChecked(false);
    else
        CheckBoxSpeedSelectorClick();
    if (!FormSpeedSelector)
        return;
    FormSpeedSelector->show();
    FormSpeedSelector->raise();
    FormSpeedSelector->activateWindow();
}

void TForm1::applyStoredViewOptions()
{
    CheckBoxSpeedSelector->setChecked(isTrue(SpeedSelectorOpen));
    CheckBoxSpeedSelectorClick();   // sizes the window also when the box kept its state
    // Anything but "false", an empty value too, keeps the hand.
    action(*this, "MauscursoralsHand1")->setChecked(isNotFalse(HandCursor));
}

// ---------------------------------------------------------------- cursors

QCursor TForm1::handCursor(int slot)
{
    static const char* const kPictures[] = {":/cursors/handa.svg", ":/cursors/handb.svg", ":/cursors/handc.svg"};
    static QCursor cursors[3];
    static bool loaded = false;
    if (!loaded) {
        for (int i = 0; i < 3; ++i) {
            QPixmap picture(32, 32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            QSvgRenderer(QString::fromLatin1(kPictures[i])).render(&painter);
            painter.end();
            cursors[i] = QCursor(picture, 8, 1);   // the finger tip points
        }
        loaded = true;
    }
    return cursors[qBound(1, slot, 3) - 1];
}

QCursor TForm1::listDragCursor(int lines) const
{
    if (action(*this, "MauscursoralsHand1")->isChecked())
        return handCursor(lines > 1 ? 3 : 2);
    return QCursor(lines > 1 ? Qt::DragCopyCursor : Qt::DragMoveCursor);
}

void TForm1::MauscursoralsHand1Click()
{
    QAction* menuItem = action(*this, "MauscursoralsHand1");
    menuItem->setChecked(!menuItem->isChecked());   // the cursors follow the mark
}

// ---------------------------------------------------------------- list mouse handling

namespace {

void listMouseDown(TForm1& form, QListWidget& list, QListWidget& other, QMenu& popup, Qt::MouseButton button,
                   const QPoint& position)
{
    const QCursor dragCursor = form.listDragCursor(1);
    setScreenCursor(&dragCursor);
    other.clearSelection();
    other.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (button != Qt::RightButton)
        return;
    QListWidgetItem* hit = list.itemAt(position);
    if (!hit)
        return;
    list.setCurrentItem(hit);
    hit->setSelected(true);
    form.ListBox4.clear();
    form.ListBox4 << hit->text();
    const QPoint screen = list.viewport()->mapToGlobal(position);
    popup.popup(screen + QPoint(list.x(), kPopupDrop));
}

} // namespace

void TForm1::ListBox1MouseDown(Qt::MouseButton button, const QPoint& position)
{
    listMouseDown(*this, *ListBox1, *ListBox2, *PopUpD64, button, position);
}

void TForm1::ListBox2MouseDown(Qt::MouseButton button, const QPoint& position)
{
    listMouseDown(*this, *ListBox2, *ListBox1, *PopupCBM, button, position);
}

void TForm1::ListBox2MouseMove()
{
    const QCursor wait(Qt::WaitCursor);
    setScreenCursor(Busy == 1 ? &wait : nullptr);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TForm1::FormMouseMove()
{
    const QCursor wait(Qt::WaitCursor);
    setScreenCursor(Busy == 1 ? &wait : nullptr);
}

void TForm1::SpeedButtonAbbruchMouseMove()
{
    setScreenCursor(nullptr);
}
