/*
 * Copies the level before the old one is deleted; null leaves the command without one.
 */
#include "TBRecordSetsCmdData.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBRecordSetsCmdData, kTBRecordSetsCmdDataImpl)

void TBRecordSetsCmdData::SetPaginationLevel(const TBRecordSet* level)
{
    fPaginationLevel.reset(level ? new TBRecordSet(*level) : nullptr);
}
