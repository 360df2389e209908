#pragma once
#include <QDialog>

// Caption " Save as".
class TFormSaveAs : public QDialog {
    Q_OBJECT
public:
    explicit TFormSaveAs(QWidget* parent = nullptr);
};
