#pragma once
#include <QDialog>

// Caption " CMD Output".
class TFormCMDAusgabe : public QDialog {
    Q_OBJECT
public:
    explicit TFormCMDAusgabe(QWidget* parent = nullptr);
};
