#pragma once
#include <QDialog>

// Caption " D64 image Info".
class TFormD64Info : public QDialog {
    Q_OBJECT
public:
    explicit TFormD64Info(QWidget* parent = nullptr);
};
