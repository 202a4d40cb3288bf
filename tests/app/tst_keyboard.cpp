// The windows worked from the keyboard and read by a screen reader, in every shipped language:
// each button, check box, tab and labelled list has its own mnemonic (no two alike in what one
// window shows at once), every control a screen reader reaches has a name and a description,
// Tab follows each page from top to bottom, and no caption is cut off.
#include "app/mainformbuilder.h"
#include "convert/overwriteprompt.h"
#include "convert/progresswindow.h"
#include "help/aboutbox.h"
#include "shared/core/translations.h"
#include "shared/widgets/detailsbox.h"
#include "shared/widgets/mainform.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The mnemonic character of a caption ("&Add files..." -> 'a'), or a null character.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) { ++i; continue; }
        return text[i + 1].toLower();
    }
    return {};
}

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What a window shows at once: its visible widgets (itself included).
QList<QWidget*> shown(QWidget* window)
{
    QList<QWidget*> all{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible()) all << w;
    return all;
}

// A window's problems with mnemonics: one used twice, a button without one, one no
// keyboard types (only a-z and 0-9 are on every layout without a dead key).
QStringList mnemonicProblems(QWidget* window)
{
    QStringList problems;
    QHash<QChar, QString> taken;
    const auto take = [&](const QString& where, const QString& caption, bool required) {
        const QChar m = mnemonicOf(caption);
        if (m.isNull()) {
            if (required) problems << QStringLiteral("%1 \"%2\" has no mnemonic").arg(where, caption);
            return;
        }
        if (!((m >= QLatin1Char('a') && m <= QLatin1Char('z')) || (m >= QLatin1Char('0') && m <= QLatin1Char('9'))))
            problems << QStringLiteral("%1 \"%2\": mnemonic '%3' is not a-z or 0-9").arg(where, caption, QString(m));
        if (taken.contains(m))
            problems << QStringLiteral("'%1' twice: %2 and %3 \"%4\"").arg(QString(m), taken[m], where, caption);
        else
            taken.insert(m, QStringLiteral("%1 \"%2\"").arg(where, caption));
    };
    for (QWidget* w : shown(window)) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QString caption = withoutMnemonic(b->text());
            // A one-letter caption (the loop's A and B) is its own key; Enter presses the
            // default button; Tab reaches a group's radio buttons, the arrows choose among them.
            const bool byGroup = qobject_cast<QRadioButton*>(b) && qobject_cast<QGroupBox*>(b->parentWidget());
            const bool isDefault = qobject_cast<QPushButton*>(b) && static_cast<QPushButton*>(b)->isDefault();
            // The practice row's Snap, Trainer and Convert loop are reached by Tab: the strip,
            // shown on every page, has no letter left that all three pages leave free.
            static const QStringList byTab{QStringLiteral("ButtonSnap"), QStringLiteral("CheckBoxTrainer"),
                                           QStringLiteral("ButtonConvertLoop")};
            take(nameOf(w), b->text(),
                 caption.size() > 1 && !byGroup && !isDefault && !byTab.contains(w->objectName()));
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            take(nameOf(w), l->text(), false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            take(nameOf(w), g->title(), false);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) take(QStringLiteral("tab %1").arg(i + 1), tabs->tabText(i), true);
        }
    }
    return problems;
}

// The controls a screen reader's user reaches: each needs a name and a description.
QStringList accessibleProblems(QWidget* window)
{
    QStringList problems;
    for (QWidget* w : shown(window)) {
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;  // the spin box's own edit
        if (w->focusProxy()) continue;                                     // reached as its proxy
        if (w->parentWidget()->objectName().startsWith(QLatin1String("qt_"))) continue;  // a view's scroll bar
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QTabBar*>(w) ||
                             (w->focusPolicy() & Qt::TabFocus);
        if (!control) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a) {
            problems << nameOf(w) + ": no accessible interface";
            continue;
        }
        if (a->text(QAccessible::Name).trimmed().isEmpty()) problems << nameOf(w) + ": no accessible name";
        if (a->text(QAccessible::Description).trimmed().isEmpty())
            problems << nameOf(w) + ": no accessible description";
    }
    return problems;
}

// Captions cut off: a one-line caption wider than its control, a wrapped text taller.
QStringList clippedTexts(QWidget* window)
{
    QStringList problems;
    for (QWidget* w : shown(window)) {
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const auto report = [&](int need, int have, const QString& text) {
            if (need > have) problems << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(nameOf(w), text).arg(need).arg(have);
        };
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            if (l->wordWrap()) report(l->heightForWidth(l->width()), l->height(), l->text());
            else report(l->sizeHint().width(), l->width(), l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            report(g->fontMetrics().horizontalAdvance(withoutMnemonic(g->title())) + 16, g->width(), g->title());
        } else if (auto* b = qobject_cast<QPushButton*>(w); b && !qobject_cast<QDialogButtonBox*>(w->parentWidget())) {
            // A button of a fixed size (a button box sizes its own to their captions).
            report(b->fontMetrics().horizontalAdvance(withoutMnemonic(b->text())) + 10, b->width(), b->text());
        } else if (auto* c = qobject_cast<QAbstractButton*>(w); c && !qobject_cast<QPushButton*>(w)) {
            report(c->sizeHint().width(), c->width(), c->text());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            report(tabs->sizeHint().width(), tabs->width(), QStringLiteral("(all tabs)"));
        }
    }
    return problems;
}

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mainWindow_data();
    void mainWindow();
    void batchWindows_data() { mainWindow_data(); }
    void batchWindows();

private:
    void useLanguage(const QString& language);
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

void TestKeyboard::useLanguage(const QString& language)
{
    if (language.isEmpty()) return;
    auto own = std::make_unique<QTranslator>();
    QVERIFY2(own->load(QStringLiteral("%1_%2").arg(QLatin1String(translations::kCatalogue), language),
                       translations::catalogueFolder(QCoreApplication::applicationDirPath())),
             qPrintable("no catalogue for " + language));
    QCoreApplication::installTranslator(own.get());
    translators_.push_back(std::move(own));
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        translators_.push_back(std::move(qt));
    }
}

void TestKeyboard::init() { translators_.clear(); }

void TestKeyboard::cleanup()
{
    for (auto& t : translators_) QCoreApplication::removeTranslator(t.get());
    translators_.clear();
}

void TestKeyboard::mainWindow_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"", "de", "fr", "es", "pt_BR"})
        QTest::newRow(*language ? language : "en") << QString::fromLatin1(language);
}

void TestKeyboard::mainWindow()
{
    QFETCH(QString, language);
    useLanguage(language);
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);
    ui.PageControl1->removeTab(3);  // the hidden test page, never translated
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList problems;
    for (int page = 0; page < ui.PageControl1->count(); ++page) {
        ui.PageControl1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("page %1: ").arg(page + 1);
        for (const QString& p : mnemonicProblems(&window) + accessibleProblems(&window) + clippedTexts(&window))
            problems << where + p;

        // Tab goes through the page's controls in reading order: each one below the one
        // before or on its row (tops within 8 px) to its right.
        QWidget* pageWidget = ui.PageControl1->currentWidget();
        QList<QWidget*> stops;
        QWidget* w = ui.PageControl1->tabBar();
        do {
            w = w->nextInFocusChain();
            if (pageWidget->isAncestorOf(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->focusProxy() && !stops.contains(w))
                stops << w;
        } while (w != ui.PageControl1->tabBar());
        QVERIFY2(!stops.isEmpty(), qPrintable(where + "no tab stop"));
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QPoint a = stops[i - 1]->mapTo(&window, QPoint(0, 0));
            const QPoint b = stops[i]->mapTo(&window, QPoint(0, 0));
            const bool sameRow = std::abs(a.y() - b.y()) <= 8;
            if (sameRow ? b.x() <= a.x() : b.y() < a.y())
                problems << where + QStringLiteral("Tab goes from %1 back to %2").arg(nameOf(stops[i - 1]), nameOf(stops[i]));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TestKeyboard::batchWindows()
{
    QFETCH(QString, language);
    useLanguage(language);
    QStringList problems;
    const auto check = [&](QWidget* window) {
        window->show();
        QCoreApplication::processEvents();
        for (const QString& p : mnemonicProblems(window) + accessibleProblems(window) + clippedTexts(window))
            problems << nameOf(window) + ": " + p;
        window->hide();
    };
    TForm2 prompt(nullptr);
    prompt.Label2->setText(QStringLiteral("take.wav"));
    check(&prompt);
    TForm3 progress(nullptr);
    check(&progress);
    TForm4 about(0, nullptr);
    check(&about);
    DetailsBox box(QMessageBox::Warning, QStringLiteral("Warning!"), QStringLiteral("1 of 2 files could not be converted."),
                   QStringLiteral("a.mp3: damaged"), nullptr);
    check(&box);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
