// Grid lines, axis lines with their ticks, and axis labels of the
// rectangular plots.
#include "PlotPanel.h"

#include "NumberFormat.h"
#include "PlotPanelMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace plotmath;

namespace
{
// True when value / spacing lies within 1e-8 of a whole number.
bool IsMajorTick(double value, double spacing)
{
    // The tolerance applies to the quotient, so rounding in a summed value does no harm:
    // 0.30000000000000004 / 0.1 still counts as 3. A spacing of zero gives an infinite or
    // undefined quotient, the comparison fails and the tick is minor.
    const double q = value / spacing;
    return std::fabs(q - RoundHalfUp(q)) <= 1e-8;
}

struct DecadeValue
{
    // On the world scale, not its logarithm, so it can go straight to MoveTo, XToPixel or a label.
    double value;
    int index; // j, the multiple of the step within its decade
};

// The values j * s * 10^(k0 + i) of a log axis (decades i = 0..D,
// multiples j = 1..m), at most kMaxSteps of them.
std::vector<DecadeValue> DecadeValues(double axisMin, double axisMax, double step)
{
    std::vector<DecadeValue> values;
    // With an unusable step or limit the list is empty, and the callers' loops draw nothing.
    if (!StepUsable(step) || !std::isfinite(axisMin) || !std::isfinite(axisMax))
        return values;
    // The decade starting at the rounded maximum is included. Axis limits 0 to 3 give decades = 3
    // and i = 0..3, so values run past the maximum. Reversed limits can give a negative count and
    // an empty list.
    const double decades = RoundHalfUp(axisMax - axisMin);
    const double k0 = RoundHalfUp(axisMin);
    // Brings the step within one decade: 20 becomes 2, which gives 5 multiples, so the decade from
    // 100 holds about 200, 400, 600, 800 and 1000.
    while (step > 10.0)
        step /= 10.0;
    const double multiples = RoundHalfUp(10.0 / step);
    for (double i = 0; i <= decades && values.size() < kMaxSteps; ++i)
    {
        const float power = std::exp(std::log(10.0f) * static_cast<float>(k0 + i));
        // The size is tested here as well as in the outer loop, so a tiny step cannot overrun the
        // cap within a single decade.
        for (double j = 1; j <= multiples && values.size() < kMaxSteps; ++j)
            values.push_back({j * step * power, static_cast<int>(j)});
    }
    return values;
}

} // namespace

void PlotPanel::HGridLine(double y, int index)
{
    // Even lines run from maximum to minimum and odd ones back, so with consecutive indices each
    // line starts on the side where the one before it ended.
    if (index % 2 == 0)
    {
        MoveTo(m_xWorldMax, y);
        LineTo(m_xWorldMin, y);
    }
    else
    {
        MoveTo(m_xWorldMin, y);
        LineTo(m_xWorldMax, y);
    }
}

void PlotPanel::VGridLine(double x, int index)
{
    if (index % 2 == 0)
    {
        MoveTo(x, m_yWorldMin);
        LineTo(x, m_yWorldMax);
    }
    else
    {
        MoveTo(x, m_yWorldMax);
        LineTo(x, m_yWorldMin);
    }
}

void PlotPanel::DrawGrid(double xStep, double yStep)
{
    const bool wasClipped = m_clipping;
    SetClipping(false);

    if (m_yLog)
    {
        for (const DecadeValue& v : DecadeValues(m_yAxisMin, m_yAxisMax, yStep))
            HGridLine(v.value, v.index);
    }
    else if (StepUsable(yStep))
    {
        // The lines count from the world minimum: 0 to 10 in steps of 3 gives n = 3 and lines at
        // 0, 3, 6 and 9. Multiplying by i keeps rounding errors from adding up.
        const double n = std::floor((m_yWorldMax - m_yWorldMin) / yStep);
        for (int i = 0; i <= n && i < kMaxSteps; ++i)
            HGridLine(m_yWorldMin + i * yStep, i);
    }

    if (m_xLog)
    {
        for (const DecadeValue& v : DecadeValues(m_xAxisMin, m_xAxisMax, xStep))
            VGridLine(v.value, v.index);
    }
    else if (StepUsable(xStep))
    {
        const double n = std::floor((m_xWorldMax - m_xWorldMin) / xStep);
        for (int i = 0; i <= n && i < kMaxSteps; ++i)
            VGridLine(m_xWorldMin + i * xStep, i);
    }

    if (wasClipped)
        ClipToPlotArea();
    ToWorldMinimum();
}

void PlotPanel::DrawAxes(double xAxisAt, double yAxisAt, double xTickStep, double yTickStep,
                         double xMajorSpacing, double yMajorSpacing)
{
    const bool wasClipped = m_clipping;
    SetClipping(false);
    // A log axis has no zero, so a position of 0 stands for the axis minimum here.
    if (m_xLog && xAxisAt == 0.0)
        xAxisAt = m_xWorldMin;
    if (m_yLog && yAxisAt == 0.0)
        yAxisAt = m_yWorldMin;

    MoveTo(m_xWorldMin, yAxisAt);
    LineTo(m_xWorldMax, yAxisAt);
    MoveTo(xAxisAt, m_yWorldMax);
    LineTo(xAxisAt, m_yWorldMin);

    // The ticks are clipped to the plot rectangle, and clipping stays on.
    ClipToPlotArea();

    // The ticks as one shape of separate segments, each drawn as LineToPixel
    // draws it.
    std::vector<wxPoint> ticks;
    const int axisRow = YToPixel(yAxisAt);
    auto xTick = [&](double t)
    {
        // Half the tick's length in pixels, as it reaches equally far to both sides of the axis.
        // With a spacing of 10, t = 20 gets 6 and t = 15 gets 3.
        const int length = IsMajorTick(t, xMajorSpacing) ? 6 : 3;
        const int c = XToPixel(t);
        ticks.emplace_back(c, axisRow - length);
        ticks.emplace_back(c, axisRow + length);
    };
    if (m_xLog)
    {
        for (const DecadeValue& v : DecadeValues(m_xAxisMin, m_xAxisMax, xTickStep))
            xTick(v.value);
    }
    else
    {
        // Ticks start at the world minimum, but major ones are multiples of the spacing counted
        // from zero. From 5 in steps of 10 with a spacing of 20, no tick is major.
        Walk(m_xWorldMin, xTickStep, [&](double t) { return t <= m_xWorldMax; }, xTick);
    }

    const int axisColumn = XToPixel(xAxisAt);
    auto yTick = [&](double t)
    {
        const int length = IsMajorTick(t, yMajorSpacing) ? 6 : 3;
        const int r = YToPixel(t);
        ticks.emplace_back(axisColumn - length, r);
        ticks.emplace_back(axisColumn + length, r);
    };
    if (m_yLog)
    {
        for (const DecadeValue& v : DecadeValues(m_yAxisMin, m_yAxisMax, yTickStep))
            yTick(v.value);
    }
    else
    {
        Walk(m_yWorldMin, yTickStep, [&](double t) { return t <= m_yWorldMax; }, yTick);
    }
    // With false, points are taken in pairs, so both lambdas must append exactly two points per
    // tick; a single extra one would shift all later segments.
    PenSegments(ticks, false);

    if (wasClipped)
        ClipToPlotArea();
    ToWorldMinimum();
}

namespace
{
// The label values of one axis: on a linear axis from the world minimum in
// steps while below the maximum plus half a step; on a log axis the minimum
// and then the decade values. Values above the limit are skipped.
template <class Label>
void EachLabelValue(bool logAxis, double worldMin, double worldMax, double axisMin, double axisMax, double step,
                    double limit, Label label)
{
    if (logAxis)
    {
        // The minimum is labelled without being tested against the limit.
        label(worldMin);
        for (const DecadeValue& v : DecadeValues(axisMin, axisMax, step))
            if (v.value <= limit)
                label(v.value);
        return;
    }
    // The half step lets the last label survive rounding: for 0 to 1 in steps of 0.1 the end is
    // 1.05, so a sum slightly off 1 is kept and 1.1 is not.
    const double end = worldMax + step / 2;
    Walk(worldMin, step, [&](double t) { return t < end; },
         [&](double t)
         {
             if (t <= limit)
                 label(t);
         });
}
} // namespace

void PlotPanel::DrawAxisLabels(double xLabelAt, double yLabelAt, double xLabelLimit, double yLabelLimit,
                               double xLabelStep, double yLabelStep, const std::function<wxString(double)>& xText)
{
    // l is the x position beside which the y numbers stand, m the y position below which the x
    // numbers hang.
    const double l = (m_xLog && xLabelAt == 0.0) ? m_xWorldMin : xLabelAt;
    const double m = (m_yLog && yLabelAt == 0.0) ? m_yWorldMin : yLabelAt;
    const bool wasClipped = m_clipping;
    SetClipping(false);

    if (yLabelLimit > m)
    {
        m_textAngle = 0;
        m_textHAlign = 2;
        m_textVAlign = 1;
        int o = AverageCharWidth() / 2;
        // Numbers normally end half a character left of l. When l is at or beyond the x limit they
        // start to its right instead: with an average width of 8, the column moves from 4 pixels
        // left to 4 pixels right.
        if (l >= xLabelLimit)
        {
            o = -o;
            m_textHAlign = 0;
        }
        const int column = XToPixel(l) - o;
        EachLabelValue(m_yLog, m_yWorldMin, m_yWorldMax, m_yAxisMin, m_yAxisMax, yLabelStep, yLabelLimit,
                       [&](double t)
                       {
                           MoveToPixel(column, YToPixel(t));
                           DrawText(FormatNumber(t, 3));
                       });
    }

    if (xLabelLimit > l)
    {
        // Turned by 90 degrees, the text reads upwards and ends at the current point, so it hangs
        // down from just below the axis.
        m_textAngle = 900;
        m_textHAlign = 2;
        m_textVAlign = 1;
        const int row = YToPixel(m) + AverageCharWidth() / 2;
        EachLabelValue(m_xLog, m_xWorldMin, m_xWorldMax, m_xAxisMin, m_xAxisMax, xLabelStep, xLabelLimit,
                       [&](double t)
                       {
                           MoveToPixel(XToPixel(t), row);
                           DrawText(xText ? xText(t) : FormatNumber(t, 3));
                       });
    }

    // Later DrawText calls use this member, so the angle must not stay at 900. The alignment
    // members keep the values set above.
    m_textAngle = 0;
    if (wasClipped)
        ClipToPlotArea();
    ToWorldMinimum();
}
