// Segments stroked in batches ink what each stroked alone inks, and strokes
// put again from the pixels they inked ink the same.
#include "KeptStrokes.h"
#include "StrokeBatches.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace
{
using Segments = std::vector<StrokeBatches::Segment>;

constexpr int kWidth = 240, kHeight = 160;

struct Pen
{
    double width;
    cairo_line_cap_t cap;
    bool dashed;
    double alpha;
};

struct Clip
{
    const char* name;
    double x, y, width, height; // none when width is 0
};

// A surface with a background that shows a translucent pen's compositing,
// and the pen, clipping and anti-aliasing the canvas draws with.
struct Surface
{
    Surface(const Pen& pen, const Clip& clip, cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr(cairo_create(surface))
    {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.95, 0.75, 0.2);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.15, 0.45, 0.9);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_set_antialias(cr, antialias);
        if (clip.width > 0)
        {
            cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
            cairo_clip(cr);
        }
        cairo_set_source_rgba(cr, 0.8, 0.25, 0.95, pen.alpha);
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, pen.cap);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (pen.dashed)
        {
            const double dashes[] = {3 * pen.width, 2 * pen.width};
            cairo_set_dash(cr, dashes, 2, 0);
        }
    }
    ~Surface()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    std::string Pixels()
    {
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        std::string pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                std::uint32_t v = 0;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                pixels.append(reinterpret_cast<const char*>(&v), 3);
            }
        return pixels;
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// How many pixels differ, and where the first one is.
std::string Difference(const std::string& a, const std::string& b)
{
    int count = 0, first = -1;
    for (size_t k = 0; k < a.size(); k += 3)
        if (a.compare(k, 3, b, k, 3) != 0)
        {
            if (first < 0)
                first = static_cast<int>(k / 3);
            ++count;
        }
    if (!count)
        return "";
    return std::to_string(count) + " pixels, the first at (" + std::to_string(first % kWidth) + ", " +
           std::to_string(first / kWidth) + ")";
}

std::vector<std::pair<std::string, Segments>> SegmentSets()
{
    std::vector<std::pair<std::string, Segments>> sets;
    // Ticks side by side, a pixel or more apart, upright and lying.
    for (int step = 1; step <= 9; ++step)
    {
        Segments upright, lying;
        for (int x = 3; x < kWidth - 3; x += step)
            upright.push_back({wxPoint(x, 20 + x % 5), wxPoint(x, 26 + x % 3)});
        for (int y = 2; y < kHeight - 2; y += step)
            lying.push_back({wxPoint(100 + y % 4, y), wxPoint(106, y)});
        sets.emplace_back("upright ticks " + std::to_string(step) + " apart", upright);
        sets.emplace_back("lying ticks " + std::to_string(step) + " apart", lying);
    }
    // Parallel slanting lines a few pixels apart, and a fan of spokes with
    // ticks round their rim, as the polar grid draws.
    for (int gap = 2; gap <= 8; gap += 2)
    {
        Segments slanting;
        for (int k = 0; k < 12; ++k)
            slanting.push_back({wxPoint(10 + gap * k, 150), wxPoint(120 + gap * k, 5)});
        sets.emplace_back("slanting lines " + std::to_string(gap) + " apart", slanting);
    }
    Segments polar;
    for (int degrees = 0; degrees < 360; ++degrees)
    {
        const double a = degrees * M_PI / 180.0;
        const wxPoint rim(static_cast<int>(std::lround(120 + 70 * std::cos(a))),
                          static_cast<int>(std::lround(80 - 70 * std::sin(a))));
        polar.push_back({rim, wxPoint(static_cast<int>(std::lround(120 + 66 * std::cos(a))),
                                      static_cast<int>(std::lround(80 - 66 * std::sin(a))))});
        if (degrees % 10 == 0)
            polar.push_back({rim, wxPoint(120, 80)});
    }
    sets.emplace_back("spokes and rim ticks", polar);
    // Dots (segments of no length) among short segments, many crossing.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> column(-20, kWidth + 20), row(-20, kHeight + 20), step(-12, 12);
    Segments scattered;
    for (int k = 0; k < 600; ++k)
    {
        const wxPoint from(column(random), row(random));
        scattered.push_back({from, k % 4 ? from + wxPoint(step(random), step(random)) : from});
    }
    sets.emplace_back("scattered short segments and dots", scattered);
    // Segments along the sides of the clipping and the surface, inside and
    // out, and some far out of both.
    Segments sides;
    for (int k = 0; k < 40; ++k)
    {
        sides.push_back({wxPoint(-5 - k % 3, 4 * k), wxPoint(-2 - k % 4, 4 * k + 3)});
        sides.push_back({wxPoint(kWidth + k % 3, 4 * k), wxPoint(kWidth - 1 + k % 4, 4 * k + 2)});
        sides.push_back({wxPoint(30 - k % 6, 4 * k + 1), wxPoint(36 - k % 5, 4 * k + 2)});
        sides.push_back({wxPoint(200 + k % 7, 4 * k), wxPoint(206 + k % 5, 4 * k + 3)});
        sides.push_back({wxPoint(6 * k, 18 - k % 5), wxPoint(6 * k + 2, 21 + k % 4)});
        sides.push_back({wxPoint(6 * k, 140 - k % 4), wxPoint(6 * k + 3, 143 + k % 3)});
    }
    sides.push_back({wxPoint(-20000, 50), wxPoint(30000, 52)});
    sides.push_back({wxPoint(-20000, 70), wxPoint(-15000, 90)});
    sets.emplace_back("segments along the sides", sides);
    return sets;
}
const Clip kClips[] = {{"no clipping", 0, 0, 0, 0},
                       {"clipped", 33, 21, 170, 117},
                       {"clipped through pixels", 32.5, 20.25, 171.5, 118.5}};

// Runs the check on every set of segments with each pen and clipping, with
// the pen's offset (half a pixel for odd widths).
template <class Check> void ForEveryCase(const std::vector<Pen>& pens, Check check)
{
    for (const auto& [name, segments] : SegmentSets())
        for (const Pen& pen : pens)
            for (const Clip& clip : kClips)
            {
                SCOPED_TRACE(name + ", width " + std::to_string(pen.width) + ", cap " + std::to_string(pen.cap) +
                             (pen.dashed ? ", dashed" : "") + (pen.alpha < 1 ? ", translucent" : "") + ", " +
                             clip.name);
                check(segments, pen, clip, static_cast<int>(pen.width) % 2 ? 0.5 : 0.0);
            }
}
} // namespace

// Every set of segments, with thin and wide pens, round, flat and square
// caps, dashes, a translucent pen, and no clipping, a clipping of whole
// pixels or one that cuts pixels: the batches ink the same pixels, in the
// same colours, as one stroke a segment.
TEST(StrokeBatches, InkWhatEachSegmentStrokedAloneInks)
{
    const std::vector<Pen> pens = {{1, CAIRO_LINE_CAP_ROUND, false, 1.0}, {2, CAIRO_LINE_CAP_ROUND, false, 1.0},
                                   {3, CAIRO_LINE_CAP_ROUND, false, 1.0}, {5, CAIRO_LINE_CAP_ROUND, false, 1.0},
                                   {2, CAIRO_LINE_CAP_BUTT, false, 1.0},  {3, CAIRO_LINE_CAP_SQUARE, false, 1.0},
                                   {2, CAIRO_LINE_CAP_ROUND, true, 1.0},  {1, CAIRO_LINE_CAP_ROUND, false, 0.5},
                                   {3, CAIRO_LINE_CAP_ROUND, false, 0.5}};
    ForEveryCase(pens,
                 [](const Segments& segments, const Pen& pen, const Clip& clip, double offset)
                 {
                     Surface batched(pen, clip), alone(pen, clip);
                     StrokeBatches::Stroke(batched.cr, segments, offset, wxSize(kWidth, kHeight));
                     for (const StrokeBatches::Segment& s : segments)
                     {
                         cairo_move_to(alone.cr, s.from.x + offset, s.from.y + offset);
                         cairo_line_to(alone.cr, s.to.x + offset, s.to.y + offset);
                         cairo_stroke(alone.cr);
                     }
                     EXPECT_EQ(Difference(batched.Pixels(), alone.Pixels()), "");
                 });
}

// Segments that lie apart share batches; segments that meet, cross or come
// within a few pixels of each other on a row never do, and those far out
// of the clipping's box are stroked alone.
TEST(StrokeBatches, SegmentsApartShareABatchAndNearOnesDoNot)
{
    const wxRect box(0, 0, 1920, 1080);
    Segments apart;
    for (int k = 0; k < 100; ++k)
        apart.push_back({wxPoint(10 + 9 * k, 500), wxPoint(10 + 9 * k, 504)});
    const StrokeBatches a(apart, 1.0, box);
    EXPECT_LE(a.Count(), 3);
    for (int b : a.BatchOf())
        EXPECT_GE(b, 0);

    Segments near;
    for (int k = 0; k < 20; ++k)
        near.push_back({wxPoint(100 + 2 * k, 300), wxPoint(100 + 2 * k, 340)}); // a pixel between each
    const StrokeBatches n(near, 1.0, box);
    for (size_t i = 0; i < near.size(); ++i)
        for (size_t j = i + 1; j < near.size() && j <= i + 3; ++j) // within 6 pixels
            EXPECT_NE(n.BatchOf()[i], n.BatchOf()[j]) << i << " " << j;

    const Segments crossing = {{wxPoint(0, 0), wxPoint(1000, 1000)}, {wxPoint(1000, 0), wxPoint(0, 1000)},
                               {wxPoint(500, 0), wxPoint(500, 1000)}, {wxPoint(700, 20), wxPoint(780, 20)}};
    const StrokeBatches c(crossing, 2.0, box);
    EXPECT_NE(c.BatchOf()[0], c.BatchOf()[1]);
    EXPECT_NE(c.BatchOf()[0], c.BatchOf()[2]);
    EXPECT_NE(c.BatchOf()[1], c.BatchOf()[2]);
    EXPECT_EQ(c.BatchOf()[3], 0); // far from the others' lines, though within their bounding boxes

    const Segments far = {{wxPoint(-100000, 5), wxPoint(5, 5)}, {wxPoint(10, 10), wxPoint(20, 10)}};
    const StrokeBatches f(far, 1.0, box);
    EXPECT_EQ(f.BatchOf()[0], -1);
    EXPECT_EQ(f.BatchOf()[1], 0);

    // More segments meeting at one point than there are batches: the rest
    // are stroked alone.
    Segments fan;
    for (int k = 0; k < 40; ++k)
        fan.push_back({wxPoint(500, 500), wxPoint(500 + k * 10, 900)});
    const StrokeBatches s(fan, 1.0, box);
    EXPECT_EQ(s.Count(), StrokeBatches::kMaxBatches);
    for (size_t k = 0; k < fan.size(); ++k)
        EXPECT_EQ(s.BatchOf()[k], k < StrokeBatches::kMaxBatches ? static_cast<int>(k) : -1);
}

// With anti-aliasing on, a row's pixels take coverage from every part of
// the path; each segment is then stroked alone.
TEST(StrokeBatches, SmoothedStrokesAreStrokedAlone)
{
    const Pen pen{2, CAIRO_LINE_CAP_ROUND, false, 0.5};
    const Clip none{"", 0, 0, 0, 0};
    Segments ticks;
    for (int x = 3; x < kWidth - 3; x += 3)
        ticks.push_back({wxPoint(x, 20), wxPoint(x + 1, 40)});
    Surface batched(pen, none, CAIRO_ANTIALIAS_DEFAULT), alone(pen, none, CAIRO_ANTIALIAS_DEFAULT);
    StrokeBatches::Stroke(batched.cr, ticks, 0.0, wxSize(kWidth, kHeight));
    for (const StrokeBatches::Segment& s : ticks)
    {
        cairo_move_to(alone.cr, s.from.x, s.from.y);
        cairo_line_to(alone.cr, s.to.x, s.to.y);
        cairo_stroke(alone.cr);
    }
    EXPECT_EQ(Difference(batched.Pixels(), alone.Pixels()), "");
}

// A stroke seen again is put from the pixels it inked: the same pixels as
// stroking, at the second sighting and after, in the pen's colour of the
// time, for separate segments, for one line through them and for that line
// filled by either rule; a translucent pen is stroked each time. (Without
// anti-aliasing the back end takes a clipping that cuts pixels to whole
// ones.)
TEST(KeptStrokes, PutThePixelsThatStrokingInks)
{
    const std::vector<Pen> pens = {{1, CAIRO_LINE_CAP_ROUND, false, 1.0}, {2, CAIRO_LINE_CAP_ROUND, false, 1.0},
                                   {5, CAIRO_LINE_CAP_SQUARE, false, 1.0}, {2, CAIRO_LINE_CAP_ROUND, true, 1.0},
                                   {2, CAIRO_LINE_CAP_ROUND, false, 0.5}};
    const double colours[][3] = {{0.8, 0.25, 0.95}, {0.1, 0.6, 0.2}, {1.0 / 3.0, 0.0, 254.5 / 255.0}};
    struct Shape
    {
        const char* name;
        KeptStrokes::Shape shape;
        cairo_fill_rule_t rule;
    };
    const Shape shapes[] = {{"segments", KeptStrokes::Shape::Segments, CAIRO_FILL_RULE_WINDING},
                            {"line", KeptStrokes::Shape::Line, CAIRO_FILL_RULE_WINDING},
                            {"filled, even-odd", KeptStrokes::Shape::Fill, CAIRO_FILL_RULE_EVEN_ODD},
                            {"filled, winding", KeptStrokes::Shape::Fill, CAIRO_FILL_RULE_WINDING}};
    ForEveryCase(pens,
                 [&](const Segments& segments, const Pen& pen, const Clip& clip, double offset)
                 {
                     for (const Shape& shape : shapes)
                     {
                         KeptStrokes kept;
                         for (int time = 0; time < 3; ++time)
                         {
                             SCOPED_TRACE(testing::Message() << shape.name << ", time " << time);
                             const double* c = colours[time];
                             Surface put(pen, clip), stroked(pen, clip);
                             for (cairo_t* cr : {put.cr, stroked.cr})
                             {
                                 cairo_set_source_rgba(cr, c[0], c[1], c[2], pen.alpha);
                                 cairo_set_fill_rule(cr, shape.rule);
                             }
                             kept.Stroke(put.cr, segments, offset, wxSize(kWidth, kHeight), shape.shape);
                             if (shape.shape == KeptStrokes::Shape::Segments)
                                 StrokeBatches::Stroke(stroked.cr, segments, offset, wxSize(kWidth, kHeight));
                             else
                             {
                                 cairo_move_to(stroked.cr, segments[0].from.x + offset, segments[0].from.y + offset);
                                 for (const StrokeBatches::Segment& s : segments)
                                     cairo_line_to(stroked.cr, s.to.x + offset, s.to.y + offset);
                                 if (shape.shape == KeptStrokes::Shape::Fill)
                                     cairo_fill(stroked.cr);
                                 else
                                     cairo_stroke(stroked.cr);
                             }
                             EXPECT_EQ(Difference(put.Pixels(), stroked.Pixels()), "");
                         }
                         EXPECT_EQ(kept.Count(), pen.alpha == 1.0 ? 1u : 0u);
                     }
                 });
}

// Another pen width, offset, clipping, shape or fill rule, or segments
// moved by a pixel, is another shape (a fill's pen width is none of its
// business); shapes beyond the limit start over.
TEST(KeptStrokes, AnythingChangedIsAnotherStroke)
{
    const Pen pen{2, CAIRO_LINE_CAP_ROUND, false, 1.0};
    const Segments ticks = SegmentSets()[0].second;
    Segments moved = ticks;
    moved[5].to.y += 1;
    struct Case
    {
        const char* what;
        Clip clip;
        const Segments& segments;
        double width, offset;
        KeptStrokes::Shape shape;
        size_t kept; // strokes kept after it has been stroked twice
        cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
    };
    const KeptStrokes::Shape apart = KeptStrokes::Shape::Segments, line = KeptStrokes::Shape::Line,
                             fill = KeptStrokes::Shape::Fill;
    const Case cases[] = {{"first", {"", 0, 0, 0, 0}, ticks, 2, 0, apart, 1},
                          {"the same again", {"", 0, 0, 0, 0}, ticks, 2, 0, apart, 1},
                          {"a segment moved", {"", 0, 0, 0, 0}, moved, 2, 0, apart, 2},
                          {"a wider pen", {"", 0, 0, 0, 0}, ticks, 3, 0, apart, 3},
                          {"moved half a pixel", {"", 0, 0, 0, 0}, ticks, 2, 0.5, apart, 4},
                          {"clipped", {"", 10, 10, 200, 120}, ticks, 2, 0, apart, 5},
                          {"one line", {"", 0, 0, 0, 0}, ticks, 2, 0, line, 6},
                          {"filled", {"", 0, 0, 0, 0}, ticks, 2, 0, fill, 7},
                          {"filled with a wider pen", {"", 0, 0, 0, 0}, ticks, 3, 0, fill, 7},
                          {"filled by the other rule", {"", 0, 0, 0, 0}, ticks, 2, 0, fill, 8, CAIRO_FILL_RULE_EVEN_ODD}};
    KeptStrokes kept;
    for (const Case& c : cases)
    {
        for (int k = 0; k < 2; ++k)
        {
            Surface s(pen, c.clip);
            cairo_set_line_width(s.cr, c.width);
            cairo_set_fill_rule(s.cr, c.rule);
            kept.Stroke(s.cr, c.segments, c.offset, wxSize(kWidth, kHeight), c.shape);
        }
        EXPECT_EQ(kept.Count(), c.kept) << c.what;
    }

    KeptStrokes many;
    for (size_t k = 0; k <= KeptStrokes::MaxStrokes; ++k)
        for (int time = 0; time < 2; ++time)
        {
            Surface s(pen, {"", 0, 0, 0, 0});
            many.Stroke(s.cr, {{wxPoint(static_cast<int>(k % 200), 5), wxPoint(static_cast<int>(k / 200), 90)}}, 0,
                        wxSize(kWidth, kHeight));
        }
    EXPECT_LE(many.Count(), KeptStrokes::MaxStrokes);
    EXPECT_GE(many.Count(), 1u);
}
