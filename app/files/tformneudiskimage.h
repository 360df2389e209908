#pragma once
#include <QDialog>

// Caption " new disk image".
class TFormNeuDiskImage : public QDialog {
    Q_OBJECT
public:
    explicit TFormNeuDiskImage(QWidget* parent = nullptr);
};
