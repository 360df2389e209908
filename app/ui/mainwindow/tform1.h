#pragma once
// The main window: two panes (image left, floppy or second image right), the
// tool bars, the bottom bar, the busy overlay, and the shared state record.
//
// Organisation, so several subsystems can grow this class side by side:
//   * The state record is inherited from df::MainState, so handlers use the
//     field names directly (Busy, ImagePath, LoadGivenImage, ...).
//   * Controls are members named as in the window design. Menu items, popup
//     items and tool-bar speed buttons are QActions owned by the window and
//     found by their design name through item("Name") (get-or-create), so code
//     can enable, check or hide a command before or without knowing where it
//     is shown. A tool-bar speed button shows its QAction (setDefaultAction).
//   * Handlers are declared below in one section per subsystem and defined in
//     ui/mainwindow/tform1_<topic>.cpp; the work itself is a job in
//     operations/<subsystem>/ and its tool lines live in tools/<family>/, so a
//     handler stays a short call. Declare a handler in your section
//     when you define it; bind it to its controls only once it is defined.
//   * Handlers of checkable items that toggle the check mark themselves
//     (zeigeCMD1Click, HalteCMDoffen1Click, AutomUpdateaus1Click, ...) expect
//     the item's state before the click: bind them so that Qt's own toggle
//     does not come first (e.g. a non-checkable trigger that the handler checks).

#include "model/mainstate.h"
#include "model/prompts.h"
#include "ui/mainwindow/paneview.h"
#include "tools/diskwrite/imagewrite.h"
#include "tools/drivetools/toolchoice.h"
#include "tools/opencbm/formatting.h"
#include "ui/windows/mainwindowlink.h"

#include <QMainWindow>
#include <QStringList>

#include <optional>

class QAction;
namespace df { class BusyOverlay; class OperationFrame; class ShellBrowser; }
class QCheckBox;
class QCloseEvent;
class QCursor;
class QMenu;
class QFrame;
class QGroupBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QListView;
class QListWidget;
class QProgressBar;
class QShowEvent;
class QToolButton;

// True when the output of "instcbm --check" holds the configuration error line.
bool hasOpenCbmConfigError(const QStringList& checkOutput);

class TForm1 : public QMainWindow, public df::MainState, public df::MainWindowLink {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ------------------------------------------------------------------
    // What the other windows may ask (df::MainWindowLink; tform1_windowlink.cpp)
    // ------------------------------------------------------------------
    QWidget* mainWidget() override { return this; }
    QStringList paneLines(df::PaneSide pane) const override;
    QString diskNameLine() const override;
    bool autoRefreshOff() const override;
    QObject* control(df::MainControl which) override;
    void addLeftLine(const QString& line, int blocks) override;
    void listNewImage(bool showPath) override;
    void refreshDriveStatus() override;
    void showDriveTitle() override;
    void setPaneTextColour(const QColor& colour) override;
    void setPaneBackColour(const QColor& colour) override;
    void driverRemoved() override;
    void followBrowserFolder(const df::ShellBrowser& browser) override;
    void runInFrame(const std::function<void()>& work) override;
    void runWithOverlay(const QString& title, const QString& options,
                        const std::function<void(df::ProgressView& view)>& work) override;
    void runAwaitingMarker(const QString& title, int expectedSeconds,
                           const std::function<void(const std::function<df::WaitResult()>& wait)>& work) override;
    void runWithHourglass(const std::function<void()>& work) override;

    // ------------------------------------------------------------------
    // Command registry
    // ------------------------------------------------------------------
    // The QAction named `name` (menu item, popup item or speed button);
    // created on first use, owned by the window.
    QAction* item(const QString& name);
    QAction* findItem(const QString& name) const;   // nullptr when not yet made
    // Enables a command by name: a QAction of that name, else a child widget.
    void setCommandEnabled(const QString& name, bool enabled);
    bool commandEnabled(const QString& name);
    void setCommandVisible(const QString& name, bool visible);
    // Sets the check mark of a menu item (the item becomes checkable).
    void setCommandChecked(const QString& name, bool checked);
    bool commandChecked(const QString& name);

    // True when start-up found no usable tools folder: the program said so
    // and ends without running anything.
    bool toolsFolderMissing() const { return toolsFolderMissing_; }

    // Outer window size as the design gives it (783/391 wide, 505/715 high);
    // the client area is what lies inside the frame and the menu bar.
    void setDesignSize(int width, int height);
    int designWidth() const { return designWidth_; }
    int designHeight() const { return designHeight_; }

    // ------------------------------------------------------------------
    // Controls: panes (core)
    // ------------------------------------------------------------------
    // The two panes as one type; the design names below are their widgets.
    df::PaneView LeftPane;
    df::PaneView RightPane;
    df::PaneView& pane(bool right) { return right ? RightPane : LeftPane; }
    QWidget* Client = nullptr;          // client area; design positions refer to it
    QGroupBox* GroupBox1 = nullptr;     // left pane, caption " kein Image geladen "
    QLineEdit* DiskName = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* BlockFree = nullptr;
    QLineEdit* Pfadangabe = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;     // right pane, caption " kein Laufwerk erkannt "
    QLineEdit* DiskName2 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLineEdit* BlockFree2 = nullptr;
    QLineEdit* Pfadangabe2 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

    // Tool bars (their speed buttons are QActions: see item())
    QGroupBox* GroupBox3 = nullptr;     // image tool bar
    QGroupBox* GroupBox4 = nullptr;     // floppy tool bar

    // Bottom bar
    QGroupBox* GroupBox5 = nullptr;
    QToolButton* ButtonEinstellungen = nullptr;
    QToolButton* SpeedButtonAbbruch = nullptr;
    QCheckBox* CheckBoxSpeedSelector = nullptr;
    QCheckBox* CheckBoxNurD64 = nullptr;
    QToolButton* SpeedButtonReset = nullptr;
    QLineEdit* StatusCBM = nullptr;
    QCheckBox* CheckBoxCMD = nullptr;
    QCheckBox* CheckBoxHalteCMD = nullptr;

    // File browser area (shown when the window is 715 high)
    QGroupBox* GroupBox6 = nullptr;
    QComboBox* ShellComboBox1 = nullptr;   // the folder box
    QListView* ShellListView1 = nullptr;   // folders and images of the folder box's folder
    df::ShellBrowser* FileBrowser = nullptr;

    // Busy overlay
    QFrame* ProgressBarHintergrund = nullptr;
    QLabel* TransferInfo = nullptr;
    QLabel* WasPassiert = nullptr;
    QLabel* TransferOptions = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* StaticTextNoProcessBar = nullptr;
    QLabel* StaticTextKill = nullptr;

    // Start folder of the image open dialog (OpenD64): the program folder at
    // creation, then the settings' initial folder whenever that exists.
    QString OpenD64Folder;

    // Hidden scratch storage
    QStringList ListBox4;   // work list: text files, dragged lines
    QStringList CBMStatus;  // status.tmp and the detection's DIR.TXT
    QString Memo1;          // aus.txt, error.tmp

    // Handlers are slots: menu items, popup items and speed buttons find theirs
    // by name (ui/mainwindow/mainmenus.h), so a command is wired once its handler is
    // declared here. Keep data members out of these sections.
public slots:
    // ==================================================================
    // Handlers — core: start and stop (tform1.cpp, tform1_start.cpp)
    // ==================================================================
    void FormCreate();
    void FormShow();
    void Beenden2Click();
    // Runs the closing procedure; false when the user chose to keep the window open.
    bool FormClose();
    void CBM4WinAusClick();
    // Creation step: "instcbm --check" through a script and the marker program.
    void checkOpenCbm();
    // The same with the installed tools on Linux: a bounded "cbmctrl detect".
    void checkLinuxBus();
    // Creation step: empty editor paths get an editor found on the PATH.
    void proposeEditors();
    // Creation step: the stored choice of drive tools, offered on the first start.
    void chooseDriveTools();
    // Puts a choice of drive tools in force and says it in the title.
    void useDriveTools(const df::drivetools::ToolChoice& tools) override;
    // First show: the stored options go to the controls of the other windows.
    void handOptionsToWindows();
    // Lists in FontColour on BackColour; disk-name and blocks-free lines inverse.
    void applyColours() override;
    // Hides a pane's texts while it loads (each in its background's colour).
    void showPaneTexts(bool right, bool visible);
    void ButtonEinstellungenClick();

    // ==================================================================
    // Handlers — core: script runner, busy overlay, console options
    // (tform1_runner.cpp)
    // ==================================================================
    void ProgressBarAnClick();
    void ProgressBarAusClick();
    void SpeedButtonAbbruchClick();
    void CheckBoxCMDClick();
    void zeigeCMD1Click();
    void CheckBoxHalteCMDClick();
    void HalteCMDoffen1Click();
    // Scripts end their hold tail with "pause" only while this is true.
    bool holdConsoleOpen() const override;
    // The abort's effect after the question: leave "abort.tmp" for the running wait.
    void requestAbort();

    // ==================================================================
    // Handlers — core: layout, menus, language, view options, information
    // (tform1_layout.cpp)
    // ==================================================================
    void ButtonSpracheClick();
    void Deutsch1Click();
    void English1Click();
    void CheckBoxNurD64Click();
    void nurD641Click();
    void CheckBoxSpeedSelectorClick();
    void SpeedSelector2Click();
    void SpeedSelector1Click();
    void MauscursoralsHand1Click();
    void ListBox1MouseDown(Qt::MouseButton button, const QPoint& position);
    void ListBox2MouseDown(Qt::MouseButton button, const QPoint& position);
    void ListBox2MouseMove();
    void FormMouseMove();
    void SpeedButtonAbbruchMouseMove();
public:
    QMenu* PopUpD64 = nullptr;   // the left list's popup menu
    QMenu* PopupCBM = nullptr;   // the right list's popup menu
    // Cursor slot 1 to 3 of the hand cursors: over a list, dragging one line,
    // dragging several lines.
    static QCursor handCursor(int slot);
    // The cursor for dragging `lines` list lines, as the hand-cursor option says.
    QCursor listDragCursor(int lines) const;
    // Builds menus, popups and bars; run once by the constructor. The view
    // check boxes run their handlers on every change, also when code sets
    // them, and the lists' cursors follow MauscursoralsHand1's mark.
    void buildMenusAndBars();
    // First show: the browser area and the hand cursors as the settings say.
    void applyStoredViewOptions();
public slots:

    // ==================================================================
    // Handlers — image: loading, saving, info, file browser (jobs: operations/image/)
    // ==================================================================
    void D64DIRClick();
    // Loads the image at `path` into the left pane as if chosen in the open
    // dialog (the program's command line names one).
    void openImage(const QString& path);
    void SpeedButton2Click();
    void Aktualisieren1Click();
    void AutomUpdateaus1Click();
    void AutomUpdateaus2Click();
    void ListBox1Click();
    // The shared question about unsaved changes of the left image; Yes saves.
    df::PromptAnswer askSaveChanges(df::PromptAnswer defaultButton);
    // Enables the left image's commands by ImageType (also after Save As).
    void enableByImageType();
    // Saving and image information (tform1_saving.cpp)
    void Imagespeichern1Click();
    void Imagespeichernunter1Click();
    void ZeigeD64Info1Click();
    // The disk map of the left or the right image (tform1_diskmap.cpp)
    void DiskmapLinks1Click();
    void DiskmapRechts1Click();
    // About and help (tform1_information.cpp)
    void ber1Click();
    void Hilfedatei1Click();
    // The built-in file browser (tform1_browser.cpp)
    void ShellListView1Click();
    void ShellListView1KeyUp();
    void ShellListView1MouseUp();
    void SpeedButtonUpFolderClick();
public:
    // Loads the browser's current item into the left or right pane when it is
    // an image file (the type read from its own name); folders and other files
    // load nothing. A left load asks about unsaved changes first.
    void loadFromBrowser(const df::ShellBrowser& browser, bool right) override;
    // After a mouse release in `from`: its folder is remembered and `other`
    // shows it too.
    void followBrowserFolder(const df::ShellBrowser& from, df::ShellBrowser* other);
    // First show: the browsers start at the remembered folder, else at the
    // computer level.
    void startFileBrowsers();
    // The save dialog's type filter, kept from one Save As to the next.
    QString SaveD64Filter;
public slots:

    // ==================================================================
    // Handlers — drive: detection, floppy directory, transfers, format (jobs: operations/drive/)
    // ==================================================================
    // Detection (CBMStatusButton), status line (ZeigeStatus), reset (tform1_detect.cpp)
    void CBMStatusButtonClick();
    void ZeigeStatusClick();
    void SpeedButtonResetClick();
    // The floppy directory and its popup (tform1_floppydir.cpp)
    void cbmDIRClick();
    void PopupCBMPopup();
    // Floppy to image: the whole disk into a new image in the left pane (tform1_floppyread.cpp)
    void cbm2winClick();
    // Formatting (tform1_format.cpp) and writing the left image onto the floppy (tform1_writeimage.cpp)
    void CBMFormatClick();
    void win2cbmClick();
public:
    // The format; the image write asks for it and goes on only after Formatted.
    df::opencbm::FormatResult formatFloppy();
    // An image is loaded in the left pane: it is listed there and its working copy exists.
    bool leftImageLoaded() const;
    // The nibtools options window in write mode; nothing when it was cancelled.
    std::optional<df::diskwrite::NibtoolsChoice> chooseNibOptions();
    // Tracks 1 - 35 of a 40-track image: what tracks 36 - 40 keep is named
    // first; true when there is nothing or the user writes the 35 all the same.
    bool confirmThirtyFiveTracks();
    // A double-sided disk read into an image of one side: says so before the
    // read and offers d64copy's D71 (both sides). False: nothing is read.
    bool confirmOneSide(int diskBlocks);
    // A 1581 gets no whole-disk write and no format; any other model may format.
    void enableDiskWritesFor(bool is1581);
    // Hidden: the right pane's texts in their own background colour while the drive is read.
    void setRightPaneTextVisible(bool visible);
    // The one-line listing: no disk; offers to format one.
    void offerFormatForMissingDisk(df::OperationFrame& frame);
public slots:

    // ==================================================================
    // Handlers — files: copy, import, extract, rename, delete, new image (jobs: operations/files/)
    // ==================================================================
    // New disk image (tform1_newimage.cpp)
    void NewD64Click();
    // Copies between the panes and drag and drop (tform1_copy.cpp)
    void SendePRGanCBMLaufwerk1Click();
    void SendePRGD64ImageClick();
    void ListBox1DragOver();
    void ListBox2DragOver();
    void ListBox1DragDrop();
    void ListBox2DragDrop();
    void PopUpD64Popup();
    // Extractions into PC files (tform1_extract.cpp)
    void Speichern1Click();
    void ExtrahierealsBIN1Click();
    void ExtrahierealsWAVTape1Click();
    void ExtrahierealPRGunter1Click();
    void SpeichernalsPRGunter1Click();
    void ExtrahierealsBINunter1Click();
    void ExtrahiereinT64unter1Click();
    // Imports of PC files into the image and onto the floppy (tform1_import.cpp)
    void ImportPRGD64Click();
    void ImportROMD64Click();
    void ImportBIND64Click();
    void ImportT64D64Click();
    void ImportPRGCBMClick();
    void ImportROMCBMClick();
    void ImportBINCBMClick();
    void ImportT64CBMClick();
    // Delete, rename, disk name and ID (tform1_direntries.cpp)
    void Lschen1Click();
    void Lschen2Click();
    void Umbenennen1Click();
    void Umbenennen2Click();
    void DisknameundIDndern1Click();
public:
    // The hidden buttons and the lists' drag and drop; run once by the constructor.
    void wireCopyCommands();
private:
    // Shows `message` (when there is one) as a warning; true when it did.
    bool refuseWith(const QString& message);
    void wireListDragAndDrop();
    // The floppy extractions: the kind of ExtractKind, or into a T64 archive.
    void extractFromFloppy(bool intoArchive);
    void importIntoImage(int kind);
    void importToFloppy(int kind);
    void setListsDragMode(bool automatic);
    // The image write from the script on (the choices are made).
    void writeLeftImage(const df::diskwrite::WriteChoices& choices);
public slots:

    // ==================================================================
    // Handlers — editors: BASIC, hand-over, directory export, Lynx (jobs: operations/editors/)
    // ==================================================================
    // Lynx archives: packing the left image (tform1_lynx.cpp)
    void SpeichernalsLNX1Click();
    // The BASIC editor (tform1_basiceditor.cpp)
    void SendePRGanBASICEditor1Click();
    void NeuesBASICProgramm1Click();
    // Hand-over to the hex and text editor, the emulators and the image editor (tform1_handover.cpp)
    void SendePRGanHEXEditor1Click();
    void bergebeSEQanTextEditor1Click();
    void SendePRGanHexEditor2Click();
    void C641Click();
    void C1281Click();
    void C16116Plus41Click();
    void VIC201Click();
    void PET1Click();
    void SendeImageanDirMaster1Click();
    // Directory export to text (tform1_dirtext.cpp)
    void NurdiesesImage1Click();
    void DirectoryinTexteditorffnen2Click();
    void KompletterOrdnerBatchMode1Click();

    // ==================================================================
    // Handlers — pcfloppy: D81 through the PC floppy drive (jobs: operations/pcfloppy/)
    // ==================================================================
    // Reading and writing D81 images with the PC floppy drive (tform1_pcfloppy.cpp)
    void ErzeugeD81vonDiskette1Click();
    void SchreibeD81aufDiskette1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString toolsTitle_;   // what the title says about the drive tools in use
    // The image loader; without a path it asks with the open dialog.
    // `browserType`: the type a file browser read from the name; such a pick
    // leaves the open dialog's folder alone.
    void runImageLoader(const std::optional<QString>& givenPath,
                        const std::optional<QString>& browserType = std::nullopt);
    void buildFileBrowser();
    // One pick of a browser: its current item into the left or right pane.
    void loadBrowserItem(const df::ShellBrowser& browser, bool right);
    struct BrowserPick {
        const df::ShellBrowser* browser;
        bool right;
    };
    bool browserLoadRunning_ = false;
    std::optional<BrowserPick> pendingBrowserPick_;
    // The fields that name the left image, as a load into the right pane found them.
    struct LeftImageFields {
        QString path;
        QString fileName;
        QString type;
    };
    // Empties the pane after a failed load and leaves the operation.
    void failLoad(bool right, const LeftImageFields& leftBefore);
    // A failed listing of the left working copy that still exists: the image
    // stays loaded and unsaved changes stay savable.
    void failLeftRelisting(bool paneShowedThisImage);
    void buildPanes();
    void buildBottomBar();
    void buildOverlay();

    bool toolsFolderMissing_ = false;

    int designWidth_ = 783;
    int designHeight_ = 505;
    bool shownOnce_ = false;
    bool closeConfirmed_ = false;   // Exit was answered: do not ask again at close
};
