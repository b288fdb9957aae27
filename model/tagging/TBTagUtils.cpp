/*
 * Registers the tag toolbox and holds the checks its operations share: a test of a document
 * reference, and getters that fetch a framework service or throw TBError, so that callers can use
 * the result untested.
 */
#include "TBTagUtils.h"

#include "ITBBookRuns.h"
#include "ITBDocumentRuns.h"
#include "ITBTagProcessorFactory.h"
#include "TBError.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTagUtils, kTBTagUtilsImpl)

TBTagUtils::TBTagUtils(IPMUnknown* boss) : CPMUnknown<ITBTagUtils>(boss) {}

bool TBTagUtils::IsUsableDocument(const UIDRef& document)
{
    // Both halves count: a UID means something only within its database.
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}

Utils<ITBDocumentRuns> TBTagUtils::DocumentRuns()
{
    Utils<ITBDocumentRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    return runs;
}

Utils<ITBTagProcessorFactory> TBTagUtils::TagProcessors()
{
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    return factory;
}

Utils<ITBBookRuns> TBTagUtils::BookRuns()
{
    Utils<ITBBookRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    return runs;
}
