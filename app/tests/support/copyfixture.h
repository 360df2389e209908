#pragma once
// The fixture of the end-to-end copy tests: a temporary program folder, the
// virtual drive's settings, a left image with known files and the virtual
// drive's demo disk ("hello", "counting bytes", "readme") in the right pane.
// The real scripts run through the interpreter, the image tool and the drive
// tools.

#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "support/casenames.h"
#include "support/drivesettings.h"
#include "support/imagetool.h"
#include "support/listlines.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace df::test {

class CopyE2E : public WindowE2E {
protected:
    void SetUp() override
    {
        WindowE2E::SetUp();
        if (HasFatalFailure())
            return;
        Form1->SerialD64Seconds = 1;
        // The left image: PRG files with known bytes.
        c1541({"-format", "left side,ls", "d64", tools.path("left.d64")});
        for (const auto& [name, bytes] : leftFiles)
            putFile("left.d64", name, bytes);
        Form1->openImage(tools.path("left.d64"));
        ASSERT_EQ(Form1->ListBox1->count(), int(leftFiles.size()));
        Form1->cbmDIRClick();
        ASSERT_EQ(Form1->ListBox2->count(), 3) << "the demo disk";
    }
    void TearDown() override
    {
        if (Form1)
            Form1->ImageModified = kNein;
        WindowE2E::TearDown();
    }

    void c1541(const QStringList& args)
    {
        const std::optional<QString> failed = runImageTool(tools, args);
        ASSERT_FALSE(failed) << failed->toStdString();
    }
    // Writes `bytes` as `name` (",s" for a SEQ file) into the image `image` in the tools folder.
    void putFile(const QString& image, const QString& name, const QByteArray& bytes)
    {
        const std::optional<QString> failed = writeIntoImage(tools, image, name, bytes);
        ASSERT_FALSE(failed) << failed->toStdString();
    }
    // A D64 in the tools folder holding `files`, then one file "filler" that
    // leaves exactly `leaveFree` blocks free (none when negative).
    void makeImage(const QString& image, const std::map<QString, QByteArray>& files, int leaveFree = -1)
    {
        QFile::remove(tools.path(image));
        c1541({"-format", "made,md", "d64", tools.path(image)});
        for (const auto& [name, bytes] : files)
            putFile(image, name, bytes);
        if (leaveFree < 0)
            return;
        int used = 0;
        for (const auto& [name, bytes] : files)
            used += std::max(1, int((bytes.size() + 253) / 254));
        const int fillerBlocks = 664 - used - leaveFree;
        ASSERT_GT(fillerBlocks, 0);
        putFile(image, "filler", QByteArray(fillerBlocks * 254, '\x11'));
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile file(tools.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The bytes of `name` in the image at `image` (in the tools folder).
    QByteArray fileIn(const QString& image, const QString& name) const { return fileInImage(tools, image, name); }

    static QStringList lines(const QListWidget* list) { return listLines(list); }
    static void select(QListWidget* list, const QStringList& names) { selectByName(list, names); }
    static bool listHas(const QListWidget* list, const QString& name)
    {
        return lines(list).join('|').contains('"' + name + '"');
    }
    bool leftHas(const QString& name) const { return listHas(Form1->ListBox1, name); }
    bool rightHas(const QString& name) const { return listHas(Form1->ListBox2, name); }
    static int freeCount(const QLineEdit* blockFree) { return blockFree->text().section(' ', 0, 0).toInt(); }

    // Copies the lines of `names` from one pane to the other: by a drop
    // (gathered by the drag-over of the source list), or by the popup
    // command on the current line.
    void copy(bool toFloppy, const QStringList& names, bool viaDrop)
    {
        QListWidget* source = toFloppy ? Form1->ListBox1 : Form1->ListBox2;
        select(source, names);
        if (viaDrop) {
            if (toFloppy) {
                Form1->ListBox1DragOver();
                Form1->ListBox2DragDrop();
            } else {
                Form1->ListBox2DragOver();
                Form1->ListBox1DragDrop();
            }
            return;
        }
        ASSERT_NE(source->currentItem(), nullptr);
        Form1->ListBox4 = QStringList{source->currentItem()->text()};
        if (toFloppy)
            Form1->SendePRGanCBMLaufwerk1Click();
        else
            Form1->SendePRGD64ImageClick();
    }
    // Puts the image `image` (in the drive folder) into the drive and lists it.
    void insertDisk(const QString& image)
    {
        setDrive({{"disk", image}});
        Form1->cbmDIRClick();
    }

    // Files no copy may leave in the tools folder: the runner's own and
    // any file in transit.
    QStringList leftovers() const
    {
        QStringList found;
        const QStringList names = QDir(tools.toolsFolder()).entryList(QDir::Files);
        for (const QString& name : names)
            if (name.endsWith(QLatin1String(".prg"), Qt::CaseInsensitive) || name == QLatin1String("probe.bin") ||
                QStringList{"doit.bat", "flag.tmp", "abort.tmp", "aus.txt", "error.tmp"}.contains(name))
                found << name;
        if (QDir(tools.path("transit")).exists())
            found << "transit/";
        return found;
    }

    const std::map<QString, QByteArray> leftFiles{{"first", QByteArray("\x01\x08" "first file bytes", 18)},
                                                  {"my prog.v2", QByteArray(600, '\x5a')},
                                                  {"third", QByteArray(300, '\x33')}};
};

} // namespace df::test
