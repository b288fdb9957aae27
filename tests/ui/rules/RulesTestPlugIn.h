#pragma once
// A test plug-in for the formatting rules UI: it gives the panel's tables a drag source of
// its own, which notes what the drag under way carries when the host asks whether it will
// drag and then drags nothing; and two dialogs with the rule preview widget, one whose boss
// carries rule data and one without.

#include <string>

class PlugIn;

PlugIn* RulesTestPlugIn();

// What the last drag carried as it started: its drag-source code, the dragged rule's name
// ("none" without one) and the table's drag word.
struct RulesDragSeen {
    int drags = 0;
    int code = -1;
    std::string rule;
    std::string flavor;
};
RulesDragSeen& LastRulesDrag();

constexpr unsigned kRulesTestPluginID = 0x79c00;
constexpr int kRulesPreviewDialogRsrc = 0x79c10;
constexpr int kRulesPreviewWithoutRuleRsrc = 0x79c11;
constexpr unsigned kRulesPreviewWidget = 0x79c12;
