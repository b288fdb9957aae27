/*
 * Writes a fixed provider name and then hands the mapper to the external data manager on the same
 * object, so reading and writing share one path; the display name is the same text, marked
 * untranslatable.
 */
#include "TBExternalDataProvider.h"

#include "ITBExternalDataManager.h"
#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBExternalDataProvider, kTBExternalDataProviderImpl)

bool16 TBExternalDataProvider::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFalse;
    // What a file holds here is not used: the object's class says which provider it is.
    PMString name(GetName(), PMString::kDontTranslateDuringCall);
    mapper->ReadWriteAttribute(PMString("provider"), name, kTrue);
    // The attribute is already handled by the time a missing manager makes the answer kFalse.
    InterfacePtr<ITBExternalDataManager> manager(this, IID_ITBEXTERNALDATAMANAGER);
    if (!manager) return kFalse;
    manager->ReadWriteXML(mapper);
    return kTrue;
}

void TBExternalDataProvider::GetDisplayName(PMString& name)
{
    name = PMString(GetName(), PMString::kDontTranslateDuringCall);
    name.SetTranslatable(kFalse);
}
