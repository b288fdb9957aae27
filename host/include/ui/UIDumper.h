#pragma once
// The user interface as stable text: the open windows, front first, each with its widget
// tree (kind, ID, frame, text, state), and the registered panels. A password box shows
// one "*" per character; a widget's line ends with what differs from a fresh widget
// (hidden, disabled, focus); after a window's tree comes what its last draw painted. Two
// runs that did the same show the same text.

#include <string>

class IControlView;

class UIDumper {
public:
    static std::string DumpWindows();
    // `widget` and the widgets it holds, each line indented by two spaces per level.
    static std::string DumpWidget(IControlView* widget, int depth = 0);
    static std::string DumpPanels();
};
