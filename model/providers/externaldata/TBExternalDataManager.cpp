/*
 * Keeps the ordered lists of sources and links, looks entries up in them, and writes and reads
 * both as XML. List order matters: it gives the indexes callers use and decides which entry a
 * lookup meets first. Neither list holds null, because the add methods drop it and reading inserts
 * only objects it has just made, so the loops dereference entries without a check. Reading
 * replaces both lists and may also replace the data source field's name.
 */
#include "TBExternalDataManager.h"

#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBExternalDataJoinIndex.h"
#include "TBExternalDataLink.h"
#include "TBExternalDataSource.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>
#include <limits>

REGISTER_IMPLEMENTATION(TBExternalDataManager, kTBExternalDataManagerImpl)

namespace {

constexpr const char* kFieldNameAttribute = "datasourcefieldname";

// A configuration written before the data source field's name was kept beside the members:
// their elements carry it as their own name.
PMString StoredMembersName(const ITBXMLNode* members)
{
    // A missing node or one without children gives an empty name, on which the reader keeps the
    // name it already has.
    ITBXMLNode* first = members && members->NoOfChildren() > 0 ? members->GetNthChild(0) : nullptr;
    return first ? first->GetName() : PMString();
}

}  // namespace

TBExternalDataManager::TBExternalDataManager(IPMUnknown* boss) : CPMUnknown<ITBExternalDataManager>(boss)
{
    // Goes through the setter so that the default name is marked untranslatable too.
    SetDataSourceFieldName(PMString("datasource"));
}

TBExternalDataManager::~TBExternalDataManager() = default;

void TBExternalDataManager::SetDataSourceFieldName(const PMString& name)
{
    fDataSourceFieldName = name;
    // The name is matched against field names and used as an XML element name, so it has to stay
    // literal text whatever flag the caller's string carried.
    fDataSourceFieldName.SetTranslatable(kFalse);
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::GetNthExternalDataSource(int32 index) const
{
    // The range is checked while the index is still signed; -1 cast to size_t would become a huge
    // position.
    if (index < 0 || index >= GetExternalDataSourceCount()) return nullptr;
    return fDataSources[static_cast<size_t>(index)];
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::GetExternalDataSource(const PMString& name) const
{
    // Adding does not check for duplicate names, so the first source with the name answers.
    for (const SourcePtr& source : fDataSources)
        if (source->GetName() == name) return source;
    return nullptr;
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::FindDataSourceByFieldName(const PMString& fieldName) const
{
    // List order decides when several prefixes fit: with "a_" before "a_b_", the field "a_b_id"
    // belongs to the first source. The join relies on this answer to tell whose field stands at a
    // position.
    for (const SourcePtr& source : fDataSources)
        if (TBStringUtils::StartsWith(fieldName, source->GetFieldPrefix(), kTrue)) return source;
    return nullptr;
}

void TBExternalDataManager::RemoveExternalDataSource(const PMString& name)
{
    // Removes only the first source of that name; an unknown name changes nothing.
    const auto found = std::find_if(fDataSources.begin(), fDataSources.end(),
                                    [&](const SourcePtr& source) { return source->GetName() == name; });
    if (found != fDataSources.end()) fDataSources.erase(found);
}

void TBExternalDataManager::AddExternalDataSource(const SourcePtr& source)
{
    if (source) fDataSources.push_back(source);
}

ITBExternalDataManager::SourcePtr TBExternalDataManager::NewExternalDataSource() const
{
    return std::make_shared<TBExternalDataSource>();
}

ITBExternalDataManager::LinkPtr TBExternalDataManager::GetNthExternalDataLink(int32 index) const
{
    if (index < 0 || index >= GetExternalDataLinkCount()) return nullptr;
    return fLinks[static_cast<size_t>(index)];
}

void TBExternalDataManager::RemoveExternalDataLink(int32 index)
{
    if (index < 0 || index >= GetExternalDataLinkCount()) return;
    // Later links move down one index: after removing 1 from four links, the old link 2 is found
    // at 1. Links that name the removed one as parent stay in the list.
    fLinks.erase(fLinks.begin() + index);
}

void TBExternalDataManager::AddExternalDataLink(const LinkPtr& link)
{
    if (link) fLinks.push_back(link);
}

ITBExternalDataManager::LinkPtr TBExternalDataManager::NewExternalDataLink() const
{
    return std::make_shared<TBExternalDataLink>();
}

bool16 TBExternalDataManager::HasRootExternalDataLink() const
{
    // QueryLinkedRecordList refuses to join without such a link, since rows start from root links
    // alone.
    return std::any_of(fLinks.begin(), fLinks.end(),
                       [](const LinkPtr& link) { return link->GetParentLinkID() == ITBExternalDataLink::kRootParentID; })
               ? kTrue
               : kFalse;
}

void TBExternalDataManager::PrepareForEvaluation(ITBFieldDefinitionList* fields)
{
    // Field positions found here hold for this field list only, so the call has to be repeated
    // when the list changes.
    for (const LinkPtr& link : fLinks) link->PrepareForEvaluation(fields);
}

void TBExternalDataManager::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || mapper->IsDumping()) return;
    const PMString sourcesName("datasources");
    const PMString linksName("links");
    const PMString linkName("link");
    if (mapper->IsWriting()) {
        TBRefCountedPtr<ITBXMLClassMapper> sources(mapper->GetChildNodeMapper(sourcesName, kFalse), kFalse);
        TBRefCountedPtr<ITBXMLClassMapper> links(mapper->GetChildNodeMapper(linksName, kFalse), kFalse);
        // Both containers are required before any member is written, so sources are not stored
        // without their links.
        if (!sources || !links) return;
        // The members' elements are named after the data source field: the name is kept
        // beside them, or the next read would look for elements of the default name.
        PMString fieldName(fDataSourceFieldName);
        sources->ReadWriteAttribute(PMString(kFieldNameAttribute), fieldName, kFalse);
        for (const SourcePtr& source : fDataSources) {
            TBRefCountedPtr<ITBXMLClassMapper> element(sources->CreateChildNodeMapper(fDataSourceFieldName), kFalse);
            if (element) source->ReadWriteXML(element.get());
        }
        for (const LinkPtr& link : fLinks) {
            TBRefCountedPtr<ITBXMLClassMapper> element(links->CreateChildNodeMapper(linkName), kFalse);
            if (element) link->ReadWriteXML(element.get());
        }
        return;
    }
    // Emptied before the elements are looked for: a missing element therefore means no entries,
    // not the old ones.
    fDataSources.clear();
    fLinks.clear();
    constexpr int32 kAny = std::numeric_limits<int32>::max();
    TBRefCountedPtr<ITBXMLClassMapper> sources(mapper->GetChildNodeMapper(sourcesName, kFalse), kFalse);
    if (sources) {
        PMString fieldName;
        if (sources->DoesAttributeExist(PMString(kFieldNameAttribute)))
            sources->ReadWriteAttribute(PMString(kFieldNameAttribute), fieldName, kFalse);
        else
            fieldName = StoredMembersName(sources->GetNode());
        // Has to happen before the collection is read, because the members are looked up by this
        // name. An empty name, as from a sources element without members, keeps the present one.
        if (!fieldName.IsEmpty()) SetDataSourceFieldName(fieldName);
        TBRefCountedList<ITBXMLClassMapper> elements;
        sources->ReadCollectionOf(elements, fDataSourceFieldName, 0, kAny);
        for (int32 i = 0; i < elements.Length(); ++i) {
            SourcePtr source = NewExternalDataSource();
            source->ReadWriteXML(elements.GetAt(static_cast<uint32>(i)));
            // Document order becomes list order, so prefix lookups and the order of loading
            // survive a write and a read.
            fDataSources.push_back(source);
        }
    }
    TBRefCountedPtr<ITBXMLClassMapper> links(mapper->GetChildNodeMapper(linksName, kFalse), kFalse);
    if (links) {
        TBRefCountedList<ITBXMLClassMapper> elements;
        links->ReadCollectionOf(elements, linkName, 0, kAny);
        for (int32 i = 0; i < elements.Length(); ++i) {
            LinkPtr link = NewExternalDataLink();
            link->ReadWriteXML(elements.GetAt(static_cast<uint32>(i)));
            fLinks.push_back(link);
        }
    }
}
