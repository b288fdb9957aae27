#include "TBDSV.h"

#include "ITBDSVUtils.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

TBDSV::TBDSV(IPMUnknown* boss) : CPMUnknown<ITBDSV>(boss) {}

void TBDSV::Initialise(bool16 synchroniseWithDocument)
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    if (!utils) return;
    utils->StartupPanel(kTrue, kTrue, synchroniseWithDocument);
}

REGISTER_IMPLEMENTATION(TBDSV, kTBDSVImpl)
