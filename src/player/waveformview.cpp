#include "player/waveformview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEdgeGrab = 4.0;   // pixels either side of an edge that pick it up
constexpr double kDragStart = 3.0;  // pixels a press moves before it is a drag

}  // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Waveform"));
    setAccessibleName(QCoreApplication::translate("WaveformView", "Waveform"));
    setToolTip(QCoreApplication::translate(
        "WaveformView", "Click to play from there; drag to select a loop; drag A or B to move an edge"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WaveformView::reset(int bins, double seconds)
{
    m_overview.reset(bins, seconds);
    m_beats.clear();
    m_bars.clear();
    m_position = -1;
    m_drag = Drag::None;
    update();
}

void WaveformView::fill(int first, const std::vector<player::WaveformBin>& bins)
{
    m_overview.fill(first, bins);
    update();
}

void WaveformView::setPosition(double seconds)
{
    if (std::abs(seconds - m_position) * std::max(1, width()) < 0.25 * std::max(1e-9, m_overview.seconds()))
        return;  // less than a quarter of a pixel
    m_position = seconds;
    update();
}

void WaveformView::setLoop(std::optional<double> a, std::optional<double> b, bool on)
{
    if (a == m_a && b == m_b && on == m_loopOn)
        return;
    m_a = a;
    m_b = b;
    m_loopOn = on;
    update();
}

void WaveformView::setBeats(std::vector<double> seconds)
{
    m_beats = std::move(seconds);
    m_bars = player::barStarts(m_beats, player::kBeatsPerBar, std::nullopt);
    update();
}

double WaveformView::xOf(double seconds) const
{
    const double length = m_overview.seconds();
    return length > 0 ? seconds / length * width() : 0.0;
}

double WaveformView::secondsAt(double x) const
{
    const double length = m_overview.seconds();
    return width() > 0 ? std::clamp(x / width(), 0.0, 1.0) * length : 0.0;
}

void WaveformView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor base = pal.color(QPalette::Base);
    const QColor text = pal.color(QPalette::Text);
    const QColor accent = pal.color(QPalette::Highlight);
    p.fillRect(rect(), base);
    const int w = width();
    const int h = height();
    const double mid = h / 2.0;
    const double half = h / 2.0 - 1;

    // The loop region under the audio.
    double a = m_a.value_or(-1);
    double b = m_b.value_or(-1);
    if (m_drag == Drag::Select || m_drag == Drag::EdgeA || m_drag == Drag::EdgeB) {
        a = m_dragA;
        b = m_dragB;
    }
    if (a >= 0 && b > a) {
        QColor shade = accent;
        shade.setAlpha(m_loopOn || m_drag != Drag::None ? 70 : 35);
        p.fillRect(QRectF(xOf(a), 0, xOf(b) - xOf(a), h), shade);
    }

    // Peaks light, RMS dark; columns not decoded yet stay empty.
    QColor peakColour = text;
    peakColour.setAlpha(90);
    QColor rmsColour = text;
    rmsColour.setAlpha(200);
    const int bins = m_overview.bins();
    if (bins > 0) {
        const double perPixel = double(bins) / std::max(1, w);
        for (int x = 0; x < w; ++x) {
            bool known = false;
            const player::WaveformBin col = m_overview.span(x * perPixel, (x + 1) * perPixel, known);
            if (!known)
                continue;
            const double peak = std::max(0.5, std::min(1.0f, col.peak) * half);
            const double rms = std::min(1.0f, col.rms) * half;
            p.setPen(peakColour);
            p.drawLine(QPointF(x + 0.5, mid - peak), QPointF(x + 0.5, mid + peak));
            if (rms >= 0.5) {
                p.setPen(rmsColour);
                p.drawLine(QPointF(x + 0.5, mid - rms), QPointF(x + 0.5, mid + rms));
            }
        }
    }

    // Bar lines across, faint, where they stand apart enough to read.
    if (!m_bars.empty() && m_overview.seconds() > 0 && width() / double(m_bars.size()) >= 6) {
        QColor bar = text;
        bar.setAlpha(45);
        p.setPen(bar);
        for (const double start : m_bars) {
            const double x = std::round(xOf(start)) + 0.5;
            p.drawLine(QPointF(x, 0), QPointF(x, h));
        }
    }

    // Beat ticks at the top and bottom edges.
    if (!m_beats.empty() && m_overview.seconds() > 0) {
        QColor tick = text;
        tick.setAlpha(110);
        p.setPen(tick);
        double lastX = -10;
        for (const double beat : m_beats) {
            const double x = xOf(beat);
            if (x - lastX < 3)
                continue;  // too close to tell apart at this width
            p.drawLine(QPointF(x, 0), QPointF(x, 4));
            p.drawLine(QPointF(x, h - 4), QPointF(x, h));
            lastX = x;
        }
    }

    // The edges, with their letters.
    p.setPen(QPen(accent, 1));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const auto edge = [&](double t, const QString& letter) {
        const double x = xOf(t);
        p.drawLine(QPointF(x, 0), QPointF(x, h));
        p.drawText(QRectF(x + 2, 0, 12, 12), Qt::AlignLeft | Qt::AlignTop, letter);
    };
    if (a >= 0)
        edge(a, QStringLiteral("A"));
    if (b >= 0 && b > a)
        edge(b, QStringLiteral("B"));

    // The play position.
    if (m_position >= 0 && m_overview.seconds() > 0) {
        p.setPen(QPen(text, 1));
        const double x = std::round(xOf(m_position)) + 0.5;
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WaveformView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_overview.seconds() <= 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double x = event->position().x();
    m_pressX = x;
    m_dragA = m_a.value_or(0);
    m_dragB = m_b.value_or(0);
    if (m_a && m_b && std::abs(x - xOf(*m_b)) <= kEdgeGrab)
        m_drag = Drag::EdgeB;
    else if (m_a && m_b && std::abs(x - xOf(*m_a)) <= kEdgeGrab)
        m_drag = Drag::EdgeA;
    else
        m_drag = Drag::Pending;
    update();
}

void WaveformView::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    if (m_drag == Drag::None) {
        const bool onEdge = m_a && m_b
                            && (std::abs(x - xOf(*m_a)) <= kEdgeGrab || std::abs(x - xOf(*m_b)) <= kEdgeGrab);
        setCursor(onEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    const double t = secondsAt(x);
    switch (m_drag) {
    case Drag::Pending:
        if (std::abs(x - m_pressX) < kDragStart)
            return;
        m_drag = Drag::Select;
        [[fallthrough]];
    case Drag::Select:
        m_dragA = std::min(secondsAt(m_pressX), t);
        m_dragB = std::max(secondsAt(m_pressX), t);
        break;
    case Drag::EdgeA:
        m_dragA = t;
        break;
    case Drag::EdgeB:
        m_dragB = t;
        break;
    case Drag::None:
        break;
    }
    update();
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = std::exchange(m_drag, Drag::None);
    update();
    if (drag == Drag::Pending) {
        emit seekRequested(secondsAt(event->position().x()));
        return;
    }
    if (drag == Drag::EdgeA || drag == Drag::EdgeB) {
        if (std::abs(event->position().x() - m_pressX) < kDragStart) {
            emit seekRequested(secondsAt(event->position().x()));  // a click on an edge
            return;
        }
    }
    emit loopSelected(std::min(m_dragA, m_dragB), std::max(m_dragA, m_dragB));
}
