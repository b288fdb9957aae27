#pragma once
// `properties` of an object type: a record of every property it has. A get gathers them from
// whoever serves each (the host's members and the plug-ins' script providers alike); a set
// applies each entry through that property's own setter, in the order the type declares
// them, as one step taken back as a whole when one of them fails, so that a record says the
// same as setting its properties one by one.

#include "scripting/ScriptDOM.h"

class AllPropertiesProvider : public ScriptDOMProvider {
public:
    // `type` outlives the provider: both belong to the same description.
    explicit AllPropertiesProvider(const ScriptInfo::ObjectScriptElement* type) : fType(type) {}

    ErrorCode AccessPropertyOnObjects(ScriptID property, ScriptDOMRequest& request,
                                      const ScriptObjects& objects) override;

private:
    ScriptData Gather(IScript* object) const;
    // kSuccess, or the failure with its text naming the object and the property.
    ErrorCode Apply(IScript* object, const ScriptRecordData& record, PMString& error) const;

    const ScriptInfo::ObjectScriptElement* fType;
};
