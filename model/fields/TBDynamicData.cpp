/*
 * Keeps an ordered list of factory definitions and moves it to and from XML child elements named
 * "factory". ReadWriteXML picks the direction from the mapper's mode and hands each element to
 * Factory::ReadWriteXML, which handles the attributes for both directions. Lookup, update and
 * removal by name act on the first match.
 */
#include "TBDynamicData.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBDynamicData, kTBDynamicDataImpl)

void ITBDynamicData::Factory::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    mapper->AddEnumeration(kPair, Untranslatable("pair"));
    mapper->ReadWriteAttribute(Untranslatable("type"), fType, kFalse);
    // The enumeration names belong to the "type" attribute alone, so they are cleared before the
    // next attributes are handled.
    mapper->ClearEnumerations();
    mapper->ReadWriteAttribute(Untranslatable("name"), fName, kTrue, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("prefix"), fPrefix, kTrue, kFalse);
    mapper->ReadWriteStringArray(Untranslatable("sourcefields"), fSourceFields);
    mapper->ReadWriteStringArray(Untranslatable("collationgrouppath"), fCollationGroupPath);
}

TBDynamicData::TBDynamicData(IPMUnknown* boss) : CPMUnknown<ITBDynamicData>(boss) {}

void TBDynamicData::Clone(ITBDynamicData* source)
{
    if (!source || source == this) return;
    fFactories = source->GetFactories();
}

void TBDynamicData::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    const PMString factoryName = Untranslatable("factory");
    if (mapper->IsWriting()) {
        ITBXMLNode* node = mapper->GetNode();
        // Old elements go first, otherwise a second write would list the factories twice; other
        // children of the node go with them.
        node->RemoveAllChildren();
        for (Factory& entry : fFactories) {
            ITBXMLNode* child = node->NewChild(factoryName);
            TBRefCountedPtr<ITBXMLClassMapper> childMapper(factory->NewXMLClassMapper(child, ITBXMLClassMapper::eWrite),
                                                           kTrue);
            entry.ReadWriteXML(childMapper.get());
        }
        return;
    }
    if (!mapper->IsReading()) return;
    fFactories.clear();
    TBRefCountedList<ITBXMLClassMapper> mappers;
    mapper->ReadCollectionOf(mappers, factoryName, 0, 0x7FFFFFFF);
    for (int32 i = 0; i < mappers.Length(); ++i) {
        // A new Factory for each element keeps values of the previous one out of it.
        Factory entry;
        entry.ReadWriteXML(mappers.GetAt(static_cast<uint32>(i)));
        fFactories.push_back(entry);
    }
}

ITBDynamicData::Factory* TBDynamicData::GetFactoryByIndex(int32 index)
{
    if (index < 0 || index >= fFactories.Length()) return nullptr;
    // The pointer leads into the list and is valid only until the list is next changed.
    return &fFactories[static_cast<size_t>(index)];
}

ITBDynamicData::Factory* TBDynamicData::GetFactoryByName(const PMString& name)
{
    for (Factory& entry : fFactories)
        if (entry.fName == name) return &entry;
    return nullptr;
}

void TBDynamicData::RemoveFactory(const PMString& name)
{
    for (auto it = fFactories.begin(); it != fFactories.end(); ++it) {
        if (!(it->fName == name)) continue;
        // Erasing invalidates the iterator, so the loop must end here; a second factory of the
        // same name stays.
        fFactories.erase(it);
        return;
    }
}

void TBDynamicData::AddFactory(const PMString& name)
{
    Factory entry;
    entry.fName = name;
    fFactories.push_back(entry);
}

bool16 TBDynamicData::UpdateFactory(Factory& factory)
{
    Factory* stored = GetFactoryByName(factory.fName);
    // An unknown name adds nothing and is reported by kFalse.
    if (!stored) return kFalse;
    stored->fType = factory.fType;
    stored->fSourceFields = factory.fSourceFields;
    stored->fCollationGroupPath = factory.fCollationGroupPath;
    return kTrue;
}
