/*
 * Measures how strongly two colours contrast and shifts a colour in small steps until it stands
 * out enough. Luminance is built from linearised channels, contrast from two luminances, and the
 * link and selection functions rest on both. Nothing is stored between calls, and a palette comes
 * back as a changed copy.
 */
#include "shared/widgets/palettecolors.h"

#include <algorithm>
#include <cmath>

namespace {

double channel(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// c mixed towards white until it reads on background.
QColor readableOn(QColor c, const QColor& background)
{
    // Each step covers 15% of what is left to white, so a channel at 0 goes to 0.15, then 0.2775.
    // Lightening helps only on a dark background, which is why both callers return early for a
    // light palette.
    for (int step = 0; step < 20 && contrastRatio(c, background) < kMinimumContrast; ++step)
        c = QColor::fromRgbF(c.redF() + (1 - c.redF()) * 0.15f, c.greenF() + (1 - c.greenF()) * 0.15f,
                             c.blueF() + (1 - c.blueF()) * 0.15f);
    return c;
}

}  // namespace

double relativeLuminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Taking the larger luminance first makes the argument order irrelevant; black and white give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkPalette(const QPalette& p)
{
    return relativeLuminance(p.color(QPalette::Window)) < relativeLuminance(p.color(QPalette::WindowText));
}

QColor linkColor(const QPalette& p)
{
    if (!isDarkPalette(p))
        return QColor(0, 0, 128);  // navy, as the links have always been
    return readableOn(p.color(QPalette::Link), p.color(QPalette::Window));
}

QColor linkHoverColor(const QPalette& p)
{
    if (!isDarkPalette(p))
        return QColor(255, 0, 0);
    return readableOn(QColor(255, 96, 96), p.color(QPalette::Window));
}

QPalette withReadableSelection(QPalette p)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = p.color(group, QPalette::HighlightedText);
        QColor back = p.color(group, QPalette::Highlight);
        // Bright text pushes the background towards black (0), dark text towards white (1).
        const float towards = relativeLuminance(text) > 0.5 ? 0.0f : 1.0f;
        for (int step = 0; step < 20 && contrastRatio(text, back) < kMinimumContrast; ++step)
            back = QColor::fromRgbF(back.redF() + (towards - back.redF()) * 0.1f, back.greenF() + (towards - back.greenF()) * 0.1f,
                                    back.blueF() + (towards - back.blueF()) * 0.1f);
        p.setColor(group, QPalette::Highlight, back);
    }
    return p;
}
