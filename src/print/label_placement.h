#pragma once
// Where the labels of a printed chart go: beside their dot where there is room, the side away
// from the planet first, otherwise standing off with a leader line back to the dot. A label
// never lies over a dot, the disc, the ring, another label or the chart's furniture (compass,
// scale bar), and stays within the chart's box; each keeps a margin free all round. These are
// the rules of the screen chart's labels (chart/labels.h) in millimetres instead of pixels.
#include <optional>
#include <vector>

#include "print/page_items.h"

namespace uf {

// A round mark on the page: a dot, or the disc taken at its largest radius.
struct PageSpot {
    PagePoint centre;
    double radius = 0;  // mm
};

struct PageSegment {
    PagePoint from;
    PagePoint to;
};

// A label placed: its box and, when it stands off, the leader line from the dot's edge to the
// box.
struct PlacedLabel {
    PageBox box;
    bool leader = false;
    PageSegment leaderLine;
};

// The margin kept free around a label (mm).
inline constexpr double labelMargin = 0.35;

class LabelPlacer {
  public:
    // Given the box the labels must stay within (mm).
    explicit LabelPlacer(const PageBox& area) : area_(area) {}

    // What labels must keep clear of: dots and the disc, boxes (furniture), line segments (the
    // ring's outline).
    void addSpot(const PageSpot& spot) { spots_.push_back(spot); }
    void addBox(const PageBox& box) { boxes_.push_back(box); }
    void addSegment(const PageSegment& segment) { segments_.push_back(segment); }

    // Given the dot labelled, the direction away from the planet on the page (x right, y down;
    // both 0 puts the right side first), the label's width and height (mm) and whether it may
    // stand off with a leader line; returns the first free place: the eight sides of the dot in
    // the order of their angle from the direction away from the planet, at gaps of 0.5 to
    // 1.5 mm, then standing off from 3 to 40 mm in 24 directions taken the same way, its leader
    // line clear of every other dot and label; where no such place is free, the nearest whose
    // leader crosses only labels, then the nearest at all. The box placed is kept clear by later
    // labels. Nothing when no place is free.
    std::optional<PlacedLabel> place(const PageSpot& dot, PagePoint away, double width,
                                     double height, bool mayStandOff);

    // Whether a box, with the label margin around it, lies within the area and clear of every
    // spot, box and segment given or placed.
    bool isFree(const PageBox& box) const;

  private:
    // What a leader line may cross: nothing but the dots that touch its own, also labels, or
    // anything.
    enum class LeaderRule { clear, overLabels, anywhere };
    bool leaderClear(const PageSegment& line, const PageSpot& own, LeaderRule rule) const;

    PageBox area_;
    std::vector<PageSpot> spots_;
    std::vector<PageBox> boxes_;
    std::vector<PageSegment> segments_;
};

// Whether two boxes share a point, each grown by `margin` (mm).
bool boxesOverlap(const PageBox& a, const PageBox& b, double margin);

// The distance from a point to a box (0 inside it), mm.
double distanceToBox(PagePoint p, const PageBox& box);

// Whether a segment meets a box.
bool segmentMeetsBox(const PageSegment& segment, const PageBox& box);

// The shortest distance between a point and a segment, mm.
double distanceToSegment(PagePoint p, const PageSegment& segment);

}  // namespace uf
