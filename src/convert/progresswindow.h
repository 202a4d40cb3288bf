// The progress window in which a batch runs: which file is converting, the progress of
// that file, Cancel, and whether cancelled outputs are deleted. Created once, hidden, and
// shown (not modally) for every batch.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    // mainWindow: the window this one centres on, and which it enables again when it closes.
    explicit TForm3(QWidget* mainWindow);

    // Set by Cancel (and by closing the window during a batch); cleared before each batch
    // and before a single file.
    bool CancelRequested = false;
    // True while a batch loop runs; the batch sets it and clears it before its own close.
    bool BatchRunning = false;

    QGroupBox* GroupBox1 = nullptr;     // "Progress"
    QLabel* Label1 = nullptr;           // count text
    QLabel* Label4 = nullptr;           // "Source:"
    QLabel* Label2 = nullptr;           // shortened source path
    QLabel* Label5 = nullptr;           // "Destination:"
    QLabel* Label3 = nullptr;           // shortened output path
    QProgressBar* ProgressBar1 = nullptr;  // 0..100
    QPushButton* BitBtn1 = nullptr;     // "Cancel"
    QCheckBox* CheckBox1 = nullptr;     // "Delete new files on cancel"
    QTimer* Timer1 = nullptr;           // 100 ms; its first tick starts the batch

    void BitBtn1Click();
    // Shows the file started last: the count text ("Converting 2/3") and the source and
    // output paths as shown (shortened); signals fileShown.
    void showFile(const QString& count, const QString& source, const QString& output);

signals:
    // The labels have just been set by showFile, with its texts: every change is told as
    // it happens, however soon the next one follows.
    void fileShown(const QString& count, const QString& source, const QString& output);
    // CancelRequested has just been set (Cancel, or the window closed during a batch).
    void cancelPressed();
    // The first tick of Timer1 after the window is shown (the timer is already stopped).
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();
    QWidget* mainWindow;
};
