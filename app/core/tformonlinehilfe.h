#pragma once
#include <QDialog>

// Caption " Online help".
class TFormOnlineHilfe : public QDialog {
    Q_OBJECT
public:
    explicit TFormOnlineHilfe(QWidget* parent = nullptr);
};
