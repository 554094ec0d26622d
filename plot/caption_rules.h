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

}  // namespace plot::caption_rules
