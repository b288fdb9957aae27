/*
 * Hands each document to a newly made temporary worker, so nothing it gathers carries over between
 * calls.
 */
#include "TBScriptLabelUpdate.h"

#include "TBScriptLabelPositionUpdate.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBScriptLabelUpdate, kTBScriptLabelUpdateImpl)

ErrorCode TBScriptLabelUpdate::ProcessDocument(const UIDRef& document) const
{
    return TBScriptLabelPositionUpdate().ProcessDocument(document);
}
