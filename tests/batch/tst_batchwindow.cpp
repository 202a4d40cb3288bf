// Convert and the batch on the real main window with real files: both destination modes,
// the overwrite prompt, Cancel, the queue's order, failures, and outputs that must never
// take a source's place. Outputs are decoded back.
// Cancel and closing during a batch are tested in tst_batchwindow_cancel.cpp.
#include "batch/batchwindowtest.h"
#include "filelist/core/filelistlogic.h"

void TestBatchWindow::initTestCase()
{
    QVERIFY(env.dir.isValid());
}

void TestBatchWindow::init()
{
    dir = env.dir.path() + "/" + QTest::currentTestFunction();
    if (QTest::currentDataTag() && *QTest::currentDataTag())
        dir += "/" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(QDir().mkpath(dir));
}

QString TestBatchWindow::tone(const QString& name, double seconds, double freq, int rate, int channels)
{
    const QString path = dir + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    fixtures::Tone t;
    t.frequency = freq;
    t.seconds = seconds;
    t.rate = rate;
    t.channels = channels;
    const bool ok = path.endsWith(".wav") ? fixtures::writeToneWav(path, t) : fixtures::makeToneFile(path, t);
    return ok ? path : QString();
}

void TestBatchWindow::addAndCheck(Window& w, const QStringList& paths)
{
    w.dialogs.filesToOpen = paths;
    w->ui.BitBtn2->click();
    for (const QString& p : paths)
        setChecked(w->ui.ListView1, p, true);
}

// Two sources listed z above a, converted to Wav beside them: a converts first, both
// outputs are 44.1 kHz stereo with the source's pitch and length, the main window is
// disabled throughout, and the end says "Completed Running Audio File Convert".
void TestBatchWindow::convertSameFolderInSortedOrder()
{
    const QString deep = "a rather long folder name/and another long folder name/and a third one";
    const QString z = tone(deep + "/z.wav", 1.0, 660), a = tone(deep + "/a.wav", 1.0, 440);
    QVERIFY(!z.isEmpty() && !a.isEmpty());
    const QByteArray zBefore = digest(z), aBefore = digest(a);
    Window w;
    w->batch->setWorkerLimit(1);  // one at a time: every start shows on its own
    addAndCheck(w, {z, a});
    QCOMPARE(w->ui.ComboBox1->currentText(), QStringLiteral("Wav"));

    BatchWatch watch(w.form.get());
    int dropsDuringBatch = 0;
    const QString late = tone("late.wav", 0.5);
    watch.step = [&] {
        if (w->batch->batchActive() && w->progress->isVisible() && dropsDuringBatch == 0) {
            ++dropsDuringBatch;
            drop(w.form.get(), {late});  // the main window is disabled: nothing is added
            w->batch->BitBtn9Click();    // and no second batch starts
        }
    };
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));

    QCOMPARE(dropsDuringBatch, 1);
    QCOMPARE(w->ui.ListView1->topLevelItemCount(), 2);
    QVERIFY(!watch.mainEnabledWhileRunning);
    QVERIFY(w->isEnabled());
    QCOMPARE(w->progress->windowTitle(), QStringLiteral("Converting to Wav format"));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].caption, QStringLiteral("Information"));
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
    QCOMPARE(w.dialogs.messages[0].icon, Dialogs::Icon::Information);

    // a before z; the labels are shortened to fit 280 pixels, leading folders as ".../".
    QCOMPARE(watch.steps.size(), 2);
    const QStringList first = watch.steps[0].split('|'), second = watch.steps[1].split('|');
    QCOMPARE(first[0], QStringLiteral("Converting 1/2"));
    QCOMPARE(second[0], QStringLiteral("Converting 2/2"));
    QVERIFY2(first[1].endsWith("/a.wav") && first[1].startsWith(".../"), qPrintable(first[1]));
    QVERIFY2(first[2].endsWith("/a.wav") || first[2].endsWith("a-CONVERTED.wav"), qPrintable(first[2]));
    QVERIFY(second[1].endsWith("z.wav"));
    const QFontMetrics fm(w->progress->font());
    for (const QString& text : {first[1], first[2], second[1], second[2]})
        QVERIFY2(fm.horizontalAdvance(text) <= 280, qPrintable(text));

    // Wav to Wav in the same folder gets the tag; sources untouched.
    const QString folder = QFileInfo(a).absolutePath();
    for (const auto& [out, freq] : {std::pair{folder + "/a-CONVERTED.wav", 440.0}, std::pair{folder + "/z-CONVERTED.wav", 660.0}}) {
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY2(d.ok(), qPrintable(out));
        QCOMPARE(d.rate, 44100);
        QCOMPARE(d.channels, 2);
        QVERIFY(qAbs(d.seconds() - 1.0) < 0.05);
        QVERIFY(qAbs(fixtures::dominantFrequency(d, 0.1, 0.9) - freq) < freq * 0.01);
    }
    QCOMPARE(digest(a), aBefore);
    QCOMPARE(digest(z), zBefore);
}

// "Other folder" chosen through Browse, MP3 through the real encoder.
void TestBatchWindow::otherFolderToMp3()
{
    const QString src = tone("music/song.wav", 1.5, 440, 44100, 2);
    const QString out = dir + "/out";
    QVERIFY(QDir().mkpath(out));
    Window w;
    addAndCheck(w, {src});
    w->ui.RadioButton2->click();
    QVERIFY(w->ui.Edit1->isEnabled() && w->ui.BitBtn1->isEnabled());
    w.dialogs.folderToChoose = out;
    w->ui.BitBtn1->click();
    QCOMPARE(w.dialogs.lastFolderTitle, QStringLiteral("Choose destination folder"));
    QCOMPARE(w->ui.Edit1->text(), out);
    w->ui.ComboBox1->setCurrentText("Mp3");

    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
    const fixtures::Decoded d = fixtures::decodeFile(out + "/song.mp3");  // other folder: no tag
    QVERIFY(d.ok());
    QCOMPARE(d.rate, 44100);
    QVERIFY2(qAbs(d.seconds() - 1.5) < 0.1, qPrintable(QString::number(d.seconds())));
    QVERIFY(qAbs(fixtures::dominantFrequency(d, 0.2, 1.3) - 440.0) < 5.0);
    QVERIFY(!QFile::exists(dir + "/music/song.mp3"));
}

void TestBatchWindow::destinationCheck()
{
    const QString src = tone("a.wav", 0.5);
    Window w;
    addAndCheck(w, {src});
    w->ui.RadioButton2->click();
    // No folder yet: refused with the warning, nothing queued, no batch.
    w->ui.BitBtn9->click();
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].caption, QStringLiteral("Warning!"));
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Please choose destination folder!"));
    QCOMPARE(w.dialogs.messages[0].icon, Dialogs::Icon::None);
    QVERIFY(w->state.QueuedPaths.isEmpty());
    QVERIFY(!w->progress->isVisible() && !w->batch->batchActive());

    // A cancelled browse keeps the folder text; a folder removed since is refused too.
    w.dialogs.folderToChoose = dir + "/gone";
    QVERIFY(QDir().mkpath(dir + "/gone"));
    w->ui.BitBtn1->click();
    w.dialogs.folderToChoose.clear();
    w->ui.BitBtn1->click();
    QCOMPARE(w->ui.Edit1->text(), dir + "/gone");
    QVERIFY(QDir(dir + "/gone").removeRecursively());
    w->ui.BitBtn9->click();
    QCOMPARE(w.dialogs.messages.size(), 2);
    QVERIFY(!w->batch->batchActive());

    // Back to the same folder: folder box and Browse disabled, the text kept; no check.
    w->ui.RadioButton1->click();
    QVERIFY(!w->ui.Edit1->isEnabled() && !w->ui.BitBtn1->isEnabled());
    QCOMPARE(w->ui.Edit1->text(), dir + "/gone");
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.last().text, QStringLiteral("Completed Running Audio File Convert"));
    QVERIFY(QFile::exists(dir + "/a-CONVERTED.wav"));
}

// Three queued files whose outputs exist; "Overwrite existing files" unchecked unless said.
// answers: the button pressed at each prompt (0 Overwrite .. 3 Skip all); workers: files
// converting at once (the first count shown is checked one at a time only).
void TestBatchWindow::overwriteRules_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<bool>("overwriteChecked");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<bool>>("replaced");
    QTest::addColumn<QString>("firstCount");
    QTest::newRow("overwrite checked: no prompt") << 1 << true << QList<int>{} << QList<bool>{true, true, true} << "Converting 1/3";
    QTest::newRow("overwrite all") << 1 << false << QList<int>{1} << QList<bool>{true, true, true} << "Converting 1/3";
    QTest::newRow("overwrite each") << 1 << false << QList<int>{0, 0, 0} << QList<bool>{true, true, true} << "Converting 1/3";
    QTest::newRow("skip, overwrite, skip all") << 1 << false << QList<int>{2, 0, 3} << QList<bool>{false, true, false}
                                               << "Converting 1/3";
    QTest::newRow("skip all") << 1 << false << QList<int>{3} << QList<bool>{false, false, false} << "";
    QTest::newRow("overwrite checked, three at once") << 3 << true << QList<int>{} << QList<bool>{true, true, true} << "";
    QTest::newRow("overwrite, skip, overwrite all, three at once")
        << 3 << false << QList<int>{0, 2, 1} << QList<bool>{true, false, true} << "";
    QTest::newRow("skip, overwrite, skip all, two at once") << 2 << false << QList<int>{2, 0, 3}
                                                            << QList<bool>{false, true, false} << "";
}

void TestBatchWindow::overwriteRules()
{
    QFETCH(int, workers);
    QFETCH(bool, overwriteChecked);
    QFETCH(QList<int>, answers);
    QFETCH(QList<bool>, replaced);
    QFETCH(QString, firstCount);

    QStringList sources;
    for (const char* n : {"one.wav", "two.wav", "three.wav"})
        sources << tone(QString("src/") + n, 0.5);
    const QString out = dir + "/out";
    QVERIFY(QDir().mkpath(out));
    const QStringList outputs{out + "/one.wav", out + "/two.wav", out + "/three.wav"};
    for (const QString& o : outputs)
        QVERIFY(writeText(o, "old"));

    Window w;
    w->batch->setWorkerLimit(workers);
    addAndCheck(w, sources);
    w->ui.RadioButton2->click();
    w->ui.Edit1->setText(out);
    w->ui.CheckBox1->setChecked(overwriteChecked);

    BatchWatch watch(w.form.get());
    QStringList asked;
    bool closedWhileUnanswered = false;
    watch.step = [&] {
        TForm2* prompt = w->overwritePrompt.get();
        if (!prompt->isVisible() || QApplication::activeModalWidget() != prompt)
            return;
        if (asked.size() >= answers.size()) {
            prompt->BitBtn4->click();  // more prompts than expected: end them, the test fails below
            asked << "unexpected";
            return;
        }
        // Neither the close box nor Escape ends a prompt without an answer.
        prompt->close();
        QTest::keyClick(prompt, Qt::Key_Escape);
        closedWhileUnanswered = closedWhileUnanswered || !prompt->isVisible();
        asked << prompt->Label2->text();
        QPushButton* buttons[] = {prompt->BitBtn1, prompt->BitBtn2, prompt->BitBtn3, prompt->BitBtn4};
        buttons[answers.at(asked.size() - 1)]->click();
    };
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));

    QVERIFY(!closedWhileUnanswered);
    // The prompts name the outputs in queue order: one.wav, three.wav, two.wav (sorted sources).
    const QStringList sortedNames{"one.wav", "three.wav", "two.wav"};
    QCOMPARE(asked, sortedNames.mid(0, answers.size()));
    const QStringList sortedOutputs{outputs[0], outputs[2], outputs[1]};
    for (int i = 0; i < 3; ++i) {
        const bool isOld = QFileInfo(sortedOutputs[i]).size() == 3;
        QVERIFY2(isOld != replaced[i], qPrintable(sortedOutputs[i]));
        if (replaced[i])
            QVERIFY(fixtures::decodeFile(sortedOutputs[i]).ok());
    }
    const int started = int(replaced.count(true));
    if (workers == 1 && !firstCount.isEmpty())
        QCOMPARE(watch.steps.value(0).section('|', 0, 0), firstCount);
    if (started == 0)
        QVERIFY(watch.steps.isEmpty());
    else
        QCOMPARE(watch.steps.last().section('|', 0, 0), QStringLiteral("Converting %1/3").arg(started));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
    QCOMPARE(w->overwritePrompt->Tag, answers.isEmpty() ? -1 : answers.last());
}

// One undecodable file and one good one: the good one converts, the end names the bad one.
void TestBatchWindow::failedFileIsReported()
{
    const QString bad = dir + "/bad.wav";
    QVERIFY(writeText(bad, QByteArray(20000, 'z')));
    const QString good = tone("good.wav", 1.0);
    Window w;
    addAndCheck(w, {bad, good});
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));

    QCOMPARE(w.dialogs.messages.size(), 1);
    const auto& m = w.dialogs.messages[0];
    QVERIFY(m.text != QStringLiteral("Completed Running Audio File Convert"));
    QCOMPARE(m.icon, Dialogs::Icon::Warning);
    QVERIFY2(m.text.contains("\nbad.wav: ") && m.text.contains("1 of 2"), qPrintable(m.text));
    QVERIFY2(!m.text.contains("good.wav"), qPrintable(m.text));
    QVERIFY2(m.details.contains(bad), qPrintable(m.details));
    QCOMPARE(w->batch->lastFailures().size(), 1);
    QVERIFY(!w->batch->lastFailures()[0].reason.isEmpty());
    QVERIFY(fixtures::decodeFile(dir + "/good-CONVERTED.wav").ok());
    QVERIFY(!QFile::exists(dir + "/bad-CONVERTED.wav"));
    QCOMPARE(QFileInfo(bad).size(), 20000);
}

// A batch of 96 files of which 19 cannot be decoded and 8 (silent, under a loudness
// target) convert with a note: the text gives the counts, names the first few of each with
// one short reason and says how many more there are; the details name every one, each with
// its whole reason, in queue order.
void TestBatchWindow::everyFailedFileIsNamed()
{
    QStringList sources, bad, silent;
    for (int i = 0; i < 19; ++i) {
        bad << dir + QStringLiteral("/bad%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(writeText(bad.last(), QByteArray(1000, 'z')));
    }
    for (int i = 0; i < 8; ++i)
        silent << tone(QStringLiteral("quiet%1.wav").arg(i), 0.5, 0);
    for (int i = 0; i < 69; ++i)
        sources << tone(QStringLiteral("good%1.wav").arg(i, 2, 10, QLatin1Char('0')), 0.5);
    QVERIFY(!sources.contains(QString()) && !silent.contains(QString()));
    sources += bad + silent;
    Window w;
    addAndCheck(w, sources);
    w->ui.ComboBoxLoudness->setCurrentIndex(2);  // a target: a silent file keeps its loudness, with a note
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));

    QCOMPARE(w.dialogs.messages.size(), 1);
    const auto& m = w.dialogs.messages[0];
    QCOMPARE(m.icon, Dialogs::Icon::Warning);
    QCOMPARE(m.caption, QStringLiteral("Warning!"));
    QVERIFY2(m.text.startsWith("19 of 96 files could not be converted:\n"), qPrintable(m.text));
    const QStringList lines = m.text.split('\n');
    for (int i = 0; i < 19; ++i) {
        const QString name = QFileInfo(bad[i]).fileName();
        const QStringList named = lines.filter(QRegularExpression('^' + QRegularExpression::escape(name) + ": "));
        QCOMPARE(named.size(), i < kNamedFailures ? 1 : 0);
        if (!named.isEmpty()) {
            // One short reason: why, once, without the engine's bracketed repetition.
            const QString line = named.first();
            QVERIFY2(line.count("not recognised") <= 1 && !line.contains('(') && !line.contains('"' + name + '"'),
                     qPrintable(line));
            QVERIFY2(line.size() < 120, qPrintable(line));
        }
    }
    QVERIFY2(m.text.contains("\n... and 14 more, listed under Show Details."), qPrintable(m.text));
    QVERIFY2(m.text.contains("\n\nConverted with a note:\nquiet0.wav: no audible content"), qPrintable(m.text));
    QVERIFY2(m.text.contains("\n... and 5 more, listed under Show Details."), qPrintable(m.text));
    // What fits a screen: the counts and a few lines, however large the batch.
    QVERIFY2(lines.size() <= 16, qPrintable(m.text));

    QVERIFY2(m.details.startsWith("Could not be converted:\n"), qPrintable(m.details));
    qsizetype at = 0;
    for (const QString& b : bad + silent) {
        const qsizetype found = m.details.indexOf("\n" + b + "\n    ", at);
        QVERIFY2(found > at, qPrintable(b));
        // Each with its reason: the line after the name is not empty.
        const qsizetype reason = found + b.size() + 6;
        QVERIFY2(m.details.mid(reason, m.details.indexOf('\n', reason) - reason).trimmed().size() > 10,
                 qPrintable(m.details.mid(found, 200)));
        at = found;
    }
    QVERIFY(m.details.contains("\n\nConverted with a note:\n"));
    QVERIFY(!m.details.contains("good"));
    QCOMPARE(w->batch->lastFailures().size(), 19);
    QCOMPARE(w->batch->lastNotes().size(), 8);
    QVERIFY(fixtures::decodeFile(dir + "/good68-CONVERTED.wav").ok());
}

// Destinations that are the sources' own folder under another name, and two sources that
// would share an output which is one of them: the tag goes on, no source is touched.
void TestBatchWindow::outputNeverTakesASourcePlace_data()
{
    QTest::addColumn<QString>("folderKind");  // "link", "spelling", "shared"
    QTest::newRow("symbolic link destination") << "link";
    QTest::newRow("source folder spelled otherwise") << "spelling";
    QTest::newRow("two sources sharing an output") << "shared";
}

void TestBatchWindow::outputNeverTakesASourcePlace()
{
    QFETCH(QString, folderKind);
    const QString music = dir + "/music";
    const QString wav = tone("music/a.wav", 1.0, 440);
    QStringList sources{wav};
    if (folderKind == "shared")
        sources << tone("music/a.mp3", 1.0, 880, 44100, 2);
    QVERIFY(!sources.contains(QString()));
    QList<QByteArray> before;
    for (const QString& s : sources)
        before << digest(s);

    Window w;
    addAndCheck(w, sources);
    if (folderKind == "link") {
        QVERIFY(QFile::link(music, dir + "/link"));
        w->ui.RadioButton2->click();
        w->ui.Edit1->setText(dir + "/link");
    } else if (folderKind == "spelling") {
        w->ui.RadioButton2->click();
        w->ui.Edit1->setText(dir + "/./music/../music/");
    }
    BatchWatch watch(w.form.get());
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));

    for (int i = 0; i < sources.size(); ++i)
        QCOMPARE(digest(sources[i]), before[i]);
    const fixtures::Decoded d = fixtures::decodeFile(music + "/a-CONVERTED.wav");
    QVERIFY(d.ok());
    if (folderKind == "shared") {
        // Both sources would be a-CONVERTED.wav: the batch names its outputs once, before
        // any conversion, and the second (a.wav, sorted last) gets a name of its own.
        QCOMPARE(watch.steps.size(), 2);
        QCOMPARE(watch.steps[0].section('|', 0, 0), QStringLiteral("Converting 1/2"));
        QCOMPARE(watch.steps[1].section('|', 0, 0), QStringLiteral("Converting 2/2"));
        QVERIFY(qAbs(fixtures::dominantFrequency(d, 0.1, 0.9) - 880.0) < 5.0);
        const fixtures::Decoded second = fixtures::decodeFile(music + "/a-CONVERTED-CONVERTED.wav");
        QVERIFY(second.ok());
        QVERIFY(qAbs(fixtures::dominantFrequency(second, 0.1, 0.9) - 440.0) < 5.0);
    }
}

// song.wav and song.mp3 into one other folder as OGG, overwriting allowed: two outputs, the
// second told apart, each from its own source.
void TestBatchWindow::sameNameSourcesGetTwoOutputs()
{
    const QString wav = tone("music/song.wav", 1.0, 440, 44100, 2);
    const QString mp3 = tone("music/song.mp3", 1.0, 880, 44100, 2);
    const QString out = dir + "/out";
    QVERIFY(QDir().mkpath(out));
    Window w;
    addAndCheck(w, {wav, mp3});
    w->ui.RadioButton2->click();
    w->ui.Edit1->setText(out);
    w->ui.CheckBox1->setChecked(true);
    w->ui.ComboBox1->setCurrentText("Ogg");
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
    QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"song-CONVERTED.ogg", "song.ogg"}));
    // The queue is sorted: song.mp3 comes first and keeps the plain name.
    const fixtures::Decoded first = fixtures::decodeFile(out + "/song.ogg");
    const fixtures::Decoded second = fixtures::decodeFile(out + "/song-CONVERTED.ogg");
    QVERIFY(first.ok() && second.ok());
    QVERIFY(qAbs(fixtures::dominantFrequency(first, 0.2, 0.8) - 880.0) < 5.0);
    QVERIFY(qAbs(fixtures::dominantFrequency(second, 0.2, 0.8) - 440.0) < 5.0);
}

// A source whose cover is too large for OGG converts with its other tags, and the closing
// message names it with the note, after "Completed Running Audio File Convert" or after the
// failure report.
void TestBatchWindow::tagNotesInClosingMessage_data()
{
    QTest::addColumn<bool>("withFailure");
    QTest::newRow("all converted") << false;
    QTest::newRow("one failed") << true;
}

void TestBatchWindow::tagNotesInClosingMessage()
{
    QFETCH(bool, withFailure);
    const QString covered = tone("covered.wav", 0.5), plain = tone("plain.wav", 0.5);
    QVERIFY(!covered.isEmpty() && !plain.isEmpty());
    tags::Tags t;
    t.title = QString::fromUtf8("Grande pochette – 大きい");
    t.picture.data = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(17 * 1024 * 1024, '\x01');
    t.picture.mimeType = "image/png";
    QCOMPARE(tags::writeTags(covered, "Wav", t), QString());
    QStringList sources{covered, plain};
    const QString bad = dir + "/bad.wav";
    if (withFailure) {
        QVERIFY(writeText(bad, QByteArray(20000, 'z')));
        sources << bad;
    }
    Window w;
    addAndCheck(w, sources);
    w->ui.ComboBox1->setCurrentText("Ogg");
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));

    QCOMPARE(w.dialogs.messages.size(), 1);
    const auto& m = w.dialogs.messages[0];
    if (withFailure) {
        QCOMPARE(m.icon, Dialogs::Icon::Warning);
        QVERIFY2(m.text.startsWith("1 of 3 files could not be converted:") && m.text.contains("\nbad.wav: "), qPrintable(m.text));
    } else {
        QCOMPARE(m.caption, QStringLiteral("Information"));
        QCOMPARE(m.icon, Dialogs::Icon::Information);
        QVERIFY2(m.text.startsWith("Completed Running Audio File Convert\n\nConverted with a note:\n"),
                 qPrintable(m.text));
    }
    QVERIFY2(m.text.contains("\ncovered.wav: tags not copied: the picture (17.0 MB) is larger than OGG holds"),
             qPrintable(m.text));
    QVERIFY2(m.details.contains(covered + "\n    tags not copied: the picture (17.0 MB) is larger than OGG holds"),
             qPrintable(m.details));
    QVERIFY2(!m.text.contains("plain.wav"), qPrintable(m.text));
    QCOMPARE(w->batch->lastNotes().size(), 1);
    QCOMPARE(w->batch->lastNotes()[0].source, covered);

    tags::Tags got;
    QCOMPARE(tags::readTags(dir + "/covered.ogg", got), QString());
    QCOMPARE(got.title, t.title);
    QVERIFY(got.picture.data.isEmpty());
    const fixtures::Decoded d = fixtures::decodeFile(dir + "/covered.ogg");
    QVERIFY(d.ok());
    QVERIFY2(qAbs(d.seconds() - 0.5) < 0.1, qPrintable(QString::number(d.seconds())));
}

QTEST_MAIN(TestBatchWindow)

// A CD image with its cue sheet beside it, added in the window: one row per track named from
// the sheet; each converts exactly its range with the sheet's tags. The sheet added as well
// adds no second set of rows.
void TestBatchWindow::cueSheetTracks()
{
    const QString image = tone("disc/disc.wav", 3.0, 440, 44100, 2);
    QFile sheet(dir + "/disc/disc.cue");
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("PERFORMER \"The Band\"\nTITLE \"The Album\"\nFILE \"disc.wav\" WAVE\n"
                "  TRACK 01 AUDIO\n    TITLE \"First: Song\"\n    INDEX 01 00:00:00\n"
                "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    PERFORMER \"Guest\"\n    INDEX 01 00:01:30\n");
    sheet.close();
    const QString out = dir + "/out";
    QVERIFY(QDir().mkpath(out));
    Window w;
    w.dialogs.filesToOpen = {image, sheet.fileName()};
    w->ui.BitBtn2->click();
    QTreeWidget* lv = w->ui.ListView1;
    QCOMPARE(column(lv, 0), QStringList({"01 - First: Song", "02 - Second"}));
    QCOMPARE(column(lv, 2), QStringList({sheet.fileName() + "#01", sheet.fileName() + "#02"}));
    QCOMPARE(lv->topLevelItem(0)->text(1), LengthText(1400));
    QVERIFY(w.dialogs.messages.isEmpty());
    w->fileList->BitBtn5Click();
    w->ui.RadioButton2->click();
    w->ui.Edit1->setText(out);
    w->ui.ComboBox1->setCurrentText("Wav");
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
    const struct {
        QString name;
        qint64 frames;
        QString title, artist;
    } expected[] = {{"01 - First: Song.wav", 105 * 588, "First: Song", "The Band"},
                    {"02 - Second.wav", (225 - 105) * 588, "Second", "Guest"}};
    for (const auto& e : expected) {
        const fixtures::Decoded d = fixtures::decodeFile(out + "/" + e.name);
        QVERIFY2(d.ok(), qPrintable(e.name));
        QCOMPARE(d.frames(), e.frames);
        tags::Tags t;
        QCOMPARE(tags::readTags(out + "/" + e.name, t), QString());
        QCOMPARE(t.title, e.title);
        QCOMPARE(t.artist, e.artist);
        QCOMPARE(t.album, QString("The Album"));
    }
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
}
