#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "numbers/rect.h"
#include "plot/frame.h"

// Lines compared on one panel: each press adds its line while the earlier ones
// stay, and the newest is told against each of them. Pure: the window keeps
// the lines, draws them and places the legend's rows where this says.
namespace plot {

// The most lines the panel compares at once, the newest among them.
inline constexpr int kMostLines = 6;

// A line as read from the texts of one press.
struct KeptLine {
    double k = 0, b = 0;
    std::string equation;  // "y = 2x + 1", for the legend and the table of values
    // The same in words, "y = 1/3x - 2", for the description of the panel.
    std::string equationInWords;
    // Its place in earlierLineStyles() once a newer line is drawn, which it
    // keeps for as long as it is kept; none while it is the newest.
    int style = -1;
    friend bool operator==(const KeptLine&, const KeptLine&) = default;
};

// The lines kept after a press, oldest first and the newest last, and the
// oldest one that made room for it, if any. The line that was the newest
// takes the first style no other kept line has.
struct KeptLines {
    std::vector<KeptLine> lines;
    std::optional<KeptLine> dropped;
};
KeptLines withNewest(std::vector<KeptLine> kept, KeptLine newest);

// The intercept the y range is chosen from: the largest |b| among the lines,
// so that every line's b stands on the y axis.
double rangeIntercept(const std::vector<KeptLine>& lines);

// How the newest line meets an earlier one. Equal k makes them parallel and
// equal k and b the same line, by the numbers read, not by rounded ones.
enum class Meeting { crossing, parallel, same };

struct Crossing {
    int earlier = 0;  // the index of the earlier line in the lines kept
    Meeting meeting = Meeting::crossing;
    // For a crossing: the point in units and in twips, whether it is on the
    // panel, within the drawn lines' ends and its inside's height, and its
    // coordinates in the notation of a point, «(-1; 3)»; one beyond the
    // largest double is written as the bound it passes, «(> 1E+308; 2)».
    double x = 0, y = 0;
    double twipsX = 0, twipsY = 0;
    bool onPanel = false;
    std::string text;
};

// The newest line, the last one, against each earlier one, oldest first.
std::vector<Crossing> crossings(const Frame& frame, const std::vector<KeptLine>& lines);

// The legend's row of each line: its equation, and, when its k equals that
// of a line before it, «∥ » and that line's equation, or «совпадает с » and
// it when its b is equal too.
std::vector<std::string> legendRows(const std::vector<KeptLine>& lines);

// What the panel shows, told in words, for two lines and more: the lines,
// which of them are parallel or the same, where the newest crosses each earlier
// one, and the oldest one dropped for the newest, if any, each line named by
// its equation in words. The newest line's own description follows.
std::string comparisonDescription(const std::vector<KeptLine>& lines, const std::vector<Crossing>& crossings,
                                  const std::optional<KeptLine>& dropped,
                                  const std::string& newestDescription);

// The corners of the panel, in the order a legend tries them at a tie.
enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

// Where a legend of that size in twips stands in a corner, its margin from
// the panel's edges.
numbers::Rect legendBox(Corner corner, double width, double height, double margin);

// The corner whose legend box covers the least length of the lines drawn,
// among those whose box keeps apart from every other caption; among all four
// when none does. A box covers a line within the gap of it too, where the
// white of its rows would cut the line.
Corner legendCorner(const Frame& frame, const std::vector<KeptLine>& lines, double width, double height,
                    double margin, const std::vector<numbers::Rect>& captions, double gap);

// Where the legend stands: in legendCorner()'s corner when its box keeps
// apart from every caption there; else, where a box sliding along the panel's
// edges keeps apart, the place that covers the least of the lines; else in
// that corner all the same.
numbers::Rect legendPlace(const Frame& frame, const std::vector<KeptLine>& lines, double width, double height,
                          double margin, const std::vector<numbers::Rect>& captions, double gap);

// How the earlier lines are drawn, each in a style of its own. Every colour has at least 3:1
// against white; the dashes keep the lines apart in grey and for pupils who
// tell colours apart poorly. Dashes and gaps are in pixels at the layout's
// own size.
struct LineStyle {
    unsigned char red = 0, green = 0, blue = 0;
    std::vector<double> dashes;  // dash, gap, dash, gap...
};
const std::array<LineStyle, kMostLines - 1>& earlierLineStyles();

}  // namespace plot
