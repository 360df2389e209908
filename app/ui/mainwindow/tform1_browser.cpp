// The built-in file browser below the panes: a click on an image, or a key
// that moves the selection onto one, loads it into the pane the radio buttons
// choose. The speed selector window uses the same loading.
#include "ui/mainwindow/tform1.h"

#include "model/flagstrings.h"
#include "model/imagenames.h"
#include "ui/support/shellbrowser.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformspeedselector.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QListView>
#include <QRadioButton>

using namespace df;

void TForm1::buildFileBrowser()
{
    ShellComboBox1 = new QComboBox(GroupBox6);
    ShellComboBox1->setObjectName(QStringLiteral("ShellComboBox1"));
    ShellComboBox1->setGeometry(8, 10, 209, 22);
    ShellListView1 = new QListView(Client);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellListView1->setGeometry(8, 496, 761, 161);
    FileBrowser = new ShellBrowser(ShellComboBox1, ShellListView1, BrowserKind::MainWindow, this);
    connect(FileBrowser, &ShellBrowser::itemClicked, this, &TForm1::ShellListView1Click);
    connect(FileBrowser, &ShellBrowser::keyReleased, this, &TForm1::ShellListView1KeyUp);
    connect(FileBrowser, &ShellBrowser::mouseReleased, this, &TForm1::ShellListView1MouseUp);
}

void TForm1::ShellListView1Click()
{
    const auto* right = findChild<QRadioButton*>(QStringLiteral("RadioButtonFensterRechts"));
    loadFromBrowser(*FileBrowser, right && right->isChecked());
}

void TForm1::ShellListView1KeyUp()
{
    ShellListView1Click();
}

void TForm1::ShellListView1MouseUp()
{
    followBrowserFolder(*FileBrowser, FormSpeedSelector ? FormSpeedSelector->browser() : nullptr);
}

void TForm1::SpeedButtonUpFolderClick()
{
    FileBrowser->setFolder(folderAbove(FileBrowser->folder(), BrowserRoot));
}

void TForm1::loadFromBrowser(const ShellBrowser& browser, bool right)
{
    // Keys go on moving the selection while the image tool lists: a pick
    // that comes meanwhile is taken up once this load has ended, so the
    // image loaded last is the one highlighted last.
    if (browserLoadRunning_) {
        pendingBrowserPick_ = BrowserPick{&browser, right};
        return;
    }
    if (Busy == 1)
        return;
    browserLoadRunning_ = true;
    for (std::optional<BrowserPick> pick = BrowserPick{&browser, right}; pick; pick = pendingBrowserPick_) {
        pendingBrowserPick_.reset();
        loadBrowserItem(*pick->browser, pick->right);
    }
    browserLoadRunning_ = false;
}

void TForm1::loadBrowserItem(const ShellBrowser& browser, bool right)
{
    if (Busy == 1)
        return;
    // A folder opens with a double click, whatever its name looks like; only
    // an image file is loaded, and only then is the left image's question asked.
    if (!browser.currentIsFile())
        return;
    const std::optional<QString> type = imageTypeInName(browser.currentName());
    if (!type)
        return;
    // The loader asks about unsaved changes before a left load, copies the
    // file into the pane's working copy and lists it; a new left image is
    // not marked changed.
    LoadGivenImage = kNein;
    LoadIntoRight = right ? kJa : kNein;
    runImageLoader(QFileInfo(browser.currentPath()).absoluteFilePath(), *type);
    LoadIntoRight = kNein;
}

void TForm1::followBrowserFolder(const ShellBrowser& from, ShellBrowser* other)
{
    SpeedSelectorPath = from.folder();
    if (other)
        other->setFolder(from.folder() == BrowserRoot ? QString() : from.folder());
}

void TForm1::startFileBrowsers()
{
    BrowserRoot = FileBrowser->folder();
    const QString start = QFileInfo(SpeedSelectorPath).isDir() ? SpeedSelectorPath : QString();
    FileBrowser->setFolder(start);
    if (FormSpeedSelector)
        FormSpeedSelector->browser()->setFolder(start);
}
