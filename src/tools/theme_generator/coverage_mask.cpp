/*
 * Works out how much of each pixel a set of polygons covers, without sampling. Each edge adds
 * signed changes of coverage to the cells it crosses, and a running sum along each row then turns
 * these into coverage. All polygons must be added before the single call to Resolve, because both
 * steps use the same cells for different meanings.
 */
#include "tools/theme_generator/coverage_mask.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Morvik::Spider::Tools::Themes {

CoverageMask::CoverageMask(int x0, int y0, int width, int height)
    : x0_(x0),
      y0_(y0),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      // Two spare cells per row: an edge on the right border deposits its remainder there.
      stride_(width_ + 2),
      cells_(static_cast<std::size_t>(stride_) * height_, 0.0f) {}

// The modulo joins the last point to the first, so polygons need not repeat their start.
void CoverageMask::AddPolygon(const std::vector<Point>& polygon) {
    assert(!resolved_);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        AddLine({a.x - x0_, a.y - y0_}, {b.x - x0_, b.y - y0_});
    }
}

void CoverageMask::AddLine(Point from, Point to) {
    if (from.y == to.y)
        return;
    // The direction is taken before the swap, which would otherwise lose the sign that lets
    // opposite outlines cancel.
    const double direction = from.y < to.y ? 1.0 : -1.0;
    if (from.y > to.y)
        std::swap(from, to);
    const double dxdy = (to.x - from.x) / (to.y - from.y);
    double x = from.x;
    double yStart = from.y;
    if (yStart < 0) {
        // Moves x along the slope to where the edge enters the first row.
        x -= yStart * dxdy;
        yStart = 0;
    }
    const double yEnd = std::min<double>(height_, to.y);
    if (yStart >= yEnd)
        return;
    // Points left of the mask count as lying on its left border: coverage to their right is
    // unchanged. Points beyond the right border only touch the spare cells.
    const double maxX = width_;
    for (int y = static_cast<int>(yStart); y < static_cast<int>(std::ceil(yEnd)); ++y) {
        float* row = &cells_[static_cast<std::size_t>(y) * stride_];
        const double dy = std::min<double>(y + 1, yEnd) - std::max<double>(y, yStart);
        const double xNext = x + dxdy * dy;
        const double d = dy * direction;
        double left = std::clamp(std::min(x, xNext), 0.0, maxX);
        double right = std::clamp(std::max(x, xNext), 0.0, maxX);
        const double leftFloor = std::floor(left);
        const int leftCell = static_cast<int>(leftFloor);
        const double rightCeil = std::ceil(right);
        const int rightCell = static_cast<int>(rightCeil);
        if (rightCell <= leftCell + 1) {
            // The edge stays within one pixel column on this row.
            const double middle = 0.5 * (left + right) - leftFloor;
            // The two deposits add up to d. A downward edge at x = 2.25 through a full row puts
            // 0.75 in cell 2 and 0.25 in cell 3, so the running sum is 0.75 and then 1.
            row[leftCell] += static_cast<float>(d - d * middle);
            row[leftCell + 1] += static_cast<float>(d * middle);
        } else {
            // A slanted edge spreads d over several cells by area. From x = 0 to 3 with d = 1 the
            // deposits are 1/6, 1/3, 1/3 and 1/6.
            const double s = 1.0 / (right - left);
            const double leftFraction = left - leftFloor;
            const double a0 = 0.5 * s * (1 - leftFraction) * (1 - leftFraction);
            const double rightFraction = right - rightCeil + 1;
            const double am = 0.5 * s * rightFraction * rightFraction;
            row[leftCell] += static_cast<float>(d * a0);
            if (rightCell == leftCell + 2) {
                row[leftCell + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - leftFraction);
                row[leftCell + 1] += static_cast<float>(d * (a1 - a0));
                for (int cell = leftCell + 2; cell < rightCell - 1; ++cell) {
                    row[cell] += static_cast<float>(d * s);
                }
                const double a2 = a1 + (rightCell - leftCell - 3) * s;
                row[rightCell - 1] += static_cast<float>(d * (1 - a2 - am));
            }
            row[rightCell] += static_cast<float>(d * am);
        }
        x = xNext;
    }
}

// The absolute value fills outlines of either direction, and the cap keeps overlapping ones at 1.
// The spare cells are left out.
void CoverageMask::Resolve() {
    assert(!resolved_);
    resolved_ = true;
    for (int y = 0; y < height_; ++y) {
        float* row = &cells_[static_cast<std::size_t>(y) * stride_];
        double sum = 0;
        for (int x = 0; x < width_; ++x) {
            sum += row[x];
            row[x] = static_cast<float>(std::min(1.0, std::abs(sum)));
        }
    }
}

}  // namespace Morvik::Spider::Tools::Themes
