// The overwrite prompt: asked by the batch when an output exists already and overwriting
// is not allowed. The answer is kept in Tag: 0 Overwrite, 1 Overwrite all, 2 Skip,
// 3 Skip all; the batch sets -1 (no answer yet) once before its first file.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // mainWindow: the window the prompt centres on when shown.
    explicit TForm2(QWidget* mainWindow);

    int Tag = -1;

    QLabel* Label1 = nullptr;       // "Destination file already exists:"
    QLabel* Label2 = nullptr;       // the output's file name
    QLabel* Label3 = nullptr;       // "Do you want to overwrite it?"
    QPushButton* BitBtn1 = nullptr;  // "Overwrite"
    QPushButton* BitBtn2 = nullptr;  // "Overwrite all"
    QPushButton* BitBtn3 = nullptr;  // "Skip"
    QPushButton* BitBtn4 = nullptr;  // "Skip all"

    // Shows the prompt modally for one existing output and returns Tag afterwards. Only a
    // button ends it: the close box and Escape do nothing until one was pressed at this prompt.
    int ask(const QString& fileName);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    // Whether the prompt may close now: only after a button was pressed at this showing.
    bool FormCloseQuery() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void answer(int tag);

    QWidget* mainWindow;
    bool answeredThisPrompt = false;
};
