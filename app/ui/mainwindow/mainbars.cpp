#include "ui/mainwindow/mainbars.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QRadioButton>
#include <QToolButton>

// The glyphs and cursors live in a static library, so their resource file is
// registered by hand.
static void registerMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace df {
namespace {

constexpr auto SB = ControlKind::SpeedButton;
constexpr auto CB = ControlKind::CheckBox;
constexpr auto RB = ControlKind::RadioButton;

constexpr int kBarTop = 13;       // speed buttons sit 13 px below the top of their bar
constexpr int kButton = 30;       // square speed buttons are 30 x 29
constexpr int kButtonHigh = 29;
constexpr int kTransferWide = 73;
constexpr int kTextGlyph = 12;    // the glyph beside a bold caption
constexpr int kTextBesideGlyphPx = 11;  // so that both fit into the designed width

// The image bar GroupBox3, the floppy bar GroupBox4, the bottom bar GroupBox5
// and the browser bar GroupBox6.
constexpr ControlSpec kControls[] = {
    {SB, "D64DIR", "GroupBox3", 8, kBarTop, kButton, kButtonHigh, "D64DIRClick", ":/glyphs/d64dir.svg"},
    {SB, "D64Save", "GroupBox3", 40, kBarTop, kButton, kButtonHigh, "Imagespeichern1Click", ":/glyphs/d64save.svg"},
    {SB, "win2cbm", "GroupBox3", 78, kBarTop, kTransferWide, kButtonHigh, "win2cbmClick", ":/glyphs/win2cbm.svg"},
    {SB, "NewD64", "GroupBox3", 161, kBarTop, kButton, kButtonHigh, "NewD64Click", ":/glyphs/newd64.svg"},
    {SB, "ImportPRGD64", "GroupBox3", 202, kBarTop, kButton, kButtonHigh, "ImportPRGD64Click", ":/glyphs/importprgd64.svg"},
    {SB, "ImportT64D64", "GroupBox3", 234, kBarTop, kButton, kButtonHigh, "ImportT64D64Click", ":/glyphs/importt64d64.svg"},
    {SB, "ImportROMD64", "GroupBox3", 266, kBarTop, kButton, kButtonHigh, "ImportROMD64Click", ":/glyphs/importromd64.svg"},
    {SB, "ImportBIND64", "GroupBox3", 298, kBarTop, kButton, kButtonHigh, "ImportBIND64Click", ":/glyphs/importbind64.svg"},
    {SB, "SendenAnDirMaster", "GroupBox3", 330, kBarTop, kButton, kButtonHigh, "SendeImageanDirMaster1Click",
     ":/glyphs/dirmaster.svg", StartDisabled},

    {SB, "cbmDIR", "GroupBox4", 8, kBarTop, kButton, kButtonHigh, "cbmDIRClick", ":/glyphs/cbmdir.svg"},
    {SB, "SpeedButton2", "GroupBox4", 40, kBarTop, kButton, kButtonHigh, "SpeedButton2Click", ":/glyphs/rightimage.svg"},
    {SB, "cbm2win", "GroupBox4", 90, kBarTop, kTransferWide, kButtonHigh, "cbm2winClick", ":/glyphs/cbm2win.svg"},
    {SB, "ImportPRGCBM", "GroupBox4", 184, kBarTop, kButton, kButtonHigh, "ImportPRGCBMClick", ":/glyphs/importprgcbm.svg"},
    {SB, "ImportT64CBM", "GroupBox4", 216, kBarTop, kButton, kButtonHigh, "ImportT64CBMClick", ":/glyphs/importt64cbm.svg"},
    {SB, "ImportROMCBM", "GroupBox4", 248, kBarTop, kButton, kButtonHigh, "ImportROMCBMClick", ":/glyphs/importromcbm.svg"},
    {SB, "ImportBINCBM", "GroupBox4", 280, kBarTop, kButton, kButtonHigh, "ImportBINCBMClick", ":/glyphs/importbincbm.svg"},
    {SB, "CBMFormat", "GroupBox4", 330, kBarTop, kButton, kButtonHigh, "CBMFormatClick", ":/glyphs/cbmformat.svg"},

    {SB, "ButtonEinstellungen", "GroupBox5", 8, 16, 113, 25, "ButtonEinstellungenClick", ":/glyphs/settings.svg", Bold},
    {SB, "SpeedButtonAbbruch", "GroupBox5", 128, 16, 97, 25, "SpeedButtonAbbruchClick", ":/glyphs/cancel.svg",
     Bold | StartDisabled},
    {SB, "SpeedButtonReset", "GroupBox5", 392, 8, 116, 34, "SpeedButtonResetClick", nullptr, Bold},
    {SB, "ZeigeStatus", "GroupBox5", 392, 10, 105, 15, "ZeigeStatusClick", nullptr, Hidden},
    {SB, "CBMStatusButton", "GroupBox5", 392, 10, 105, 15, "CBMStatusButtonClick", nullptr, Hidden},

    {CB, "CheckBoxSpeedSelector", "GroupBox5", 247, 10, 135, 17, "CheckBoxSpeedSelectorClick", nullptr, 0,
     "Speed Selector"},
    {CB, "CheckBoxNurD64", "GroupBox5", 247, 27, 135, 17, "CheckBoxNurD64Click", nullptr},
    // The console boxes' handlers set their own state and run themselves again.
    {CB, "CheckBoxCMD", "GroupBox5", 512, 26, 100, 17, "CheckBoxCMDClick", nullptr, UserClickOnly},
    {CB, "CheckBoxHalteCMD", "GroupBox5", 614, 26, 142, 17, "CheckBoxHalteCMDClick", nullptr,
     StartDisabled | UserClickOnly},

    {SB, "SpeedButtonUpFolder", "GroupBox6", 220, 10, 23, 22, "SpeedButtonUpFolderClick", ":/glyphs/upfolder.svg"},
    {RB, "RadioButtonFensterLinks", "GroupBox6", 247, 12, 120, 17, nullptr, nullptr, StartChecked},
    {RB, "RadioButtonFensterRechts", "GroupBox6", 368, 12, 127, 17, nullptr, nullptr},
};

// Group boxes the buttons live in, at their places in the window's client area.
struct BarSpec {
    const char* name;
    int x, y, width, height;
};
constexpr BarSpec kBars[] = {
    {"GroupBox3", 8, 2, 369, 48},
    {"GroupBox4", 400, 2, 369, 48},
    {"GroupBox5", 8, 392, 761, 57},
    {"GroupBox6", 8, 456, 497, 37},
};

bool hasFlag(unsigned flags, unsigned flag) { return (flags & flag) == flag; }

QString nameOf(const char* name) { return QString::fromLatin1(name); }

// A glyph beside a bold caption.
void setTextGlyph(QToolButton& button, const char* glyph)
{
    button.setIcon(QIcon(QString::fromLatin1(glyph)));
    button.setIconSize(QSize(kTextGlyph, kTextGlyph));
    QFont font = button.font();
    font.setBold(true);
    font.setPixelSize(kTextBesideGlyphPx);
    button.setFont(font);
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QToolButton* makeSpeedButton(QWidget& bar, const ControlSpec& row)
{
    auto* button = new QToolButton(&bar);
    if (hasFlag(row.flags, Bold)) {
        if (row.glyph) {
            setTextGlyph(*button, row.glyph);
        } else {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    } else if (row.glyph) {
        button->setIcon(QIcon(QString::fromLatin1(row.glyph)));
        button->setIconSize(QSize(row.width - 8, row.height - 9));
    }
    return button;
}

QWidget* makeControl(QWidget& bar, const ControlSpec& row, const MenuContext& context)
{
    QAbstractButton* control = nullptr;
    switch (row.kind) {
    case ControlKind::SpeedButton: {
        QToolButton* button = makeSpeedButton(bar, row);
        // The button shows the window's command of its name, which runs the
        // handler exactly as a menu item does.
        const QString name = nameOf(row.name);
        QAction* action = context.item ? context.item(name) : new QAction(button);
        action->setObjectName(name);
        if (row.glyph)
            action->setIcon(button->icon());
        action->setEnabled(!hasFlag(row.flags, StartDisabled));
        bindAction(*action, row.handler, context);
        button->setDefaultAction(action);
        control = button;
        break;
    }
    case ControlKind::CheckBox:
        control = new QCheckBox(&bar);
        break;
    case ControlKind::RadioButton: {
        control = new QRadioButton(&bar);
        QFont font = control->font();
        font.setPixelSize(kTextBesideGlyphPx);
        control->setFont(font);
        break;
    }
    }
    if (row.fixedText)
        control->setText(QString::fromUtf8(row.fixedText));
    if (row.kind != ControlKind::SpeedButton) {
        control->setChecked(hasFlag(row.flags, StartChecked));
        if (row.handler) {
            // A check box runs its handler whenever its state changes, also
            // when code sets it; other code relies on that.
            const QByteArray handler(row.handler);
            const auto run = [handler, context] { runHandler(handler.constData(), context); };
            if (hasFlag(row.flags, UserClickOnly))
                QObject::connect(control, &QAbstractButton::clicked, control, run);
            else
                QObject::connect(control, &QAbstractButton::toggled, control, run);
        }
    }
    control->setGeometry(row.x, row.y, row.width, row.height);
    control->setEnabled(!hasFlag(row.flags, StartDisabled));
    control->setVisible(!hasFlag(row.flags, Hidden));
    return control;
}

} // namespace

std::span<const ControlSpec> barControlTable() { return kControls; }

void buildBars(QWidget& window, const MenuContext& context)
{
    registerMainWindowResources();
    for (const BarSpec& row : kBars) {
        if (window.findChild<QGroupBox*>(nameOf(row.name)))
            continue;
        auto* bar = new QGroupBox(&window);
        bar->setObjectName(nameOf(row.name));
        bar->setGeometry(row.x, row.y, row.width, row.height);
    }
    for (const ControlSpec& row : kControls) {
        // A control made elsewhere would never get its handler: the table is
        // the one place that builds and binds them.
        Q_ASSERT_X(!window.findChild<QAbstractButton*>(nameOf(row.name)), "buildBars", row.name);
        auto* bar = window.findChild<QGroupBox*>(nameOf(row.bar));
        QWidget* control = makeControl(*bar, row, context);
        control->setObjectName(nameOf(row.name));
    }
}

} // namespace df
