/*
 * Keeps an ordered, reference-counted list of field definitions, transfers it to and from streams
 * and XML, and works out which fields use which others. Positions in the list double as node
 * numbers in a cached dependency map, and each node remembers the revision number of the
 * definition it was built from. CacheDependenciesIf brings that map up to date and has to run
 * before the graph walks that answer what a change affects or which order fields must be processed
 * in. Reordering goes through either the cached graph or a pair elimination that parses the given
 * fields afresh, chosen by a preference read at construction.
 */
#include "TBFieldDefinitionList.h"

#include "ITBClassFactory.h"
#include "ITBCommandLanguage.h"
#include "ITBDebugUtils.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBFieldDefinition.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBTextOptions.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <memory>
#include <string>

REGISTER_IMPLEMENTATION(TBFieldDefinitionList, kTBFieldDefinitionListImpl)

namespace {

// The largest int32, passed as the upper limit when XML collections are read, so that no practical
// number of elements is refused.
constexpr int32 kMaximumCollection = 0x7FFFFFFF;

// A parser that only learns which fields the texts of definitions read. The command language
// is a later subsystem's, reached through its service; a list that cannot read dependencies
// would order its fields wrongly, so a missing service is an error.
std::unique_ptr<ITBEmbeddedCommandParser> NewDependencyParser(ITBProject* project)
{
    Utils<ITBCommandLanguage> language;
    if (!language) throw TBError(__FILE__, __LINE__);
    return std::unique_ptr<ITBEmbeddedCommandParser>(language->NewParser(project, PMString(), 1));
}

PMString Lowered(const PMString& text)
{
    PMString lowered(text);
    lowered.ToLower();
    return lowered;
}

// `lowered` (already lower-cased as a whole) against `name` lower-cased unit by unit, so that
// a mapping that changes a text's length never makes two names equal.
bool MatchesLowered(const PMString& lowered, const PMString& name)
{
    if (lowered.CharCount() != name.CharCount()) return false;
    for (int32 i = 0; i < name.CharCount(); ++i) {
        // Compares one unit at a time: a unit whose lower case is not exactly one unit long makes
        // the whole match fail, so both texts stay aligned position by position.
        const std::u16string unit = UnicodeUtils::ToLower(std::u16string(1, name[i]));
        if (unit.size() != 1 || unit[0] != lowered[i]) return false;
    }
    return true;
}

bool Holds(const K2Vector<int32>& list, int32 value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void RemoveValue(K2Vector<int32>& list, int32 value)
{
    // std::remove only moves the kept values forward and returns the new end; the erase then cuts
    // off the tail. Every occurrence goes, not just the first.
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Tests the service before asking it, so callers can use the result as the single condition for
// every later call through the log.
bool IsLogging(Utils<ITBDebugUtils>& log)
{
    return log && log->IsLogging();
}

std::string UTF8(const PMString& text)
{
    return text.GetUTF8String();
}

// Splits a declared dependency list at every ",", lower-cases the parts and adds those the
// list does not hold yet. Blanks are part of the names.
void AddDependenciesFromStringList(const PMString& text, K2Vector<PMString>& names)
{
    TBStringUtils::StringList parts;
    TBStringUtils::GetParts(text, UTF32TextChar(','), parts);
    for (const PMString& part : parts) {
        const PMString lowered = Lowered(part);
        // The test uses the lower-cased form, so "Price,price" adds "price" once, and a name the
        // parser already found in the texts is not added again.
        if (std::find(names.begin(), names.end(), lowered) == names.end()) names.push_back(lowered);
    }
}

// Checking is on unless the preference can be read and says otherwise: a missing store or an
// unreadable key both end at the final kTrue, whatever the local variable holds by then.
bool16 EnhancedCheckingPreference()
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 enhanced = kTrue;
    if (store &&
        store->GetKeyValueAsBool(Untranslatable("EnhancedDependencyChecking"), enhanced, Untranslatable("Tabrova")))
        return enhanced ? kTrue : kFalse;
    return kTrue;
}

}  // namespace

TBFieldDefinitionList::TBFieldDefinitionList(IPMUnknown* boss)
    : CPMUnknown<ITBFieldDefinitionList>(boss), fEnhancedDependencyChecking(EnhancedCheckingPreference())
{
}

// Gives back the reference the list holds on each definition.
TBFieldDefinitionList::~TBFieldDefinitionList()
{
    EmptyList();
}

// The list takes its own reference, so the caller keeps and must still release its own. A null is
// stored as an entry too, which is why the loops over the list test each definition before using
// it.
void TBFieldDefinitionList::Append(ITBFieldDefinition* definition)
{
    if (definition) definition->AddRef();
    fFieldDefinitions.push_back(definition);
    SetDirty(kTrue, kFalse);
}

// An index out of range removes nothing, though the dependency cache is dropped in either case.
// The cache cannot outlive a removal because its nodes are numbered by list position: taking out
// position 0 of three turns position 2 into 1.
void TBFieldDefinitionList::RemoveByIndex(int32 index)
{
    if (index >= 0 && index < Length()) {
        ITBFieldDefinition* definition = fFieldDefinitions[static_cast<size_t>(index)];
        // The entry leaves the list before its reference is released, so the list holds no pointer
        // to a definition that the release may have destroyed.
        fFieldDefinitions.Remove(index);
        if (definition) definition->Release();
    }
    ClearDependencyCache();
}

// Makes independent copies, unlike Replace, which shares the source's definitions. Null entries
// are skipped, so the source positions A, null, B become A, B and B moves from 2 to 1.
void TBFieldDefinitionList::Clone(ITBFieldDefinitionList* source)
{
    if (!source || source == this) return;
    // The factory is checked before the list is emptied, so without it the present content stays.
    // The test for the list itself above matters for the same reason: emptying would destroy the
    // source before it was copied.
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    EmptyList();
    for (int32 i = 0; i < source->Length(); ++i) {
        const ITBFieldDefinition* original = source->GetByIndex(static_cast<uint32>(i));
        if (!original) continue;
        TBRefCountedPtr<ITBFieldDefinition> copy(factory->NewFieldDefinition(), kTrue);
        copy->Clone(original);
        Append(copy.get());
    }
}

// Takes over the same definition objects, nulls included, so positions match those of the source.
void TBFieldDefinitionList::Replace(ITBFieldDefinitionList* source)
{
    if (!source || source == this) return;
    K2Vector<ITBFieldDefinition*> taken;
    for (int32 i = 0; i < source->Length(); ++i) {
        ITBFieldDefinition* definition = source->GetByIndex(static_cast<uint32>(i));
        if (definition) definition->AddRef();
        taken.push_back(definition);
    }
    // The new references were taken before the old ones are released here. A definition present in
    // both lists therefore keeps at least one reference throughout and is not destroyed in
    // between.
    std::swap(fFieldDefinitions, taken);
    for (ITBFieldDefinition* old : taken)
        if (old) old->Release();
}

// Returns null beyond the end. Callers that cast a negative int32 land there as well: -1 becomes
// 4294967295, which is past any list that int32 positions can number.
ITBFieldDefinition* TBFieldDefinitionList::GetByIndex(uint32 index) const
{
    return index < fFieldDefinitions.size() ? fFieldDefinitions[index] : nullptr;
}

// Scans the list with the names as they are now, ignoring case, and returns the first match or -1.
// It needs no preparation, in contrast to GetIndexByNameFast.
int32 TBFieldDefinitionList::GetIndexByName(const PMString& name) const
{
    const PMString lowered = Lowered(name);
    for (int32 i = 0; i < Length(); ++i) {
        const ITBFieldDefinition* definition = fFieldDefinitions[static_cast<size_t>(i)];
        if (definition && MatchesLowered(lowered, definition->GetName())) return i;
    }
    return -1;
}

ITBFieldDefinition* TBFieldDefinitionList::GetByName(const PMString& name) const
{
    const int32 index = GetIndexByName(name);
    return index < 0 ? nullptr : GetByIndex(static_cast<uint32>(index));
}

void TBFieldDefinitionList::EmptyList()
{
    K2Vector<ITBFieldDefinition*> old;
    // The entries move to a local vector first, so that code run by a release already finds this
    // list empty instead of half released.
    std::swap(fFieldDefinitions, old);
    for (ITBFieldDefinition* definition : old)
        if (definition) definition->Release();
    ClearDependencyCache();
}

void TBFieldDefinitionList::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    // Version and count pass through the same calls in both directions, which keeps the order of
    // the two values identical for reading and writing.
    int16 version = 1;
    stream->XferInt16(version);
    int32 count = Length();
    stream->XferInt32(count);
    if (stream->IsWriting()) {
        for (ITBFieldDefinition* definition : fFieldDefinitions)
            if (definition) definition->ReadWrite(stream);
        return;
    }
    // Reached only when reading. The old definitions go before the factory is asked for, so a
    // missing factory leaves an empty list.
    EmptyList();
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    // The count comes from the stream: reading stops at the first definition the stream
    // could not supply, instead of making as many empty definitions as it claims.
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->ReadWrite(stream);
        // The state is tested after the definition has read itself and before it is appended, so a
        // definition cut short by the end of the stream is released and not kept.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        Append(definition.get());
    }
}

// Finds the object itself, not an equal name, so two definitions whose names differ only in case
// are told apart. A null argument finds the first null entry.
int32 TBFieldDefinitionList::IndexOf(const ITBFieldDefinition* definition) const
{
    for (int32 i = 0; i < Length(); ++i)
        if (fFieldDefinitions[static_cast<size_t>(i)] == definition) return i;
    return -1;
}

void TBFieldDefinitionList::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // A dump describes the members it is shown and changes nothing.
    if (!mapper || !mapper->GetNode() || mapper->IsDumping()) return;
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    const PMString fieldName = Untranslatable("field");
    if (mapper->IsWriting()) {
        ITBXMLNode* node = mapper->GetNode();
        // The children are written afresh, not merged with what the node held, so fields that have
        // left the list do not survive in the XML.
        node->RemoveAllChildren();
        for (ITBFieldDefinition* definition : fFieldDefinitions) {
            if (!definition) continue;
            ITBXMLNode* child = node->NewChild(fieldName);
            TBRefCountedPtr<ITBXMLClassMapper> childMapper(factory->NewXMLClassMapper(child, ITBXMLClassMapper::eWrite),
                                                           kTrue);
            definition->ReadWriteXML(childMapper.get());
        }
    } else if (mapper->IsReading()) {
        EmptyList();
        TBRefCountedList<ITBXMLClassMapper> mappers;
        mapper->ReadCollectionOf(mappers, fieldName, 0, kMaximumCollection);
        for (int32 i = 0; i < mappers.Length(); ++i) {
            TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
            definition->ReadWriteXML(mappers.GetAt(static_cast<uint32>(i)));
            // The order of the elements decides: whatever logical position the definition read for
            // itself is overwritten with its place in the collection, 0 for the first.
            definition->SetLogicalPosition(static_cast<int16>(i));
            Append(definition.get());
        }
    }
    // Must follow the fields. Reading the graph checks its indexes against the length of the list
    // and takes the revision numbers from the definitions just read.
    ReadWriteDependencyMapXML(mapper);
    // Append has marked the list as changed while reading, which is undone here. The flags of the
    // definitions are left alone, so GetDirty can still return kTrue because of one of them.
    SetDirty(kFalse, kFalse);
}

bool16 TBFieldDefinitionList::GetDirty() const
{
    if (fDirty) return kTrue;
    for (const ITBFieldDefinition* definition : fFieldDefinitions)
        if (definition && definition->GetDirty()) return kTrue;
    return kFalse;
}

// Marking as dirty concerns the list alone. Clearing reaches the definitions only when
// alsoDefinitions is set; otherwise a changed definition keeps GetDirty at kTrue.
void TBFieldDefinitionList::SetDirty(bool16 dirty, bool16 alsoDefinitions)
{
    fDirty = dirty ? kTrue : kFalse;
    if (dirty || !alsoDefinitions) return;
    for (ITBFieldDefinition* definition : fFieldDefinitions)
        if (definition) definition->SetDirty(kFalse);
}

// Builds a sorted table of lower-cased names and positions for the two Fast lookups. The table is
// a copy of the names at this moment, so it has to be built again after fields are added, removed,
// moved or renamed.
void TBFieldDefinitionList::PrepareForFastAccess()
{
    fFastLookup.clear();
    for (int32 i = 0; i < Length(); ++i) {
        const ITBFieldDefinition* definition = fFieldDefinitions[static_cast<size_t>(i)];
        fFastLookup.push_back({definition ? Lowered(definition->GetName()) : PMString(), i});
    }
    // Stable, so that of two names equal after lower-casing the first in the list is found.
    std::stable_sort(fFastLookup.begin(), fFastLookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Binary search in the table from PrepareForFastAccess; before that call the table has nothing to
// find and the result is -1. With the entries (city, 2), (name, 0), (name, 3), a search for "NAME"
// stops at the first "name" and returns 0.
int32 TBFieldDefinitionList::GetIndexByNameFast(const PMString& name) const
{
    const PMString lowered = Lowered(name);
    const auto found = std::lower_bound(fFastLookup.begin(), fFastLookup.end(), lowered,
                                        [](const auto& pair, const PMString& key) { return pair.first < key; });
    // lower_bound gives the first key not less than the one sought, which may be a different,
    // greater name, hence the test for equality.
    if (found == fFastLookup.end() || !(found->first == lowered)) return -1;
    return found->second;
}

ITBFieldDefinition* TBFieldDefinitionList::GetByNameFast(const PMString& name) const
{
    const int32 index = GetIndexByNameFast(name);
    return index < 0 ? nullptr : GetByIndex(static_cast<uint32>(index));
}

K2Vector<int32> TBFieldDefinitionList::GetKeyFieldIndexes() const
{
    K2Vector<int32> indexes;
    for (int32 i = 0; i < Length(); ++i) {
        const ITBFieldDefinition* definition = fFieldDefinitions[static_cast<size_t>(i)];
        if (definition && definition->IsKeyField()) indexes.push_back(i);
    }
    return indexes;
}

void TBFieldDefinitionList::GetFieldsUsingEmbeddedFunctions(TBRefCountedList<ITBFieldDefinition>& out)
{
    out.EmptyList();
    for (ITBFieldDefinition* definition : fFieldDefinitions)
        if (definition && definition->UsesCustomFieldFunctions(nullptr)) out.Append(definition);
}

// Pairs definitions by name, so the order of the two lists does not matter. The walk covers this
// list's definitions, and one without an equal namesake in the other ends it with kFalse; so does
// a null entry.
bool16 TBFieldDefinitionList::Compare(ITBFieldDefinitionList* other)
{
    if (!other) return kFalse;
    for (const ITBFieldDefinition* definition : fFieldDefinitions) {
        if (!definition) return kFalse;
        const ITBFieldDefinition* namesake = other->GetByName(definition->GetName());
        if (!namesake || !definition->Compare(namesake)) return kFalse;
    }
    return kTrue;
}

ITBFieldDefinitionList::iterator TBFieldDefinitionList::erase(iterator at)
{
    // Positions after the erased entry shift down by one, so nodes numbered by the old positions
    // must go.
    ClearDependencyCache();
    return fFieldDefinitions.erase(at);
}

void TBFieldDefinitionList::Log()
{
    Utils<ITBDebugUtils> log;
    if (!IsLogging(log)) return;
    log->SuperLog("TBFieldDefinitionList::Log - list contains %ld elements:\r\n", static_cast<long>(Length()));
    log->SuperLog("TBFieldDefinitionList::Log - ends\r\n");
}

void TBFieldDefinitionList::Replace(ITBFieldDefinition* old, ITBFieldDefinition* replacement)
{
    const int32 index = IndexOf(old);
    if (index < 0) return;
    // The replacement gains its reference before the old definition loses one, so replacing a
    // definition with itself cannot destroy it. The new definition takes over the old one's
    // position; if the old one is not in the list, nothing happens.
    if (replacement) replacement->AddRef();
    fFieldDefinitions[static_cast<size_t>(index)] = replacement;
    if (old) old->Release();
}

ITBFieldDefinition* TBFieldDefinitionList::GetByLogicalPosition(uint32 position) const
{
    for (ITBFieldDefinition* definition : fFieldDefinitions) {
        // Negative logical positions are skipped before the cast, since -1 would turn into
        // 4294967295 and could match a position asked for.
        if (!definition || definition->GetLogicalPosition() < 0) continue;
        if (static_cast<uint32>(definition->GetLogicalPosition()) == position) return definition;
    }
    return nullptr;
}

const PMString& TBFieldDefinitionList::NameAt(int32 index) const
{
    // The function returns a reference, so the name for a null or missing definition needs storage
    // that outlives the call.
    static const PMString kNoName;
    const ITBFieldDefinition* definition = GetByIndex(static_cast<uint32>(index));
    return definition ? definition->GetName() : kNoName;
}

// ---- Dependency graph element ----

// A reader trusts the graph it reads until a definition changes, so only a map that
// describes every definition as it is now may be written.
bool16 TBFieldDefinitionList::DependencyMapIsCurrent() const
{
    if (InvalidDependencyMap()) return kFalse;
    for (int32 i = 0; i < Length(); ++i) {
        const Node& node = fDependencyMap[static_cast<size_t>(i)];
        const ITBFieldDefinition* definition = GetByIndex(static_cast<uint32>(i));
        // Three things must hold for each node: it stands at its own position, a definition exists
        // there, and that definition has not changed its revision since the node was built.
        if (node.fIndex != i || !definition || node.fRevisionNumber != definition->GetRevisionNumber()) return kFalse;
    }
    return kTrue;
}

void TBFieldDefinitionList::ReadWriteDependencyMapXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    try {
        if (mapper->IsReading())
            ReadDependencyMap(mapper);
        else if (mapper->IsWriting())
            WriteDependencyMap(mapper);
    } catch (const TBXMLClassMapper::RuleViolationException&) {
        // Configuration files written before the graph existed have none: the map is
        // simply built again at the next use.
        ClearDependencyCache();
    }
}

// Writes a node only if its field uses others, together with its index, and leaves the gaps to be
// filled on reading. With three fields of which only the last uses the first, the graph has a
// single item with index 2 and one entry with index 0.
void TBFieldDefinitionList::WriteDependencyMap(ITBXMLClassMapper* mapper)
{
    if (fDependencyMap.empty() || !DependencyMapIsCurrent()) return;
    TBRefCountedPtr<ITBXMLClassMapper> graph(mapper->CreateChildNodeMapper(Untranslatable("dependencygraph")), kFalse);
    if (!graph) return;
    int32 version = 1;
    graph->ReadWriteAttribute(Untranslatable("version"), version, kTrue);
    for (int32 position = 0; position < fDependencyMap.Length(); ++position) {
        const Node& node = fDependencyMap[static_cast<size_t>(position)];
        if (node.fDependencies.empty()) continue;
        TBRefCountedPtr<ITBXMLClassMapper> item(graph->CreateChildNodeMapper(Untranslatable("dependency")), kFalse);
        int32 index = node.fIndex < 0 ? position : node.fIndex;
        item->ReadWriteAttribute(Untranslatable("index"), index, kFalse);
        TBRefCountedPtr<ITBXMLClassMapper> list(item->CreateChildNodeMapper(Untranslatable("dependencies")), kFalse);
        for (int32 dependency : node.fDependencies) {
            TBRefCountedPtr<ITBXMLClassMapper> entry(list->CreateChildNodeMapper(Untranslatable("dependency")), kFalse);
            entry->ReadWriteAttribute(Untranslatable("index"), dependency, kTrue);
        }
    }
}

// Collects the graph in a local map and installs it only once every item has passed the checks.
// Each early return, like an exception on the way, leaves the cache cleared, so a damaged graph
// costs a rebuild and is not used in part.
void TBFieldDefinitionList::ReadDependencyMap(ITBXMLClassMapper* mapper)
{
    ClearDependencyCache();
    TBRefCountedPtr<ITBXMLClassMapper> graph(mapper->GetChildNodeMapper(Untranslatable("dependencygraph"), kTrue),
                                             kFalse);
    int32 version = 0;
    graph->ReadWriteAttribute(Untranslatable("version"), version, kTrue);
    if (version != 1) return;

    const int32 length = Length();
    // Revision numbers are not part of the XML. Taking them from the definitions as they are now
    // makes the nodes count as current until a definition changes.
    auto revisionAt = [this](int32 index) {
        const ITBFieldDefinition* definition = GetByIndex(static_cast<uint32>(index));
        return definition ? definition->GetRevisionNumber() : 0;
    };
    // Stands in for a field that the graph does not mention because it uses no other. Its index is
    // set, so RebuildDependencyGraph takes it as finished and does not parse the field.
    auto filler = [&revisionAt](int32 position) {
        Node node;
        node.fIndex = position;
        node.fRevisionNumber = revisionAt(position);
        return node;
    };
    DependencyMap map;
    TBRefCountedList<ITBXMLClassMapper> items;
    graph->ReadCollectionOf(items, Untranslatable("dependency"), 0, kMaximumCollection);
    for (int32 i = 0; i < items.Length(); ++i) {
        ITBXMLClassMapper* item = items.GetAt(static_cast<uint32>(i));
        int32 index = 0;
        item->ReadWriteAttribute(Untranslatable("index"), index, kFalse);
        // A node of a field the list does not have would send later lookups out of range;
        // a node repeated or out of order would stand at another field's place.
        if (index < 0 || index >= length || index < map.Length()) return;
        TBRefCountedPtr<ITBXMLClassMapper> list(item->GetChildNodeMapper(Untranslatable("dependencies"), kTrue),
                                                kFalse);
        TBRefCountedList<ITBXMLClassMapper> entries;
        list->ReadCollectionOf(entries, Untranslatable("dependency"), 0, kMaximumCollection);
        Node node;
        for (int32 e = 0; e < entries.Length(); ++e) {
            ITBXMLClassMapper* entry = entries.GetAt(static_cast<uint32>(e));
            if (!entry->DoesAttributeExist(Untranslatable("index"))) return;
            int32 dependency = -1;
            entry->ReadWriteAttribute(Untranslatable("index"), dependency, kTrue);
            // A field never uses itself; such a node would read as a cycle.
            if (dependency < 0 || dependency >= length || dependency == index) return;
            node.fDependencies.push_back(dependency);
        }
        while (map.Length() < index) map.push_back(filler(map.Length()));
        node.fIndex = index;
        node.fRevisionNumber = revisionAt(index);
        map.push_back(node);
    }
    while (map.Length() < length) map.push_back(filler(map.Length()));
    fDependencyMap = std::move(map);
}

// ---- Dependency map upkeep ----

void TBFieldDefinitionList::CacheDependenciesIf()
{
    if (fDependencyMap.empty() || InvalidDependencyMap())
        RebuildDependenciesForAllFields();
    else
        RebuildDependenciesForChangedFieldDefinitions();
}

void TBFieldDefinitionList::RebuildDependenciesForAllFields()
{
    // Fresh nodes are the mark by which RebuildDependencyGraph knows what to compute, so here
    // every field is parsed again.
    fDependencyMap.assign(static_cast<size_t>(Length()), Node());
    RebuildDependencyGraph();
}

void TBFieldDefinitionList::RebuildDependenciesForChangedFieldDefinitions()
{
    bool any = false;
    const int32 count = std::min(fDependencyMap.Length(), Length());
    for (int32 i = 0; i < count; ++i) {
        const ITBFieldDefinition* definition = GetByIndex(static_cast<uint32>(i));
        Node& node = fDependencyMap[static_cast<size_t>(i)];
        if (!definition || node.fRevisionNumber == definition->GetRevisionNumber()) continue;
        // Resetting the node discards its old dependencies and marks it for the rebuild below.
        // Nodes with matching revisions keep theirs, so one edited field among a hundred leads to
        // one definition being parsed.
        node = Node();
        any = true;
    }
    if (any) RebuildDependencyGraph();
}

void TBFieldDefinitionList::RebuildDependencyGraph()
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    // One parser for every definition; without a project no definition's texts are read.
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(project ? NewDependencyParser(project.get()) : nullptr);
    // Holds a reference on the definitions while their texts are parsed, and supplies the
    // positions that the dependencies are recorded as. They have to be the list's own positions,
    // because the map is indexed by them.
    TBRefCountedList<ITBFieldDefinition> snapshot;
    for (ITBFieldDefinition* definition : fFieldDefinitions) snapshot.Append(definition);
    const int32 count = std::min(fDependencyMap.Length(), snapshot.Length());
    for (int32 i = 0; i < count; ++i) {
        Node& node = fDependencyMap[static_cast<size_t>(i)];
        // An index other than -1 means the node is already filled. Without this test a partial
        // rebuild would append the same dependencies to finished nodes again.
        if (node.fIndex != -1) continue;
        ITBFieldDefinition* definition = snapshot.GetAt(static_cast<uint32>(i));
        node.fIndex = i;
        node.fRevisionNumber = definition ? definition->GetRevisionNumber() : 0;
        if (definition) GetIndexOfDependentFields(snapshot, definition, node.fDependencies, parser.get());
    }
}

// Refreshes the nodes of the named fields whose revision has changed and reports those names in
// changed. Named fields that are still current are left out of the report.
void TBFieldDefinitionList::RebuildDependenciesForFields(const K2Vector<PMString>& names, K2Vector<PMString>* changed)
{
    for (size_t k = 0; k < names.size(); ++k) {
        const int32 index = GetIndexByName(names[k]);
        if (index == -1 || index >= fDependencyMap.Length()) {
            // A name without a node means the map cannot be repaired piecemeal. Everything is
            // rebuilt and all names count as changed, replacing those gathered so far: for A, B
            // and an unknown Z, the report is A, B, Z even if only A had a new revision.
            if (changed) *changed = names;
            ClearDependencyCache();
            RebuildDependenciesForAllFields();
            return;
        }
        const ITBFieldDefinition* definition = GetByIndex(static_cast<uint32>(index));
        Node& node = fDependencyMap[static_cast<size_t>(index)];
        if (!definition || node.fRevisionNumber == definition->GetRevisionNumber()) continue;
        node = Node();
        if (changed) changed->push_back(names[k]);
    }
    RebuildDependencyGraph();
}

// Appends to out the positions, within the given fields, of those the definition uses; out is not
// cleared first. Names come from parsing the definition's texts and from its declared dependency
// lists. For the fields Price, Tax, Total, where Total's texts read tax and price, out receives 0
// and then 1, in the order of the fields. A caller without a parser gets one made for this call.
void TBFieldDefinitionList::GetIndexOfDependentFields(TBRefCountedList<ITBFieldDefinition>& fields,
                                                      ITBFieldDefinition* definition, K2Vector<int32>& out,
                                                      ITBEmbeddedCommandParser* parser)
{
    if (!definition) return;
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return;
    std::unique_ptr<ITBEmbeddedCommandParser> own;
    if (!parser) {
        own = NewDependencyParser(project.get());
        parser = own.get();
    }
    // The parser may be shared by many definitions. Names found for the previous one would
    // otherwise be counted as uses of this one.
    parser->ResetFieldNames();
    parser->SetFieldName(definition->GetName());

    auto parse = [parser](const PMString& text) {
        if (!text.IsEmpty()) parser->ParseAndExecuteProjectWideCommands(text);
    };
    // The content of an advanced custom field is not parsed; its uses come from the declared list
    // that is added further down.
    if (definition->GetCustomFieldType() != ITBFieldDefinition::kCustomFieldAdvanced)
        parse(definition->GetCustomFieldContent());
    const ITBTextOptions& text = definition->GetTextOptions();
    parse(text.GetPrefix());
    parse(text.GetSuffix());
    for (auto pair = text.BeginStringPairs(); pair != text.EndStringPairs(); ++pair) {
        parse(pair->first);
        parse(pair->second);
    }
    parse(definition->GetImportedTextPath());
    parse(definition->GetPictureOptions().GetImagePath());
    if (definition->GetType() == ITBFieldDefinition::kHyperlink) {
        parser->ParseAndExecuteProjectWideCommands(definition->GetHyperlinkLegend());
        parser->ParseAndExecuteProjectWideCommands(definition->GetHyperlinkDestination());
    }

    K2Vector<PMString> names;
    for (const PMString& name : parser->GetFieldNamesFound()) names.push_back(Lowered(name));
    Utils<ITBDebugUtils> log;
    if (IsLogging(log))
        log->SuperLog(
            "TBFieldDefinitionList::GetIndexOfDependentFields - \"%s\" uses the following fields "
            "(converted to lower case): ",
            UTF8(definition->GetName()).c_str());

    const PMString& advanced = definition->GetAdvancedCustomFieldDependencies();
    if (definition->GetCustomFieldType() == ITBFieldDefinition::kCustomFieldAdvanced && !advanced.IsEmpty())
        AddDependenciesFromStringList(advanced, names);
    const PMString& rules = definition->GetRuleDependencies();
    if (definition->GetType() == ITBFieldDefinition::kFormattingRule && !rules.IsEmpty())
        AddDependenciesFromStringList(rules, names);
    const PMString& tabular = definition->GetTabularFieldOptions().GetDependencies();
    if (definition->GetType() == ITBFieldDefinition::kTabular && !tabular.IsEmpty())
        AddDependenciesFromStringList(tabular, names);

    if (IsLogging(log)) {
        log->LogStringVector(names);
        log->SuperLog("\r\n");
    }

    // A name means the first field of that name, as the command parser looks it up. When
    // that is the definition itself, the name uses no other field, even if a later field's
    // name differs from it only in case.
    for (int32 position = 0; position < fields.Length() && !names.empty(); ++position) {
        const ITBFieldDefinition* candidate = fields.GetAt(static_cast<uint32>(position));
        if (!candidate) continue;
        const auto found = std::find(names.begin(), names.end(), Lowered(candidate->GetName()));
        // Names that match none of the fields simply stay in the vector and yield no position, so
        // a reference to an unknown field is not an error here.
        if (found == names.end()) continue;
        names.erase(found);
        if (candidate != definition) out.push_back(position);
    }
}

// ---- Fields affected by changes ----

bool TBFieldDefinitionList::GetFieldsThatNeedToBeUpdated(int32 field, int32 changed, K2Vector<int32>& visited,
                                                         K2Vector<int32>& path, K2Vector<int32>& chain) const
{
    path.push_back(field);
    if (field == changed) {
        chain.push_back(field);
        return true;
    }
    for (int32 dependency : fDependencyMap[static_cast<size_t>(field)].fDependencies) {
        if (dependency < 0 || dependency >= fDependencyMap.Length()) continue;
        // Visited holds fields already searched without success, path those still being searched.
        // Skipping the first saves repeated work; skipping the second keeps a cycle from recursing
        // without end.
        if (Holds(visited, dependency) || Holds(path, dependency)) continue;
        if (GetFieldsThatNeedToBeUpdated(dependency, changed, visited, path, chain)) {
            chain.push_back(field);
            return true;
        }
    }
    visited.push_back(field);
    RemoveValue(path, field);
    return false;
}

// For the fields Price, Tax, Total, Note, where Tax uses Price and Total uses Tax, the name
// "price" yields Price, Tax and Total. The changed field itself is included, and results carry the
// spelling of the definitions, not of the caller.
K2Vector<PMString> TBFieldDefinitionList::GetFieldsAffectedByTheseFieldsChanging(const K2Vector<PMString>& names)
{
    K2Vector<int32> changedIndexes;
    for (const PMString& name : names) changedIndexes.push_back(GetIndexByName(name));
    CacheDependenciesIf();
    // Without a usable map the answer falls back to the names passed in, since no further fields
    // can be derived.
    if (InvalidDependencyMap()) return names;

    K2Vector<int32> result;
    for (int32 field = 0; field < Length(); ++field) {
        for (int32 changed : changedIndexes) {
            // An unknown name matches no field; searching for it would only walk the graph.
            if (changed < 0) continue;
            K2Vector<int32> visited;
            K2Vector<int32> path;
            K2Vector<int32> chain;
            if (!GetFieldsThatNeedToBeUpdated(field, changed, visited, path, chain)) continue;
            for (int32 index : chain)
                if (!Holds(result, index)) result.push_back(index);
        }
    }
    K2Vector<PMString> affected;
    for (int32 index : result) affected.push_back(NameAt(index));
    return affected;
}

// ---- Reorder ----

void TBFieldDefinitionList::ReorderFieldsBasedOnDependencies(TBRefCountedList<ITBFieldDefinition>& fields,
                                                             ErrorList* errors, ITBEmbeddedCommandParser* parser)
{
    // The parser passed in serves the second branch only; the first works on the cached map, whose
    // rebuild makes its own.
    if (fEnhancedDependencyChecking)
        EnhancedReorder(fields, errors);
    else
        LegacyReorder(fields, errors, parser);
    Utils<ITBDebugUtils> log;
    if (IsLogging(log)) CheckDependencyOrderIsCorrect(fields);
}

// Places everything the field uses before the field itself. If 2 uses 1 and 1 uses 0, resolving 2
// leaves 0, 1, 2 in placed. The caller must make sure that index is not placed yet, or it would be
// added twice.
void TBFieldDefinitionList::Resolve(int32 index, K2Vector<int32>& path, K2Vector<int32>& placed) const
{
    path.push_back(index);
    for (int32 dependency : fDependencyMap[static_cast<size_t>(index)].fDependencies) {
        if (dependency < 0 || dependency >= fDependencyMap.Length()) continue;
        if (Holds(placed, dependency)) continue;
        // A use of a field still on the path closes a cycle. The exception carries the field that
        // has the use and the field used; what was placed before it stays placed, because those
        // fields are complete with all their uses.
        if (Holds(path, dependency)) throw TBCircularDependencyException{index, dependency};
        Resolve(dependency, path, placed);
    }
    placed.push_back(index);
    RemoveValue(path, index);
}

// Appends " > name" for every dependency met on the way from `node` back to `target`. A
// branch that loops without reaching the target is named once and not followed again, and
// so is a field whose uses were already walked in vain: fields reached along many paths
// would otherwise make the walk, and the text, grow exponentially.
bool TBFieldDefinitionList::ChainWalk(int32 node, int32 target, PMString& text, K2Vector<int32>& stack,
                                      K2Vector<int32>& explored) const
{
    stack.push_back(node);
    for (int32 dependency : fDependencyMap[static_cast<size_t>(node)].fDependencies) {
        if (dependency < 0 || dependency >= fDependencyMap.Length()) continue;
        text.Append(Untranslatable(" > "));
        text.Append(NameAt(dependency));
        // Tested before the stack check, because the target is itself on the stack as the starting
        // node and would be mistaken for a side loop.
        if (dependency == target) return true;
        if (Holds(stack, dependency) || Holds(explored, dependency)) continue;
        if (ChainWalk(dependency, target, text, stack, explored)) return true;
    }
    stack.pop_back();
    explored.push_back(node);
    return false;
}

void TBFieldDefinitionList::EnhancedReorder(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors)
{
    CacheDependenciesIf();
    if (InvalidDependencyMap()) return;

    K2Vector<int32> placed;
    TBRefCountedList<ITBFieldDefinition> circular;
    // Definitions this list does not know have no node to place them by: they are kept,
    // in their order, after the placed fields.
    TBRefCountedList<ITBFieldDefinition> unknown;
    for (int32 k = 0; k < fields.Length(); ++k) {
        ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(k));
        if (!definition) continue;
        // By identity first, so that two definitions whose names differ only in case keep
        // their own places.
        int32 index = IndexOf(definition);
        if (index < 0) index = GetIndexByName(definition->GetName());
        if (index < 0) {
            unknown.Append(definition);
            continue;
        }
        // The field was already placed, either as something an earlier field uses or as a repeated
        // entry.
        if (Holds(placed, index)) continue;
        // A new path for each definition, because an exception leaves the fields of the failed
        // attempt in it and they would look like a cycle to the next one.
        K2Vector<int32> path;
        try {
            Resolve(index, path, placed);
        } catch (const TBCircularDependencyException& cycle) {
            // Spells out the cycle. If A uses B and B uses A, resolving A fails at B's use of A:
            // the text starts as "B", the walk adds " > A > B", and the last step appends " > A",
            // giving "B > A > B > A".
            PMString text(NameAt(cycle.fFieldIndex));
            text.SetTranslatable(kFalse);
            K2Vector<int32> stack;
            K2Vector<int32> explored;
            ChainWalk(cycle.fFieldIndex, cycle.fFieldIndex, text, stack, explored);
            text.Append(Untranslatable(" > "));
            text.Append(NameAt(cycle.fDependencyIndex));
            if (errors) errors->push_back({definition, text});
            // This also catches a field that is not in a cycle but uses one that is, since its own
            // resolution fails in the same way.
            circular.Append(definition);
        }
    }

    TBRefCountedList<ITBFieldDefinition> ordered;
    // Takes the definitions from this list by index. The result can therefore contain fields that
    // were not passed in but are used by some that were, and a definition matched by name alone is
    // represented by the list's own object.
    for (int32 index : placed) ordered.Append(GetByIndex(static_cast<uint32>(index)));
    ordered.Append(unknown);
    ordered.Append(circular);
    fields = ordered;
}

// Sorts by eliminating pairs of a field and a field it uses, all as positions in the given fields.
// For Total, Price, Tax, where Total uses both others and Tax uses Price, the pairs are (0, 1),
// (0, 2), (1, -1), (2, 1) and the order becomes -1, 1, 2, 0: Price, Tax, Total.
void TBFieldDefinitionList::LegacyReorder(TBRefCountedList<ITBFieldDefinition>& fields, ErrorList* errors,
                                          ITBEmbeddedCommandParser* parser)
{
    using Pair = std::pair<int32, int32>;
    K2Vector<Pair> pairs;
    for (int32 i = 0; i < fields.Length(); ++i) {
        K2Vector<int32> uses;
        GetIndexOfDependentFields(fields, fields.GetAt(static_cast<uint32>(i)), uses, parser);
        // The target -1 keeps a field without uses in the pairs. As no pair starts with -1, it is
        // ready at once, and removing its pairs releases these fields first.
        if (uses.empty()) pairs.push_back({i, -1});
        std::sort(uses.begin(), uses.end());
        for (int32 j : uses) pairs.push_back({i, j});
    }

    Utils<ITBDebugUtils> log;
    const bool logging = IsLogging(log);
    if (logging) {
        log->SuperLog("Field dependency:\r\n\r\n");
        log->SuperLog("Original order:\r\n");
        for (int32 i = 0; i < fields.Length(); ++i) {
            const ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(i));
            log->SuperLog("%s\r\n", definition ? UTF8(definition->GetName()).c_str() : "");
        }
        log->SuperLog("\r\nFromTo array:\r\n");
        for (const Pair& pair : pairs)
            log->SuperLog("%ld > %ld\r\n", static_cast<long>(pair.first), static_cast<long>(pair.second));
        log->SuperLog("\r\nNew order:\r\n");
    }

    auto isFirstOfSome = [&pairs](int32 value) {
        return std::any_of(pairs.begin(), pairs.end(), [value](const Pair& pair) { return pair.first == value; });
    };
    K2Vector<int32> order;
    // Passes repeat as long as one of them removes a pair, because a removal can make a target
    // ready that was skipped earlier in the same pass.
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t k = 0; k < pairs.size();) {
            const int32 target = pairs[k].second;
            // A target that still begins a pair has uses of its own waiting, so it cannot be
            // placed yet.
            if (isFirstOfSome(target)) {
                ++k;
                continue;
            }
            if (!Holds(order, target)) order.push_back(target);
            // Runs from the back so that an erase does not shift the pairs still to be looked at.
            // After the loop k is not advanced, since other pairs have moved down.
            for (size_t m = pairs.size(); m-- > 0;) {
                if (pairs[m].second != target) continue;
                const int32 first = pairs[m].first;
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(m));
                removed = true;
                // The field becomes ready when its last pair is gone. In the example above, Total
                // stays back after (0, 1) is removed because (0, 2) remains.
                if (!isFirstOfSome(first) && !Holds(order, first)) order.push_back(first);
            }
        }
    }

    // What is left belongs to cycles or leads into them.
    K2Vector<int32> collected;
    auto place = [&order, &collected](int32 position) {
        if (Holds(order, position)) return;
        order.push_back(position);
        collected.push_back(position);
    };
    // Used positions come before those that merely use them. If 0 and 1 use each other and 2 uses
    // 0, the pairs left are (0, 1), (1, 0), (2, 0), and 1, 0, 2 are placed in that order.
    for (const Pair& pair : pairs) place(pair.second);
    for (const Pair& pair : pairs) place(pair.first);
    if (errors && !collected.empty()) {
        PMString text;
        text.SetTranslatable(kFalse);
        for (size_t c = 0; c < collected.size(); ++c) {
            if (c > 0) text.Append(Untranslatable(","));
            const ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(collected[c]));
            if (definition) text.Append(definition->GetName());
        }
        // Every collected field gets an error entry of its own, all with the same text that joins
        // the names of the whole group.
        for (int32 position : collected) errors->push_back({fields.GetAt(static_cast<uint32>(position)), text});
    }

    TBRefCountedList<ITBFieldDefinition> ordered;
    for (int32 position : order) {
        // Drops the -1 marker, which stood for no field.
        if (position < 0) continue;
        ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(position));
        ordered.Append(definition);
        if (logging) log->SuperLog("%s\r\n", definition ? UTF8(definition->GetName()).c_str() : "");
    }
    fields = ordered;
}

// Reports to the log and leaves the order as it is. It parses the texts again instead of using the
// cached map, so the check does not depend on the data that produced the order.
void TBFieldDefinitionList::CheckDependencyOrderIsCorrect(TBRefCountedList<ITBFieldDefinition>& fields)
{
    Utils<ITBDebugUtils> log;
    if (!IsLogging(log)) return;
    log->SuperLog("TBFieldDefinitionList::CheckDependencyOrderIsCorrect Ordered list processing starts...\r\n");
    for (int32 i = 0; i < fields.Length(); ++i) {
        ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(i));
        if (!definition) continue;
        // Every position the field uses, directly or through others, each followed once.
        K2Vector<int32> complete;
        K2Vector<int32> pending;
        GetIndexOfDependentFields(fields, definition, pending, nullptr);
        while (!pending.empty()) {
            const int32 position = pending.back();
            pending.pop_back();
            // A position can be pending several times or be reached again through a cycle;
            // following it once is enough and lets the loop end.
            if (Holds(complete, position)) continue;
            complete.push_back(position);
            GetIndexOfDependentFields(fields, fields.GetAt(static_cast<uint32>(position)), pending, nullptr);
        }
        log->SuperLog("TBFieldDefinitionList::CheckDependencyOrderIsCorrect Processing %s\r\n",
                      UTF8(definition->GetName()).c_str());
        for (int32 position : complete) {
            // Earlier positions are processed in time. The field's own position counts as too
            // late, so a field that reaches itself through a cycle is reported too. With Total
            // before Tax and Total using Tax, position 1 is not below 0 and gets a line.
            if (position < i) continue;
            const ITBFieldDefinition* used = fields.GetAt(static_cast<uint32>(position));
            log->SuperLog(
                "TBFieldDefinitionList::CheckDependencyOrderIsCorrect The field %s uses the field %s which "
                "has not been processed yet!\r\n",
                UTF8(definition->GetName()).c_str(), used ? UTF8(used->GetName()).c_str() : "");
        }
    }
    log->SuperLog("TBFieldDefinitionList::CheckDependencyOrderIsCorrect Ordered list processing ends\r\n");
}
