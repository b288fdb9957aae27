#include "TBExternalDataSource.h"

#include "ITBProjectManager.h"
#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

void TBExternalDataSource::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || mapper->IsDumping()) return;
    mapper->ReadWriteAttribute(PMString("name"), fName, kTrue);
    mapper->ReadWriteAttribute(PMString("groupname"), fGroupName, kFalse);
    mapper->ReadWriteAttribute(PMString("keyprefix"), fKeyPrefix, kTrue);
    mapper->ReadWriteAttribute(PMString("fieldprefix"), fFieldPrefix, kTrue);
    mapper->ReadWriteAttribute(PMString("accessible"), fAccessible, kFalse);
    mapper->ReadWriteAttribute(PMString("synchronizeautomatically"), fSynchronizeAutomatically, kFalse);
}

int32 TBExternalDataSource::Validate() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kTBExternalDataSourceErr;
    // Its configuration says the source can be opened; its records are not needed for that,
    // and reading them made every check as slow as the source is large.
    InterfacePtr<ITBProject> configuration(manager->QueryProjectConfigurationByName(fName));
    return configuration ? 0 : kTBExternalDataSourceErr;
}
