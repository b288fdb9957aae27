#pragma once
// The script-label geometry update as the stateless service on the utility boss
// (ITBScriptLabelUpdate), for the project's update from a document. The work is
// TBScriptLabelPositionUpdate's.

#include "ITBScriptLabelUpdate.h"
#include "objectmodel/CPMUnknown.h"

class TBScriptLabelUpdate : public CPMUnknown<ITBScriptLabelUpdate> {
public:
    explicit TBScriptLabelUpdate(IPMUnknown* boss) : CPMUnknown<ITBScriptLabelUpdate>(boss) {}

    ErrorCode ProcessDocument(const UIDRef& document) const override;
};
