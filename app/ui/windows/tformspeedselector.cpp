/*
 * A resizable folder browser that feeds the two panes of the main window. A ShellBrowser ties the
 * folder combo to the list. Releasing a key or clicking an item loads it into the left or right
 * pane according to the radio buttons, and a mouse release makes the main window follow the
 * browser's folder. The up button moves the browser to the folder above, with the browser root
 * from state passed along. Showing the window sets the captions for the language, and every resize
 * refits the list to the window.
 */
#include "ui/windows/tformspeedselector.h"

#include "model/bilingual.h"
#include "model/imagenames.h"
#include "ui/support/shellbrowser.h"
#include "ui/windows/forms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QListView>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

// The list follows the window: so much narrower and lower than its outer size.
constexpr int kListLeft = 8;
constexpr int kListTop = 40;
// At the initial 713 by 256 with no frame, the list becomes min(687, 703) = 687 wide and min(169,
// 214) = 169 high.
constexpr int kListNarrowerBy = 26;
constexpr int kListLowerBy = 87;

const Bilingual kLeftWindow{QStringLiteral("Left window"), QStringLiteral("In linkes Fenster")};
const Bilingual kRightWindow{QStringLiteral("Rigth window"), QStringLiteral("In rechtes Fenster")};
const Bilingual kUpHint{QStringLiteral("one folder up"), QStringLiteral("Eine Ebene zurückspringen")};

}   // namespace

TFormSpeedSelector::TFormSpeedSelector(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormSpeedSelector"));
    setWindowTitle(QStringLiteral("Diskferry - Speed Selector"));
    // Qt::Window makes it a top-level window of its own, with title, system menu, min/max and
    // close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // The size grip lets the user resize; resizeEvent then refits the list.
    setSizeGripEnabled(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 0, 497, 37);
    ShellComboBox1 = new QComboBox(GroupBox1);
    ShellComboBox1->setObjectName(QStringLiteral("ShellComboBox1"));
    ShellComboBox1->setGeometry(8, 10, 192, 22);
    SpeedButtonUpFolder = new QToolButton(GroupBox1);
    SpeedButtonUpFolder->setObjectName(QStringLiteral("SpeedButtonUpFolder"));
    SpeedButtonUpFolder->setGeometry(204, 10, 23, 22);
    SpeedButtonUpFolder->setIcon(QIcon(QStringLiteral(":/glyphs/upfolder.svg")));
    RadioButtonFensterLinks = new QRadioButton(kLeftWindow.de, GroupBox1);
    RadioButtonFensterLinks->setObjectName(QStringLiteral("RadioButtonFensterLinks"));
    RadioButtonFensterLinks->setGeometry(231, 12, 128, 17);
    // Left is preselected, so items go to the left pane until Right is chosen.
    RadioButtonFensterLinks->setChecked(true);
    RadioButtonFensterRechts = new QRadioButton(kRightWindow.de, GroupBox1);
    RadioButtonFensterRechts->setObjectName(QStringLiteral("RadioButtonFensterRechts"));
    RadioButtonFensterRechts->setGeometry(361, 12, 134, 17);

    ShellListView1 = new QListView(this);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    // The browser is parented to the dialog and drives both the combo and the list; its signals
    // are forwarded to the handlers below.
    browser_ = new ShellBrowser(ShellComboBox1, ShellListView1, BrowserKind::SpeedSelector, this);
    connect(browser_, &ShellBrowser::itemClicked, this, &TFormSpeedSelector::ShellListView1Click);
    connect(browser_, &ShellBrowser::keyReleased, this, &TFormSpeedSelector::ShellListView1KeyUp);
    connect(browser_, &ShellBrowser::mouseReleased, this, &TFormSpeedSelector::ShellListView1MouseUp);
    connect(SpeedButtonUpFolder, &QToolButton::clicked, this, &TFormSpeedSelector::SpeedButtonUpFolderClick);

    // FormResize is also called directly so the list has its size right after construction, not
    // only once a resize event arrives.
    resize(713, 256);
    FormResize();
}

void TFormSpeedSelector::ShellListView1Click()
{
    // The right radio button decides the side: checked sends the item to the right pane, otherwise
    // to the left.
    mainWindow().loadFromBrowser(*browser_, RadioButtonFensterRechts->isChecked());
}

void TFormSpeedSelector::ShellListView1KeyUp()
{
    // A key released in the list loads the item just as a click does.
    ShellListView1Click();
}

void TFormSpeedSelector::ShellListView1MouseUp()
{
    mainWindow().followBrowserFolder(*browser_);
}

void TFormSpeedSelector::SpeedButtonUpFolderClick()
{
    browser_->setFolder(folderAbove(browser_->folder(), state().BrowserRoot));
}

void TFormSpeedSelector::FormShow()
{
    const QString language = state().Language;
    // Only "us" gives English; any other language value shows the German texts.
    const bool english = language == QLatin1String("us");
    RadioButtonFensterLinks->setText(english ? kLeftWindow.us : kLeftWindow.de);
    RadioButtonFensterRechts->setText(english ? kRightWindow.us : kRightWindow.de);
    SpeedButtonUpFolder->setToolTip(english ? kUpHint.us : kUpHint.de);
}

void TFormSpeedSelector::FormResize()
{
    // The design measures the outer window; the list never reaches past the
    // client area, whatever the frame.
    const QRect outer = frameGeometry().isValid() ? frameGeometry() : geometry();
    const int width = std::min(outer.width() - kListNarrowerBy, this->width() - kListLeft - 2);
    const int height = std::min(outer.height() - kListLowerBy, this->height() - kListTop - 2);
    // max(0, …) keeps the list from getting a negative size: with a client height of 80, min(-7,
    // 38) gives -7, which becomes 0.
    ShellListView1->setGeometry(kListLeft, kListTop, std::max(0, width), std::max(0, height));
}

void TFormSpeedSelector::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Captions are set on every show, so a language change takes effect the next time the window
    // opens.
    FormShow();
}

void TFormSpeedSelector::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}
