// The waveform overview in the player area: the whole file as peaks (light) over RMS (dark),
// filled as the builder hands bins over; the play position; the loop region with its A and
// B edges; beat ticks. A click seeks there, a drag selects a loop, and an A or B edge can be
// dragged afterwards. Times are source seconds (the file at 100 %).
#pragma once

#include "player/core/abloop.h"
#include "player/core/waveform.h"

#include <QWidget>

#include <optional>
#include <vector>

class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent = nullptr);

    // A new file: its bins and length (0 bins: nothing to show).
    void reset(int bins, double seconds);
    void fill(int first, const std::vector<player::WaveformBin>& bins);
    void setPosition(double seconds);  // < 0: none
    // The loop's edges as set (either may be missing) and whether Loop is on.
    void setLoop(std::optional<double> a, std::optional<double> b, bool on);
    // The tracked beats: ticks at the edges, and a faint line at every fourth from the first
    // (the bar starts, player::barStarts, as no downbeat is known).
    void setBeats(std::vector<double> seconds);
    const std::vector<double>& beats() const { return m_beats; }
    const player::WaveformOverview& overview() const { return m_overview; }
    double position() const { return m_position; }

    // The x of a time in the widget, and back (for tests and the mouse).
    double xOf(double seconds) const;
    double secondsAt(double x) const;

signals:
    void seekRequested(double seconds);
    // A drag on the waveform, or an edge moved: the new A and B.
    void loopSelected(double a, double b);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Pending, Select, EdgeA, EdgeB };

    player::WaveformOverview m_overview;
    double m_position = -1;
    std::optional<double> m_a;
    std::optional<double> m_b;
    bool m_loopOn = false;
    std::vector<double> m_beats;
    std::vector<double> m_bars;
    Drag m_drag = Drag::None;
    double m_pressX = 0;
    double m_dragA = 0;  // the edges while dragging
    double m_dragB = 0;
};
