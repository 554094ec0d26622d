#pragma once

#include <vector>

#include "plot/captions.h"

// The rules every caption on the panel keeps, shared by the graph's own
// captions and the numbers of the axes.
namespace plot::caption_rules {

// Whether two captions' glyphs keep the gap between them.
bool apart(const InkBox& a, const InkBox& b, double gap);

// Whether a caption's glyphs lie inside the panel, the margin kept.
bool inside(const InkBox& box, const CaptionInk& ink);

// The captions that stand where the layout puts them, whatever the graph.
std::vector<InkBox> fixedCaptions(const CaptionInk& ink);

// Every caption of the graph that shows, as placed: the fixed ones, and the
// label of b and the x-intercept's where they are shown.
std::vector<InkBox> graphCaptions(const Graph& placed, const CaptionInk& placedInk);

// Whether a caption keeps the gap from every one of others.
bool apartFromAll(const InkBox& box, const std::vector<InkBox>& others, double gap);

// A caption's glyphs with the room they keep around them: where another
// caption's glyphs may not come, and where a line drawn beneath would be cut
// by the caption's white.
InkBox withRoom(const InkBox& box, double gap);

// Whether a caption keeps the gap from every line drawn across the panel, so
// that its white leaves each of them whole.
bool clearOfLines(const InkBox& box, const std::vector<LineEnds>& lines, double gap);

}  // namespace plot::caption_rules
