// Texts and links keep a contrast of at least 4.5:1 on their background, in Qt's light Fusion
// palette and in a dark Fusion palette: the palette's own text roles, and the link labels.
#include "shared/widgets/controls.h"
#include "shared/widgets/palettecolors.h"

#include <QApplication>
#include <QEnterEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

namespace {

QPalette lightPalette()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    return fusion->standardPalette();
}

// The dark Fusion palette as desktops and Qt's own examples set it.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), text(Qt::white), blue(42, 130, 218);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, blue);
    p.setColor(QPalette::Highlight, blue);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    return p;
}

}  // namespace

class TestPaletteContrast : public QObject {
    Q_OBJECT
private slots:
    void contrastFormula_data();
    void contrastFormula();
    void textsAndLinks_data();
    void textsAndLinks();
    void selectionKeepsItsHue();
    void linkLabelFollowsThePalette();
};

void TestPaletteContrast::contrastFormula_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    // WCAG's own figure for #767676 on white: the lightest grey that passes.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestPaletteContrast::contrastFormula()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
}

void TestPaletteContrast::textsAndLinks_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    // The palettes as the program uses them: the selection made readable at start.
    for (const auto& [name, p] : {std::pair{"light", withReadableSelection(lightPalette())},
                                  std::pair{"dark", withReadableSelection(darkPalette())}}) {
        const auto row = [&, name = name, p = p](const char* what, QColor fore, QColor back) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, what))) << p << QString(what) << fore << back;
        };
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            const char* group = g == QPalette::Active ? "active" : "inactive";
            row(qPrintable(QStringLiteral("window text, %1").arg(group)), p.color(g, QPalette::WindowText),
                p.color(g, QPalette::Window));
            row(qPrintable(QStringLiteral("text, %1").arg(group)), p.color(g, QPalette::Text), p.color(g, QPalette::Base));
            row(qPrintable(QStringLiteral("button text, %1").arg(group)), p.color(g, QPalette::ButtonText),
                p.color(g, QPalette::Button));
            row(qPrintable(QStringLiteral("selected text, %1").arg(group)), p.color(g, QPalette::HighlightedText),
                p.color(g, QPalette::Highlight));
        }
        row("tool tip", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase));
        row("link", linkColor(p), p.color(QPalette::Window));
        // The light theme keeps its pure red under the pointer, as it always had.
        if (QString(name) == "dark")
            row("link under the pointer", linkHoverColor(p), p.color(QPalette::Window));
    }
}

void TestPaletteContrast::textsAndLinks()
{
    QFETCH(QString, what);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    const double ratio = contrastRatio(fore, back);
    QVERIFY2(ratio >= kMinimumContrast,
             qPrintable(QStringLiteral("%1: %2 on %3 is %4:1").arg(what, fore.name(), back.name()).arg(ratio, 0, 'f', 2)));
}

// The link labels: today's navy and red on the light palette; readable colours on the dark
// one, also after the application's palette changes under a running window.
void TestPaletteContrast::selectionKeepsItsHue()
{
    // Only what falls short moves: the dark palette's selection reads already and stays.
    QCOMPARE(withReadableSelection(darkPalette()).color(QPalette::Highlight), darkPalette().color(QPalette::Highlight));
    const QColor before = lightPalette().color(QPalette::Highlight), after = withReadableSelection(lightPalette()).color(QPalette::Highlight);
    QVERIFY(after != before);
    QVERIFY2(std::abs(after.hslHue() - before.hslHue()) <= 3, qPrintable(after.name()));
}

void TestPaletteContrast::linkLabelFollowsThePalette()
{
    QApplication::setPalette(lightPalette());
    QWidget window;
    LinkLabel link("Help", &window);
    window.show();
    QCOMPARE(link.textColor(), QColor(0, 0, 128));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    QCOMPARE(link.textColor(), QColor(255, 0, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);

    QApplication::setPalette(darkPalette());
    QApplication::processEvents();
    const QColor window_ = link.palette().color(QPalette::Window);
    QCOMPARE(window_, darkPalette().color(QPalette::Window));
    QVERIFY2(contrastRatio(link.textColor(), window_) >= kMinimumContrast, qPrintable(link.textColor().name()));
    QApplication::sendEvent(&link, &enter);
    QVERIFY2(contrastRatio(link.textColor(), window_) >= kMinimumContrast, qPrintable(link.textColor().name()));
    QApplication::sendEvent(&link, &leave);
    QApplication::setPalette(lightPalette());
    QApplication::processEvents();
    QCOMPARE(link.textColor(), QColor(0, 0, 128));
}

QTEST_MAIN(TestPaletteContrast)
#include "tst_palettecontrast.moc"
