#pragma once
// The script properties of the plug-in's text attributes, on text objects: "TBtg" the field
// marker (a list of strings), "TBRm" the record marker (a stream of its marker data, record
// sets and rule data), and the fourteen table option attributes (integers, a boolean,
// strings, reals and merge options). A put builds the attribute and leaves it pending; after
// the access the pending attributes are applied to the text in one undoable step, together
// with the placed count of a field marker put into the front document while contents are
// tracked, so that the count moves exactly when the attribute arrives. A get reads the
// text's attribute of the class.

#include "objectmodel/CPMUnknown.h"
#include "scripting/IScriptProvider.h"
#include "scripting/TextAttrScriptUtility.h"

#include "base/UID.h"

#include <memory>

class ITBField;
class ITBProject;
class ITBRecord;

class TBTextAttrScriptProvider : public CPMUnknown<IScriptProvider> {
public:
    explicit TBTextAttrScriptProvider(IPMUnknown* boss);
    ~TBTextAttrScriptProvider() override;

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) override;
    ErrorCode PreAccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) override;
    ErrorCode PostAccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) override;

private:
    ErrorCode AccessTagProperty(ScriptID property, IScriptRequestData* request, IScript* object);
    ErrorCode AccessRecordMarkerAttributeData(ScriptID property, IScriptRequestData* request, IScript* object);
    // One option attribute of class `cls` whose value sits under `valueIID`.
    ErrorCode AccessOptionAttribute(ScriptID property, IScriptRequestData* request, ClassID cls, PMIID valueIID,
                                    IScript* object);

    std::unique_ptr<TextAttrScriptUtility> fPending;
    // The placement a pending field marker counts when it is applied.
    struct PendingCount {
        UIDRef fDocument;
        PMString fProject, fKey, fField;
    };
    std::unique_ptr<PendingCount> fPendingCount;
};
