// A program that draws on both EGA pages and shows them in turn, then changes the palette, for
// graph_present_test: each wait hands the headless script its next command (a snapshot of
// what is on view).
#include "platform/console/console.h"
#include "platform/graphics/graph.h"

int main() {
    console::beginProgram("PROBE", "");
    int driver = graph::kEGA, mode = graph::kEGAHi;
    graph::initGraph(driver, mode, "");
    graph::setFillStyle(graph::kSolidFill, 4);
    graph::bar(10, 10, 20, 20);
    console::waitEvent(10);  // page 0
    graph::setActivePage(1);
    graph::setFillStyle(graph::kSolidFill, 2);
    graph::bar(30, 30, 40, 40);
    graph::setVisualPage(1);
    console::waitEvent(10);  // page 1
    graph::putPixel(0, 0, 15);
    console::waitEvent(10);  // page 1, changed
    graph::setPalette(15, 35);
    console::waitEvent(10);  // the same pixels in another colour
    graph::closeGraph();
    console::endProgram(0);
}
