/*
 * Keeps external data sources in the order they were added and finds them by position, name or
 * field prefix. A source is created first, filled in by the caller and then added; creating it
 * does not list it. The searches run front to back, so the earliest match wins.
 */
#include "TBExternalDataManager.h"

#include "ITBXMLClassMapper.h"
#include "../strings/TBStringUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBExternalDataManager, kTBExternalDataManagerImpl)

void TBExternalDataSource::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    // The same calls serve reading and writing, as the mapper decides. The attribute names are the
    // stored form: renaming one would lose the value in XML already written.
    mapper->ReadWriteAttribute(PMString("fName"), fName, kFalse);
    mapper->ReadWriteAttribute(PMString("fGroupName"), fGroupName, kFalse);
    mapper->ReadWriteAttribute(PMString("fKeyPrefix"), fKeyPrefix, kFalse);
    mapper->ReadWriteAttribute(PMString("fFieldPrefix"), fFieldPrefix, kFalse);
    mapper->ReadWriteAttribute(PMString("fAccessible"), fAccessible, kFalse);
    mapper->ReadWriteAttribute(PMString("fSynchronizeAutomatically"), fSynchronizeAutomatically, kFalse);
}

TBExternalDataManager::TBExternalDataManager(IPMUnknown* boss) : CPMUnknown<ITBExternalDataManager>(boss)
{
    // Goes through the setter so that the default name is marked untranslatable as well.
    SetDataSourceFieldName(PMString("datasource"));
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::GetNthExternalDataSource(int32 index) const
{
    if (index < 0 || index >= CountExternalDataSources()) return nullptr;
    return fDataSources[static_cast<size_t>(index)];
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::CreateExternalDataSource() const
{
    return std::make_shared<TBExternalDataSource>();
}

void TBExternalDataManager::AddExternalDataSource(const SourcePtr& source)
{
    // Dropping null here lets the searches use each entry unchecked. Duplicate names are accepted,
    // but a lookup by name finds only the first.
    if (source) fDataSources.push_back(source);
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::GetExternalDataSource(const PMString& name) const
{
    for (const SourcePtr& source : fDataSources) {
        if (source->GetName() == name) return source;
    }
    return nullptr;
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::FindDataSourceByFieldName(const PMString& fieldName) const
{
    for (const SourcePtr& source : fDataSources) {
        // Order matters for overlapping prefixes: with "A" added before "AB", the field "AB1" goes
        // to the source of "A".
        if (TBStringUtils::StartsWith(fieldName, source->GetFieldPrefix(), kTrue)) return source;
    }
    return nullptr;
}

void TBExternalDataManager::SetDataSourceFieldName(const PMString& name)
{
    fDataSourceFieldName = name;
    fDataSourceFieldName.SetTranslatable(kFalse);
}
