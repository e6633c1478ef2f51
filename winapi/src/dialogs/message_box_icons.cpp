// Classic message box icons made from simple shapes (circles, a triangle, thick
// strokes), rasterised with 4 x 4 samples per pixel so the edges are smooth.
#include "dialogs/message_box_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace winapi {
namespace {

// Each pixel is tested at a 4 x 4 grid of sample points, so a layer's coverage of one pixel runs
// from 0 to 16, which fits the unsigned char it is stored in.
constexpr int kSamplesPerSide = 4;

using Shape = std::function<bool(double x, double y)>;

// One flat-coloured shape. An icon is a list of these, painted bottom first, with each layer
// blended over the colour the layers below it left.
struct Layer {
    Shape inside;
    COLORREF colour;
};

Shape circle(double cx, double cy, double radius) {
    return [=](double x, double y) {
        // Compares squared distances, so no square root is needed; points exactly on the rim count
        // as inside.
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape box(double left, double top, double right, double bottom) {
    // Half-open on the right and bottom, so two boxes that share an edge never both claim the same
    // sample.
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// A stroke of half-width `half` from (x0, y0) to (x1, y1), with square ends.
Shape stroke(double x0, double y0, double x1, double y1, double half) {
    return [=](double x, double y) {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double length = std::sqrt(dx * dx + dy * dy);
        // `along` is the point's projection onto the segment and `across` is its distance from the
        // segment's line. Letting `along` reach `half` past each end gives the square caps.
        // Example: for stroke(16, 11, 16, 19, 1.5), dx = 0, dy = 8 and length = 8; the point
        // (16.5, 15) gives along = 32 / 8 = 4 and across = 4 / 8 = 0.5, so it is inside.
        const double along = ((x - x0) * dx + (y - y0) * dy) / length;
        const double across = std::fabs((x - x0) * dy - (y - y0) * dx) / length;
        return along >= -half && along <= length + half && across <= half;
    };
}

Shape triangle(double ax, double ay, double bx, double by, double cx, double cy) {
    return [=](double x, double y) {
        // Signed cross product of the edge from p to q with the vector from p to the point; its
        // sign tells which side of that edge's line the point lies on.
        const auto side = [&](double px, double py, double qx, double qy) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        const double d1 = side(ax, ay, bx, by);
        const double d2 = side(bx, by, cx, cy);
        const double d3 = side(cx, cy, ax, ay);
        // Accepting all three non-negative or all three non-positive makes the test work for
        // either winding order of the corners; points on an edge count as inside.
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
}

Shape any_of(std::vector<Shape> shapes) {
    // Captures the vector by value, so the returned shape keeps its pieces after the argument is
    // gone.
    return [shapes](double x, double y) {
        return std::any_of(shapes.begin(), shapes.end(),
                           [&](const Shape& shape) { return shape(x, y); });
    };
}

// A ring between two radii around (cx, cy), where `keep` allows it.
Shape arc(double cx, double cy, double inner, double outer, Shape keep) {
    return [=](double x, double y) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // `keep` trims the ring to the part wanted; the question mark uses it to cut its hook out
        // of a full ring.
        return d2 >= inner * inner && d2 <= outer * outer && keep(x, y);
    };
}

// Mixes each channel as a weighted average of `over` and `under` by coverage out of `samples`,
// rounded to nearest by adding samples / 2. Example: over 255, under 0, coverage 8 of 16 gives
// (2040 + 8) / 16 = 128. The top byte of the result is left zero.
COLORREF blend(COLORREF over, COLORREF under, int coverage, int samples) {
    const auto channel = [&](int shift) {
        const int a = static_cast<int>((over >> shift) & 0xFF);
        const int b = static_cast<int>((under >> shift) & 0xFF);
        return static_cast<COLORREF>((a * coverage + b * (samples - coverage) + samples / 2) /
                                     samples)
               << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The speech bubble of the information and question icons: a white disc with a
// dark outline, a little tail at the lower left and a soft shadow.
std::vector<Layer> bubble() {
    const COLORREF shadow = RGB(128, 128, 128);
    const COLORREF outline = RGB(0, 0, 0);
    // The tail is joined to the disc in both the outline and the white layers. The inner tail is
    // set slightly inside the outer one, so a dark rim stays around it, just as the 1.1 smaller
    // white disc leaves a dark ring.
    const Shape tail = triangle(7, 22, 12, 26, 4, 31);
    const Shape tailInner = triangle(8, 22.5, 11.2, 25.4, 6.2, 29.2);
    return {
        {any_of({circle(17, 15, 13.5), triangle(9, 24, 14, 28, 6, 32)}), shadow},
        {any_of({circle(15.5, 13.5, 13.5), tail}), outline},
        {any_of({circle(15.5, 13.5, 12.4), tailInner}), RGB(255, 255, 255)},
    };
}

std::vector<Layer> information_icon() {
    const COLORREF blue = RGB(0, 0, 255);
    std::vector<Layer> layers = bubble();
    // The letter is one blue layer above the bubble: a round dot, a stem, a short bar at the
    // stem's upper left and a wider bar across its foot.
    layers.push_back({any_of({circle(15.5, 6.8, 2.1), box(13.8, 10.5, 17.4, 20.5),
                              box(12, 10.5, 17.4, 12.3), box(12, 19.8, 19.2, 21.6)}),
                      blue});
    return layers;
}

std::vector<Layer> question_icon() {
    const COLORREF blue = RGB(0, 0, 255);
    std::vector<Layer> layers = bubble();
    // Keeps the upper half of the ring plus its right side down to y 12.6. The stroke then runs
    // from about that right end down and left to the top of the stem box.
    const Shape hook = arc(15.5, 10.2, 2.2, 5.4, [](double x, double y) {
        return y <= 10.2 || (x >= 15.5 && y <= 12.6);
    });
    layers.push_back({any_of({hook, stroke(19.2, 12.6, 15.5, 15.8, 1.6),
                              box(13.9, 15.2, 17.1, 18.6), box(13.9, 20.2, 17.1, 23.4)}),
                      blue});
    return layers;
}

std::vector<Layer> warning_icon() {
    // Black triangle, then a yellow one inset so a black edge remains, then the exclamation stroke
    // and dot in black.
    return {
        {triangle(16, 1.5, 31, 29, 1, 29), RGB(0, 0, 0)},
        {triangle(16, 4.2, 28.6, 27.6, 3.4, 27.6), RGB(255, 255, 0)},
        {any_of({stroke(16, 11, 16, 19, 1.5), circle(16, 23.2, 1.8)}), RGB(0, 0, 0)},
    };
}

std::vector<Layer> error_icon() {
    // A grey disc offset 1.5 down and right as a shadow, then a dark red disc, then a red disc of
    // radius 1 less that leaves a dark red rim, then a white cross of two diagonal strokes.
    return {
        {circle(17, 17, 14), RGB(128, 128, 128)},
        {circle(15.5, 15.5, 14), RGB(128, 0, 0)},
        {circle(15.5, 15.5, 13), RGB(255, 0, 0)},
        {any_of({stroke(10.5, 10.5, 20.5, 20.5, 1.9), stroke(20.5, 10.5, 10.5, 20.5, 1.9)}),
         RGB(255, 255, 255)},
    };
}

// How much of each pixel every layer of an icon covers, in samples. Working it out
// tests each of the 16 samples of 1024 pixels against every shape, which costs far
// more than the box around it; the answer never changes, so each icon does it once.
struct IconCoverage {
    std::vector<COLORREF> colours;              // one per layer, bottom first
    std::vector<unsigned char> samplesCovered;  // [pixel * layers + layer]
};

IconCoverage measure_coverage(const std::vector<Layer>& layers) {
    IconCoverage icon;
    for (const Layer& layer : layers) {
        icon.colours.push_back(layer.colour);
    }
    // Exactly 32 x 32 entries per layer are pushed below, so this reserve is the final size.
    icon.samplesCovered.reserve(static_cast<std::size_t>(kMessageIconSize * kMessageIconSize) *
                                layers.size());
    for (int py = 0; py < kMessageIconSize; ++py) {
        for (int px = 0; px < kMessageIconSize; ++px) {
            for (const Layer& layer : layers) {
                int coverage = 0;
                for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                    for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                        // Samples sit at the centres of the sub-cells: for px 0 they fall at x
                        // 0.125, 0.375, 0.625 and 0.875.
                        const double fx = px + (sx + 0.5) / kSamplesPerSide;
                        const double fy = py + (sy + 0.5) / kSamplesPerSide;
                        coverage += layer.inside(fx, fy) ? 1 : 0;
                    }
                }
                // Pushed in row, then column, then layer order, which is the [pixel * layers +
                // layer] layout that draw_message_icon walks with a single pointer.
                icon.samplesCovered.push_back(static_cast<unsigned char>(coverage));
            }
        }
    }
    return icon;
}

const IconCoverage* coverage_for(UINT iconStyle) {
    // A function-local static, so all four icons are measured together on the first call and every
    // later call reuses them.
    static const IconCoverage icons[] = {
        measure_coverage(information_icon()), measure_coverage(question_icon()),
        measure_coverage(warning_icon()), measure_coverage(error_icon())};
    // Only the icon bits are compared, so button and default-button flags in `iconStyle` do not
    // matter. The case labels are the platform's other names for information, question, warning
    // and error, in the same order as the array.
    switch (iconStyle & MB_ICONMASK) {
        case MB_ICONASTERISK:
            return &icons[0];
        case MB_ICONQUESTION:
            return &icons[1];
        case MB_ICONEXCLAMATION:
            return &icons[2];
        case MB_ICONHAND:
            return &icons[3];
        default:
            return nullptr;
    }
}

}  // namespace

void draw_message_icon(HDC dc, int x, int y, UINT iconStyle, COLORREF background) {
    const IconCoverage* icon = coverage_for(iconStyle);
    if (icon == nullptr) {
        return;
    }
    constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;
    const std::size_t layerCount = icon->colours.size();
    // The pointer advances once per layer of each pixel, including layers skipped for zero
    // coverage, so it stays in step with the order in which measure_coverage filled the array.
    const unsigned char* covered = icon->samplesCovered.data();
    for (int py = 0; py < kMessageIconSize; ++py) {
        for (int px = 0; px < kMessageIconSize; ++px) {
            COLORREF colour = background;
            for (std::size_t layer = 0; layer < layerCount; ++layer, ++covered) {
                // With zero coverage, blend would give back `colour` unchanged, so skipping it
                // only saves the work.
                if (*covered > 0) {
                    colour = blend(icon->colours[layer], colour, *covered, kSamples);
                }
            }
            // Pixels that stay exactly `background` are not written, so whatever the DC already
            // shows there remains; `background` only serves to blend the edges.
            if (colour != background) {
                SetPixel(dc, x + px, y + py, colour);
            }
        }
    }
}

}  // namespace winapi
