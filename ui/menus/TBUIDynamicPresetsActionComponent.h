#pragma once
// The presets submenu's items: the fixed commands (save a preset, save the field definitions
// as one, delete presets, load a view file, import another data source's presets) and one
// item per preset, checked when the panel's view is set up as that preset says.

#include "actions/CActionComponent.h"
#include "base/PMString.h"

class ITBProject;

class TBUIDynamicPresetsActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicPresetsActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The presets of the data source the user names copied into `project`'s presets folder;
    // each preset there already is replaced only when the user says so. Reports how many went.
    static void ImportPresets(ITBProject* project);

private:
    void LoadViewFile(ITBProject* project, IPMUnknown* widget) const;
};
