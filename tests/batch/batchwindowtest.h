// What the batch window tests share: the test class, whose tests are in
// tst_batchwindow.cpp and tst_batchwindow_cancel.cpp, with its fixtures.
#pragma once

#include "batch/batchwatch.h"
#include "batch/windowharness.h"
#include "support/audiofixtures.h"

#include "convert/overwriteprompt.h"
#include "tags/tags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace harness;

class TestBatchWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void convertSameFolderInSortedOrder();
    void otherFolderToMp3();
    void destinationCheck();
    void overwriteRules_data();
    void overwriteRules();
    void cancelDuringSecondFile_data();
    void cancelDuringSecondFile();
    void failedFileIsReported();
    void everyFailedFileIsNamed();
    void cancelKeepsFilesTheBatchNeverWrote();
    void closeDuringBatchActsAsCancel();
    void progressClosedBeforeFirstTick();
    void outputNeverTakesASourcePlace_data();
    void outputNeverTakesASourcePlace();
    void sameNameSourcesGetTwoOutputs();
    void tagNotesInClosingMessage_data();
    void tagNotesInClosingMessage();
    void cueSheetTracks();

private:
    QString tone(const QString& name, double seconds, double freq = 440, int rate = 22050, int channels = 1);
    void addAndCheck(Window& w, const QStringList& paths);
    PrivateEnvironment env;
    QString dir;
};
