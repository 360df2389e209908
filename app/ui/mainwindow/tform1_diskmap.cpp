// The disk map of a pane's image: the image tool maps the pane's working
// copy, the map window draws it, and the window and the pane follow each
// other's choice of file.
#include "ui/mainwindow/tform1.h"

#include "model/diskmap.h"
#include "model/prompts.h"
#include "model/texts.h"
#include "operations/image/diskmapjob.h"
#include "runner/operationframe.h"
#include "ui/windows/tformdiskmap.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

using namespace df;
using diskmapjob::Pane;

namespace {

constexpr int kMapTickMs = 25;
constexpr int kMapReadAttempts = 200;   // 5 s of 25 ms retries
const QString kNoImage = QStringLiteral("READY");

QStringList lines(const QListWidget& list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row)
        out << list.item(row)->text();
    return out;
}

// The map window and what it needs beside the window itself: which pane it
// shows and the maps made so far. One per main window, made on first use.
class DiskMapHost : public QObject {
public:
    DiskMapHost(TForm1& form)
        : QObject(&form), form_(form)
    {
        setObjectName(QStringLiteral("DiskMapHost"));
        window = new TFormDiskMap(&form);
        connect(form.ListBox1, &QListWidget::itemSelectionChanged, this, [this] { follow(Pane::Left); });
        connect(form.ListBox2, &QListWidget::itemSelectionChanged, this, [this] { follow(Pane::Right); });
        connect(window, &TFormDiskMap::fileChosen, this, [this](int file) { choose(file); });
    }

    static DiskMapHost& of(TForm1& form)
    {
        auto* host = form.findChild<DiskMapHost*>(QStringLiteral("DiskMapHost"), Qt::FindDirectChildrenOnly);
        return host ? *host : *new DiskMapHost(form);
    }

    QListWidget& list(Pane p) const { return p == Pane::Left ? *form_.ListBox1 : *form_.ListBox2; }

    // The pane's chosen lines, as files of the map.
    void follow(Pane p)
    {
        if (p != pane || !window->isVisible())
            return;
        const QStringList shown = lines(list(p));
        QSet<int> files;
        for (const QListWidgetItem* item : list(p).selectedItems()) {
            const int file = fileOfListLine(window->map(), shown, list(p).row(item));
            if (file != kNoOwner)
                files.insert(file);
        }
        window->highlightFiles(files);
    }

    // A block was clicked: its file becomes the pane's choice.
    void choose(int file)
    {
        QListWidget& pane_ = list(pane);
        const int row = listLineOfFile(window->map(), lines(pane_), file);
        if (row < 0)
            return;
        pane_.clearSelection();
        pane_.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        pane_.scrollToItem(pane_.item(row));
    }

    TFormDiskMap* window = nullptr;
    Pane pane = Pane::Left;
    diskmapjob::MapCache cache;

private:
    TForm1& form_;
};

// Maps the pane's working copy (once per listing) and shows the map.
void openDiskMap(TForm1& form, Pane pane)
{
    if (form.Busy == 1)
        return;
    const bool hasImage = pane == Pane::Left ? form.Pfadangabe->text() != kNoImage
                                             : form.RightHoldsImage == QStringLiteral("ja");
    if (!hasImage) {
        showMessage(QStringLiteral("Diskferry"), textOrEmpty(form.Language, "TForm1.msg.NoImageForMap"),
                    PromptIcon::Information);
        return;
    }
    DiskMapHost& host = DiskMapHost::of(form);
    std::optional<DiskMap> map;
    {
        OperationFrame frame(form);
        map = host.cache.get({pane, kMapTickMs, kMapReadAttempts}, diskmapjob::stampOf(pane, lines(host.list(pane))));
    }
    if (!map) {
        showMessage(QStringLiteral("Error!"), textOrEmpty(form.Language, "TForm1.msg.MapNotRead"), PromptIcon::Error);
        return;
    }
    host.pane = pane;
    const QGroupBox* caption = pane == Pane::Left ? form.GroupBox1 : form.GroupBox2;
    host.window->showMap(*map, caption->title().trimmed(), form.Language);
    host.window->show();
    host.window->raise();
    host.follow(pane);
}

} // namespace

void TForm1::DiskmapLinks1Click() { openDiskMap(*this, Pane::Left); }

void TForm1::DiskmapRechts1Click() { openDiskMap(*this, Pane::Right); }
