#pragma once
#include <QDialog>

// Caption "About...".
class TFormueber : public QDialog {
    Q_OBJECT
public:
    explicit TFormueber(QWidget* parent = nullptr);
};
