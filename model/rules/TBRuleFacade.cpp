#include "TBRuleFacade.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRuleFacade, kTBRuleFacadeImpl)

TBRuleFacade::TBRuleFacade(IPMUnknown* boss) : CPMUnknown<ITBRuleFacade>(boss) {}

void TBRuleFacade::SetAppliedRule(const WideString& ruleName)
{
    if (fAppliedRule == ruleName) return;
    PreDirty();
    fAppliedRule = ruleName;
}

void TBRuleFacade::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = 1;
    stream->XferInt16(version);
    fAppliedRule.ReadWrite(stream);
}
