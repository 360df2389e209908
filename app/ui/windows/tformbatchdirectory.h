#pragma once
// The "Directorygrabber": exports the directories of every image of a folder
// into one text document (shown in the text window) or into one text file per
// image. Each image is listed by the image tool straight from its file; the
// panes and the loaded image are never touched.
#include "ui/windows/windowcontext.h"
#include "model/bilingual.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QToolButton;

// Caption "Directorygrabber".
class TFormBatchDirectory : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormBatchDirectory(const df::WindowContext& context, QWidget* parent = nullptr);

    QToolButton* SpeedButton1 = nullptr;    // choose the image folder
    QLabel* LabelImageFolder = nullptr;     // the image folder chosen
    QRadioButton* RadioButton1 = nullptr;   // one document for all images
    QRadioButton* RadioButton2 = nullptr;   // one text file per image
    QCheckBox* CheckBox1 = nullptr;         // per-image files into another folder
    QLineEdit* EditImagePfad = nullptr;     // that folder
    QToolButton* SpeedButton4 = nullptr;    // choose that folder
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;    // cancel the running batch
    QToolButton* SpeedButton2 = nullptr;    // run
    QListWidget* ListBoxImages = nullptr;   // the images to export (never shown)

    QString ImageFolder;       // the chosen image folder, ending with a separator
    int CancelRequested = 0;   // 1: stop after the image in hand
    bool running() const { return running_; }

public slots:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void CheckBox1Click();
    void RadioButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString language() const;
    QString caption(const df::Bilingual& text) const;
    QString message(const df::Bilingual& text) const;
    void showImageFolder();
    bool running_ = false;
};
