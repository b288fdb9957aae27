#pragma once
// The plug-in's properties on the host's scripting objects. "TBpi" on a page item is the
// item's tag data as a list of strings (ITBPageItemData's script form); a put goes through
// the set-page-item-data command, or the clear command for the empty list, so undo and
// placed counts follow. A value that is no list of the tag's layout is refused with
// kScriptWrongTypeErr and changes nothing. Other properties are not added yet and are
// left to the next provider.

#include "objectmodel/CPMUnknown.h"
#include "scripting/IScriptProvider.h"

class TBScriptProvider : public CPMUnknown<IScriptProvider> {
public:
    explicit TBScriptProvider(IPMUnknown* boss) : CPMUnknown<IScriptProvider>(boss) {}

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) override;

private:
    ErrorCode AccessPageItemDataProperty(ScriptID property, IScriptRequestData* request, IScript* object);
};
