// The clock panels: the empty dial or the digital background, the switch between them, and
// the wandering clock on the blank screen.
#include <cmath>

#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The blank screen's clock moves this many pixels a second in each direction.
constexpr int kSaverStepPx = 2;
constexpr double kPi = 3.14159265358979;

struct Panel {
    int left, top, right, bottom;
};

Panel ClockPanel() {
    const int left = S.ClockX - S.ClockHalfWidth - 3, top = S.ClockY - S.ClockHalfHeight - 2;
    return {left, top, left + 2 * S.ClockHalfWidth + kBuild.clockSaveExtraWidth,
            top + 2 * S.ClockHalfHeight + 5};
}

void ClearPanel() {
    if (S.ScreenShown)
        SetBackgroundFill();
    else
        graph::setFillStyle(graph::kSolidFill, 0);
    const Panel p = ClockPanel();
    graph::bar(p.left, p.top, p.right, p.bottom);
}

void ForgetDrawnClock() {
    S.ClockSecond = S.ClockMinute = S.ClockHourPos = -1;
}

// The white dial, filled row by row, with its rim and the marks of the hours that carry no
// numeral.
void DrawDial() {
    const int rx = S.DialRX, ry = S.DialRY, lit = graph::getMaxColor();
    graph::setFillStyle(graph::kSolidFill, lit);
    for (int dy = -ry; dy <= ry; ++dy) {
        const double t = static_cast<double>(dy) / ry;
        const int half = static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0, 1 - t * t))));
        graph::bar(S.ClockX - half, S.ClockY + dy, S.ClockX + half, S.ClockY + dy);
    }
    const int rim = kBuild.colours.ditherBackground ? 0 : 8;
    graph::setColor(rim);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    constexpr int kRimSteps = 72;
    for (int i = 0; i < kRimSteps; ++i) {
        const double a0 = 2 * kPi * i / kRimSteps, a1 = 2 * kPi * (i + 1) / kRimSteps;
        graph::line(S.ClockX + static_cast<int>(std::lround(rx * std::cos(a0))),
                    S.ClockY + static_cast<int>(std::lround(ry * std::sin(a0))),
                    S.ClockX + static_cast<int>(std::lround(rx * std::cos(a1))),
                    S.ClockY + static_cast<int>(std::lround(ry * std::sin(a1))));
    }
    for (int hour = 1; hour < 12; ++hour) {
        if (hour % 3 == 0) continue;
        const double a = hour * kPi / 6 - kPi / 2;
        const int x = S.ClockX + static_cast<int>(std::lround((rx - 3) * std::cos(a)));
        const int y = S.ClockY + static_cast<int>(std::lround((ry - 3) * std::sin(a)));
        graph::bar(x - 1, y, x, y);
    }
    graph::setColor(0);
}

}  // namespace

void DrawAnalogFace() {
    ClearPanel();
    DrawDial();
    ForgetDrawnClock();
}

void DrawDigitalFace() {
    ClearPanel();
    ForgetDrawnClock();
}

void ToggleClockStyle() {
    S.AnalogClock = !S.AnalogClock;
    if (S.AnalogClock)
        DrawAnalogFace();
    else
        DrawDigitalFace();
}

void MoveSaverClock() {
    const Panel p = ClockPanel();
    graph::getImage(p.left, p.top, p.right, p.bottom, S.ClockSave);
    graph::setFillStyle(graph::kSolidFill, 0);
    graph::bar(p.left, p.top, p.right, p.bottom);
    // The panel bounces off the screen's edges (quirk blank-screen-clock).
    if (p.left + S.SaverStepX * kSaverStepPx < 0 || p.right + S.SaverStepX * kSaverStepPx > S.MaxX)
        S.SaverStepX = -S.SaverStepX;
    if (p.top + S.SaverStepY * kSaverStepPx < 0 || p.bottom + S.SaverStepY * kSaverStepPx > S.MaxY)
        S.SaverStepY = -S.SaverStepY;
    S.ClockX += S.SaverStepX * kSaverStepPx;
    S.ClockY += S.SaverStepY * kSaverStepPx;
    graph::putImage(p.left + S.SaverStepX * kSaverStepPx, p.top + S.SaverStepY * kSaverStepPx,
                    S.ClockSave, graph::kCopyPut);
}

}  // namespace shell
