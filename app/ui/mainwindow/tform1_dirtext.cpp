// Directory export: a pane's directory into the text window, and the batch
// dialog that exports the directories of a whole folder of images.
#include "ui/mainwindow/tform1.h"

#include "operations/editors/directoryexport.h"
#include "ui/support/captions.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformbatchdirectory.h"
#include "ui/windows/tformtexteditor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

using namespace df;

namespace {

constexpr int kTextWindowWidth = 323;
constexpr int kTwelvePoints = 16;   // Courier New 12 pt at the screen's 96 dpi
const QString kRightCaption = QStringLiteral("Directory");

QStringList listTexts(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The file-name part of the left path line: the text after its last folder
// separator, empty when it has none.
QString fileNamePart(const QString& pathLine)
{
    const qsizetype separator =
        std::max(pathLine.lastIndexOf(QLatin1Char('\\')), pathLine.lastIndexOf(QLatin1Char('/')));
    return separator < 0 ? QString() : pathLine.mid(separator + 1);
}

void showDirectory(const QString& caption, const QStringList& lines)
{
    TextWindowContent content;
    content.caption = caption;
    content.lines = lines;
    content.width = kTextWindowWidth;
    content.fontName = QStringLiteral("courier new");
    content.fontPixelSize = kTwelvePoints;
    content.bold = true;
    FormTextEditor->hide();   // it may still be modal from a batch
    FormTextEditor->setWindowModality(Qt::NonModal);
    FormTextEditor->showLines(content);
}

}   // namespace

void TForm1::NurdiesesImage1Click()
{
    showDirectory(fileNamePart(Pfadangabe->text()),
                  direxport::paneDirectoryText(DiskName->text(), listTexts(ListBox1), BlockFree->text()));
}

void TForm1::DirectoryinTexteditorffnen2Click()
{
    showDirectory(kRightCaption,
                  direxport::paneDirectoryText(DiskName2->text(), listTexts(ListBox2), BlockFree2->text()));
}

// The batch lists each image file itself and leaves the panes, their working
// copies and the left image's unsaved changes alone, so there is nothing to
// save first and nothing to empty afterwards.
void TForm1::KompletterOrdnerBatchMode1Click()
{
    if (Busy == 1)
        return;
    FormBatchDirectory->exec();
}
