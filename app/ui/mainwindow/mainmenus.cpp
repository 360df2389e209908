#include "ui/mainwindow/mainmenus.h"

#include "model/prompts.h"
#include "model/texts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace df {
namespace {

constexpr unsigned D = StartDisabled;
constexpr unsigned C = StartChecked;
constexpr unsigned Sep = Separator;

// MainMenu1, in menu order.
constexpr MenuItemSpec kMainMenu[] = {
    {0, "Datei1"},
    {1, "NeuesBASICProgramm1", "NeuesBASICProgramm1Click"},
    {1, "ffneDiskImage1", "D64DIRClick"},
    {1, "Imagespeichern1", "Imagespeichern1Click", nullptr, D},
    {1, "Imagespeichernunter1", "Imagespeichernunter1Click", nullptr, D},
    {1, "SpeichernalsLNX1", "SpeichernalsLNX1Click", nullptr, D},
    {1, "", nullptr, nullptr, Sep},
    {1, "Beenden2", "Beenden2Click"},

    {0, "Ansicht2"},
    {1, "SpeedSelector2", "SpeedSelector2Click", "Ctrl+S", AutoCheck, "Speed Selector"},
    {1, "SpeedSelector1", "SpeedSelector1Click", "Ctrl+F"},
    {1, "MauscursoralsHand1", "MauscursoralsHand1Click", nullptr, C},
    {1, "nurD641", "nurD641Click", nullptr, Checkable},
    {1, "Aktualisieren1", "Aktualisieren1Click", "Ctrl+A", D},
    {1, "Diskmap1"},
    {2, "DiskmapLinks1", "DiskmapLinks1Click"},
    {2, "DiskmapRechts1", "DiskmapRechts1Click"},

    {0, "D64Image1"},
    {1, "ffneImage1", "D64DIRClick"},
    {1, "ErzeugeneuesD64Image1", "NewD64Click"},
    {1, "DisknameundIDndern2", "DisknameundIDndern1Click", nullptr, D},
    {1, "", nullptr, nullptr, Sep},
    {1, "Speichern2", "Imagespeichern1Click", nullptr, D},
    {1, "Speichernunter1", "Imagespeichernunter1Click", nullptr, D},
    {1, "SpeichernalsLNX2", "SpeichernalsLNX1Click", nullptr, D},
    {1, "", nullptr, nullptr, Sep},
    {1, "SendeanFloppy1", "win2cbmClick", nullptr, D},
    {1, "AnDirMastersenden1", "SendeImageanDirMaster1Click", "F3", D},
    {1, "", nullptr, nullptr, Sep},
    {1, "ImportierePRG1", "ImportPRGD64Click", "F5", D},
    {1, "ImportiereT641", "ImportT64D64Click", "F6", D},
    {1, "ImportiereROM2", "ImportROMD64Click", "F7", D},
    {1, "ErzeugeDirectoryTextdokument1"},
    {2, "NurdiesesImage2", "NurdiesesImage1Click", nullptr, D},
    {2, "KompletterOrdnerBatchMode2", "KompletterOrdnerBatchMode1Click"},
    {1, "ImportiereBIN1", "ImportBIND64Click", "F8", D},
    {1, "", nullptr, nullptr, Sep},
    {1, "", nullptr, nullptr, Sep},
    {1, "AutomUpdateaus1", "AutomUpdateaus1Click", nullptr, C},

    {0, "Floppy1"},
    {1, "LadeDirector1", "cbmDIRClick", "F2"},
    {1, "Formatieren1", "CBMFormatClick"},
    {1, "", nullptr, nullptr, Sep},
    {1, "SendeImageanPC1", "cbm2winClick"},
    {1, "", nullptr, nullptr, Sep},
    {1, "ImportierePRG2", "ImportPRGCBMClick", "F9"},
    {1, "ImportiereT642", "ImportT64CBMClick", "F10"},
    {1, "ImportiereROM1", "ImportROMCBMClick", "F11"},
    {1, "ImportiereBIN2", "ImportBINCBMClick", "F12"},
    {1, "", nullptr, nullptr, Sep},
    {1, "DirectoryinTexteditorffnen3", "DirectoryinTexteditorffnen2Click"},
    {1, "", nullptr, nullptr, Sep},
    {1, "AutomUpdateaus2", "AutomUpdateaus2Click", nullptr, C},

    {0, "N15811", nullptr, nullptr, 0, "1581 Tool"},
    {1, "ErzeugeD81vonDiskette1", "ErzeugeD81vonDiskette1Click"},
    {1, "SchreibeD81aufDiskette1", "SchreibeD81aufDiskette1Click", nullptr, D},

    {0, "Ansicht1"},
    {1, "zeigeCMD1", "zeigeCMD1Click"},
    {1, "HalteCMDoffen1", "HalteCMDoffen1Click", nullptr, D},
    {1, "Floppyreset1", "SpeedButtonResetClick"},
    {1, "Einstellungen1", "ButtonEinstellungenClick"},

    {0, "Language1"},
    {1, "Deutsch1", "Deutsch1Click", nullptr, Checkable},
    {1, "English1", "English1Click", nullptr, Checkable},

    {0, "Info1"},
    {1, "Hilfedatei1", "Hilfedatei1Click", "F1"},
    {1, "ber1", "ber1Click"},
};

// PopUpD64, the left list's popup: every item starts disabled but the directory
// submenu and its folder export, which needs no image.
constexpr MenuItemSpec kPopUpD64[] = {
    {0, "SendePRGanCBMLaufwerk1", "SendePRGanCBMLaufwerk1Click", nullptr, D},
    {0, "N1", nullptr, nullptr, Sep},
    {0, "Speichern1", "Speichern1Click", nullptr, D},
    {0, "ExtrahierealsBIN1", "ExtrahierealsBIN1Click", nullptr, D},
    {0, "ExtrahierealPRGunter1", "ExtrahierealPRGunter1Click", nullptr, D},
    {0, "ExtrahierealsWAVTape1", "ExtrahierealsWAVTape1Click", nullptr, D},
    {0, "N16", nullptr, nullptr, Sep},
    {0, "Umbenennen1", "Umbenennen1Click", nullptr, D},
    {0, "Lschen1", "Lschen1Click", "Del", D},
    {0, "N2", nullptr, nullptr, Sep},
    {0, "SendenanViceEmulatorC641", nullptr, nullptr, D},
    {1, "C641", "C641Click", "F4", D, "C64"},
    {1, "C1281", "C1281Click", nullptr, D, "C128"},
    {1, "C16116Plus41", "C16116Plus41Click", nullptr, D, "Plus4"},
    {1, "VIC201", "VIC201Click", nullptr, D, "VIC20"},
    {1, "PET1", "PET1Click", nullptr, D, "PET"},
    {0, "SendePRGanBASICEditor1", "SendePRGanBASICEditor1Click", nullptr, D},
    {0, "N20", nullptr, nullptr, Sep},
    {0, "SendePRGanHEXEditor1", "SendePRGanHEXEditor1Click", nullptr, D},
    {0, "bergebeSEQanTextEditor1", "bergebeSEQanTextEditor1Click", nullptr, D},
    {0, "N4", nullptr, nullptr, Sep},
    {0, "DisknameundIDndern1", "DisknameundIDndern1Click", nullptr, D},
    {0, "SendeImageanDirMaster1", "SendeImageanDirMaster1Click", "F3", D},
    {0, "ZeigeD64Info1", "ZeigeD64Info1Click", nullptr, D},
    {0, "N15", nullptr, nullptr, Sep},
    {0, "DirectoryinTexteditorffnen1"},
    {1, "NurdiesesImage1", "NurdiesesImage1Click", nullptr, D},
    {1, "KompletterOrdnerBatchMode1", "KompletterOrdnerBatchMode1Click"},
};

// PopupCBM, the right list's popup: every item starts enabled.
constexpr MenuItemSpec kPopupCbm[] = {
    {0, "SendePRGD64Image", "SendePRGD64ImageClick"},
    {0, "N3", nullptr, nullptr, Sep},
    {0, "SpeichernalsPRGunter1", "SpeichernalsPRGunter1Click"},
    {0, "ExtrahierealsBINunter1", "ExtrahierealsBINunter1Click"},
    {0, "ExtrahiereinT64unter1", "ExtrahiereinT64unter1Click"},
    {0, "N14", nullptr, nullptr, Sep},
    {0, "Umbenennen2", "Umbenennen2Click"},
    {0, "Lschen2", "Lschen2Click"},
    {0, "N6", nullptr, nullptr, Sep},
    {0, "SendePRGanHexEditor2", "SendePRGanHexEditor2Click"},
    {0, "N17", nullptr, nullptr, Sep},
    {0, "DirectoryinTexteditorffnen2", "DirectoryinTexteditorffnen2Click"},
};

bool hasFlag(unsigned flags, unsigned flag) { return (flags & flag) == flag; }

QString nameOf(const char* name) { return QString::fromLatin1(name ? name : ""); }

void notAvailable(const MenuContext& context)
{
    const QString language = context.language ? context.language() : QString();
    showMessage(QStringLiteral("Diskferry"), textOrEmpty(language, "TForm1.msg.NotAvailableYet"),
                PromptIcon::Information);
}

QAction* actionFor(QObject& owner, const MenuItemSpec& entry, const MenuContext& context)
{
    const QString name = nameOf(entry.name);
    QAction* action = context.item ? context.item(name) : new QAction(&owner);
    action->setObjectName(name);
    if (entry.fixedText)
        action->setText(QString::fromUtf8(entry.fixedText));
    action->setCheckable(hasFlag(entry.flags, Checkable));
    action->setChecked(hasFlag(entry.flags, StartChecked));
    action->setEnabled(!hasFlag(entry.flags, StartDisabled));
    return action;
}

void setUpCommand(QAction& action, const MenuItemSpec& entry, const MenuContext& context)
{
    if (entry.shortcut)
        action.setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
    if (hasFlag(entry.flags, Checkable) && !hasFlag(entry.flags, AutoCheck)) {
        // Qt flips a checkable action's mark on trigger; the handler owns the
        // mark, so the flip is taken back before the handler runs.
        QObject::connect(&action, &QAction::triggered, &action,
                         [&action](bool checked) { action.setChecked(!checked); });
    }
    if (entry.handler)
        bindAction(action, entry.handler, context);
}

// Fills `root` from the rows of `table` at `depth` and below, starting at
// `row`; returns the first row not taken.
std::size_t fillMenu(QWidget& window, QMenu& root, std::span<const MenuItemSpec> table, std::size_t row,
                     int depth, const MenuContext& context)
{
    while (row < table.size() && table[row].depth >= depth) {
        const MenuItemSpec& entry = table[row];
        const bool opensSubmenu = row + 1 < table.size() && table[row + 1].depth > entry.depth;
        if (hasFlag(entry.flags, Separator)) {
            QAction* separator = root.addSeparator();
            separator->setObjectName(nameOf(entry.name));
            ++row;
        } else if (opensSubmenu) {
            QAction* opener = actionFor(window, entry, context);
            auto* submenu = new QMenu(&window);
            submenu->setObjectName(nameOf(entry.name));
            opener->setMenu(submenu);
            root.addAction(opener);
            row = fillMenu(window, *submenu, table, row + 1, entry.depth + 1, context);
        } else {
            QAction* action = actionFor(window, entry, context);
            setUpCommand(*action, entry, context);
            root.addAction(action);
            ++row;
        }
    }
    return row;
}

} // namespace

std::span<const MenuItemSpec> mainMenuTable() { return kMainMenu; }
std::span<const MenuItemSpec> popUpD64Table() { return kPopUpD64; }
std::span<const MenuItemSpec> popupCbmTable() { return kPopupCbm; }

bool hasHandler(const char* handler, const MenuContext& context)
{
    const QByteArray signature = QMetaObject::normalizedSignature(QByteArray(handler) + "()");
    return context.handlers && context.handlers->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

void runHandler(const char* handler, const MenuContext& context, bool quiet)
{
    if (hasHandler(handler, context))
        QMetaObject::invokeMethod(context.handlers, handler);
    else if (!quiet)
        notAvailable(context);
}

bool bindAction(QAction& action, const char* handler, const MenuContext& context)
{
    const QByteArray method(handler);
    QObject::connect(&action, &QAction::triggered, &action, [&action, method, context] {
        if (reachable(action))
            runHandler(method.constData(), context);
    });
    return hasHandler(handler, context);
}

void buildMainMenu(QMainWindow& window, const MenuContext& context)
{
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto table = mainMenuTable();
    std::size_t row = 0;
    while (row < table.size()) {
        const MenuItemSpec& entry = table[row];
        QAction* opener = actionFor(window, entry, context);
        auto* menu = new QMenu(&window);
        menu->setObjectName(nameOf(entry.name));
        opener->setMenu(menu);
        bar->addAction(opener);
        row = fillMenu(window, *menu, table, row + 1, entry.depth + 1, context);
    }
}

QMenu* buildPopupMenu(QWidget& window, const char* name, std::span<const MenuItemSpec> table,
                      const MenuContext& context)
{
    auto* popup = new QMenu(&window);
    popup->setObjectName(nameOf(name));
    fillMenu(window, *popup, table, 0, 0, context);
    return popup;
}

QAction* menuItem(const QWidget& window, const QString& name)
{
    for (QAction* action : window.findChildren<QAction*>(name))
        return action;
    return nullptr;
}

bool reachable(const QAction& action)
{
    if (!action.isEnabled())
        return false;
    for (QObject* holder : action.associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (!menu)
            continue;
        // The item opening a menu is its menu action (a popup's own one is
        // never disabled).
        if (!menu->isEnabled() || !reachable(*menu->menuAction()))
            return false;
    }
    return true;
}

} // namespace df
