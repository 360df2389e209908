#pragma once
#include <QDialog>

// Caption " Settings".
class TFormEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit TFormEinstellungen(QWidget* parent = nullptr);
    // OK: writes the settings file and closes; also run at every close of the main window.
    void Button1Click();
};
