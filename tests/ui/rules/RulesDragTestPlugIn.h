#pragma once
// A test plug-in that gives the formatting rules panel's tables a drag source of its own:
// it notes what the drag under way carries when the host asks whether it will drag, and
// then drags nothing.

#include <string>

class PlugIn;

PlugIn* RulesDragTestPlugIn();

// What the last drag carried as it started: its drag-source code, the dragged rule's name
// ("none" without one) and the table's drag word.
struct RulesDragSeen {
    int drags = 0;
    int code = -1;
    std::string rule;
    std::string flavor;
};
RulesDragSeen& LastRulesDrag();
