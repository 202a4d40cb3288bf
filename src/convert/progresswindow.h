// The progress window in which a batch runs: which file is converting, the progress of
// that file, Cancel, and whether cancelled outputs are deleted. Created once, hidden, and
// shown (not modally) for every batch.
#pragma once

#include "shared/core/appstate.h"
#include "convert/core/outputfile.h"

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

    // Outputs started by the current batch (emptied by the batch at its start). Two entries
    // are the same when they name the same file (letter case matters).
    SortedStringList WrittenOutputs;
    // Adds output to WrittenOutputs before its conversion starts, with a stamp of what the
    // path held then (the first stamp of a path in a batch counts).
    void addWrittenOutput(const QString& output);
    // Empties WrittenOutputs and the stamps, for a new batch.
    void clearWrittenOutputs();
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

    // Deletes every file of WrittenOutputs that this batch created or changed, in order; one
    // that cannot be deleted is skipped. Only regular files are deleted, never a folder, and
    // never a file the batch did not write (a failed file's existing output stays). The list
    // is kept.
    void DeleteWrittenOutputs();

    void BitBtn1Click();

signals:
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
    OutputLedger ledger;
};
