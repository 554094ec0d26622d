#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the panel shows for one press of the plot button, computed from the two
// entry texts alone. Every coordinate is in twips inside the panel (y
// downwards) and already rounded to single precision, as it is assigned.
namespace plot {

struct Graph {
    // Range labels at the top and the bottom of the y axis.
    std::string rangeTopCaption;     // Label1(3)
    std::string rangeBottomCaption;  // Label1(5)

    // The label of b and its tick on the y axis.
    bool interceptLabelVisible = false;  // Label1(4)
    std::string interceptLabelCaption;
    float interceptLabelTop = 0;
    float interceptTickY = 0;  // Line5: y1 = y2

    // The x-intercept: its tick and its label.
    bool rootVisible = false;  // Line7 and Label1(6)
    float rootTickX = 0;       // Line7: x1 = x2
    float rootLabelLeft = 0;   // Label1(6)
    std::string rootLabelCaption;

    // The end points of the graph line, Line3.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // The panel's picture told in words, for a screen reader.
    std::string description;
};

// nullopt when a text holds a number beyond the range of a double, or when b is
// so large that its range would be.
std::optional<Graph> computeGraph(std::string_view textK, std::string_view textB);

}  // namespace plot
