#include "ui/mainwindow/tform1.h"
#include "ui/support/statusline.h"

#include "ui/mainwindow/panelist.h"
#include "ui/support/cbmfont.h"
#include "ui/support/designlayout.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QShowEvent>
#include <QToolButton>

#include <tuple>

namespace {

// The design's outer window size includes the frame and the menu bar; the
// client area (where all design positions lie) is this much smaller.
constexpr int kFrameWidth = 6;
constexpr int kFrameAndMenuHeight = 50;

using df::boldFont;
using df::placeAt;

QToolButton* speedButton(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* b = placeAt(new QToolButton(parent), left, top, width, height);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFont(boldFont(b->font()));
    return b;
}

QLabel* overlayText(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* l = placeAt(new QLabel(text, parent), left, top, width, height);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    l->hide();
    return l;
}

}   // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Diskferry v0.4e beta"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(Client);

    buildPanes();
    buildBottomBar();
    buildOverlay();
    buildMenusAndBars();
    buildFileBrowser();
    wireCopyCommands();
    setDesignSize(783, 505);
}

TForm1::~TForm1() = default;

void TForm1::buildPanes()
{
    LeftPane = df::PaneView::build(Client, df::PaneView::Side::Left, QStringLiteral(" kein Image geladen "));
    RightPane = df::PaneView::build(Client, df::PaneView::Side::Right, QStringLiteral(" kein Laufwerk erkannt "));
    // The design's names of the panes' widgets.
    std::tie(GroupBox1, DiskName, ListBox1, BlockFree, Pfadangabe, ProgressBar1) =
        std::tuple(LeftPane.box, LeftPane.diskName, LeftPane.list, LeftPane.blockFree, LeftPane.pathLine, LeftPane.bar);
    std::tie(GroupBox2, DiskName2, ListBox2, BlockFree2, Pfadangabe2, ProgressBar2) = std::tuple(
        RightPane.box, RightPane.diskName, RightPane.list, RightPane.blockFree, RightPane.pathLine, RightPane.bar);

    GroupBox3 = placeAt(new QGroupBox(Client), 8, 2, 369, 48);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox4 = placeAt(new QGroupBox(Client), 400, 2, 369, 48);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
}

void TForm1::buildBottomBar()
{
    GroupBox5 = placeAt(new QGroupBox(Client), 8, 392, 761, 57);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));

    // Its buttons and check boxes come from the bar table (buildMenusAndBars).
    StatusCBM = placeAt(new QLineEdit(GroupBox5), 512, 8, 241, 17);
    StatusCBM->setObjectName(QStringLiteral("StatusCBM"));
    StatusCBM->setEnabled(false);
    StatusCBM->setFont(df::smallLineFont());
    df::showFromTheStart(*StatusCBM);

    GroupBox6 = placeAt(new QGroupBox(Client), 8, 456, 497, 37);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
}

void TForm1::buildOverlay()
{
    ProgressBarHintergrund = placeAt(new QFrame(Client), 152, 144, 473, 82);
    ProgressBarHintergrund->setObjectName(QStringLiteral("ProgressBarHintergrund"));
    ProgressBarHintergrund->setFrameShape(QFrame::Panel);
    ProgressBarHintergrund->setFrameShadow(QFrame::Raised);
    ProgressBarHintergrund->setAutoFillBackground(true);
    ProgressBarHintergrund->hide();

    TransferInfo = overlayText(Client, QStringLiteral("TransferInfo"),
                               QStringLiteral("Estimated tim: 00:00:00                  Elapsed time: 00:00:00"), 160,
                               150, 457, 18);
    TransferInfo->setAlignment(Qt::AlignCenter);
    TransferInfo->setFrameShape(QFrame::Box);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(11);   // the longest time line, German, fits the frame
    TransferInfo->setFont(courier);

    WasPassiert = overlayText(Client, QStringLiteral("WasPassiert"), QString(), 161, 172, 456, 17);
    WasPassiert->setFont(boldFont(WasPassiert->font()));
    WasPassiert->setAutoFillBackground(false);

    TransferOptions = overlayText(
        Client, QStringLiteral("TransferOptions"),
        QStringLiteral("OpenCBM --transfer=original --no-warp --start-track=1 --end-track=35"), 312, 175, 305, 12);
    QFont small = TransferOptions->font();
    small.setPixelSize(9);
    TransferOptions->setFont(small);
    TransferOptions->setAutoFillBackground(false);

    ProgressBar = placeAt(new QProgressBar(Client), 160, 194, 457, 25);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->hide();

    const auto sunkenBold = [this](const QString& name, const QString& text) {
        QLabel* l = overlayText(Client, name, text, 160, 194, 457, 25);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setFont(boldFont(l->font()));
        return l;
    };
    StaticTextNoProcessBar = sunkenBold(QStringLiteral("StaticTextNoProcessBar"), QStringLiteral("Please wait..."));
    StaticTextKill =
        sunkenBold(QStringLiteral("StaticTextKill"), QStringLiteral("Prozesse werden gestoppt. Bitte Warten..."));
}

void TForm1::setDesignSize(int width, int height)
{
    designWidth_ = width;
    designHeight_ = height;
    Client->setFixedSize(width - kFrameWidth, height - kFrameAndMenuHeight);
    // The window follows its client area and the user cannot resize it.
    adjustSize();
    setFixedSize(sizeHint());
}

QAction* TForm1::findItem(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QAction* TForm1::item(const QString& name)
{
    if (QAction* existing = findItem(name))
        return existing;
    auto* a = new QAction(this);
    a->setObjectName(name);
    return a;
}

// Commands are QActions first; a plain control (check box, edit) of that name
// otherwise; an unknown name becomes a QAction waiting for its place.
void TForm1::setCommandEnabled(const QString& name, bool enabled)
{
    if (QAction* a = findItem(name))
        a->setEnabled(enabled);
    else if (QWidget* w = findChild<QWidget*>(name))
        w->setEnabled(enabled);
    else
        item(name)->setEnabled(enabled);
}

bool TForm1::commandEnabled(const QString& name)
{
    if (QAction* a = findItem(name))
        return a->isEnabled();
    if (QWidget* w = findChild<QWidget*>(name))
        return w->isEnabled();
    return item(name)->isEnabled();
}

void TForm1::setCommandVisible(const QString& name, bool visible)
{
    if (QAction* a = findItem(name))
        a->setVisible(visible);
    else if (QWidget* w = findChild<QWidget*>(name))
        w->setVisible(visible);
    else
        item(name)->setVisible(visible);
}

void TForm1::setCommandChecked(const QString& name, bool checked)
{
    QAction* a = item(name);
    a->setCheckable(true);
    a->setChecked(checked);
}

bool TForm1::commandChecked(const QString& name)
{
    return item(name)->isChecked();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}
