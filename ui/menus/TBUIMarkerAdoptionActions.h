#pragma once
// The main action component's actions on the document's tagged content: field markers
// removed (from the document selection, the whole document or what the panel selection
// placed), shown or hidden, turned into field specifiers; the panel selection marked up;
// fields and whole selections adopted from other data sources; fields replaced.

#include "base/UID.h"

class TBUIActionComponent;

class TBUIMarkerAdoptionActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    static void RemoveMarkersFromSelection(bool16 confirm);
    static void RemoveAllMarkers();
    static void RemovePanelSelectionMarkers(const TBUIActionComponent& component);
    static void ToggleMarkers();
    static void ConvertToFieldSpecifiers();
    static void MarkupPanelSelection();
    static void AdoptSelection();
    static void AdoptFields(const TBUIActionComponent& component, bool16 all);
    static void AdoptPanelSelectionFields(const TBUIActionComponent& component);
    static void ReplaceFields();
};
