#pragma once
// The plug-in's properties on the host's scripting objects, which scripts read and write and
// the interchange export and import carry:
//   "TBpi" a page item's tag data as a list of strings (ITBPageItemData's script form);
//   "TBxx" a table's population, a list of one empty string that keeps nothing put;
//   "TBRp" a page item's record sets, "TBRi" its rule data and "TBDb" its data source view
//          package (the black-box entry under the plug-in's key), each as a stream in its
//          owner's stored form;
//   "TBAr" the rule set applied to the story a text frame shows, a string;
//   "TBtp" a document's rules and rule sets as "FormattingRules" XML text (empty without
//          either), put back through the import-XML command.
// Puts change the document through commands, so they undo and placed counts follow; a value
// that cannot be read whole is refused (reported against the request) and changes nothing.
// Other properties are left to the next provider.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "scripting/IScriptProvider.h"

class TBScriptProvider : public CPMUnknown<IScriptProvider> {
public:
    explicit TBScriptProvider(IPMUnknown* boss) : CPMUnknown<IScriptProvider>(boss) {}

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) override;

    // The list of strings a put carries, appended to `strings`; the first failure's code
    // (reported against the request when `report` says), the strings before it kept. An
    // empty list is refused with kScriptBadValueErr.
    static ErrorCode GetPMStrings(K2Vector<PMString>& strings, ScriptID property, IScriptRequestData* request,
                                  bool16 report);

private:
    ErrorCode AccessPageItemDataProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessTablePopulationProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessPageItemRecordSetsProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessPageItemRulePersistDataProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessDSVBlackBoxDataProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessPageItemAppliedRuleSetProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessDocumentRuleAndRuleSetPersistence(ScriptID property, IScriptRequestData* request,
                                                      IScript* object);
};
