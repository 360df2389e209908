#pragma once
#include <QDialog>

// Caption "Help".
class TFormHilfe : public QDialog {
    Q_OBJECT
public:
    explicit TFormHilfe(QWidget* parent = nullptr);
};
