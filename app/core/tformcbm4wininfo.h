#pragma once
#include <QDialog>

// Caption " CBM4Win Info".
class TFormcbm4winInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormcbm4winInfo(QWidget* parent = nullptr);
};
