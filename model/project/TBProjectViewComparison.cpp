// Whether a data source view still matches a saved view preset: each section the preset
// holds is read into a fresh view object that belongs to no panel and compared with the
// panel's own. Parsed presets are kept per project until a preset is saved again.

#include "TBProject.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "TBRefCountedPtr.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBTextTagCollection.h"
#include "ITBProjectManager.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

namespace {

// Sections lie under the document element, as the class mappers write them.
bool HasTopLevelNode(ITBXMLParser* parser, const char* name)
{
    // Each step tolerates a null from the one before, so a missing parser, an empty file or a
    // document without the expected element all give false. The callers treat that as a section
    // the preset does not hold.
    ITBXMLNode* root = parser ? parser->GetRootNode() : nullptr;
    ITBXMLNode* document = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
    return document && document->NoOfChildren(Untranslatable(name)) > 0;
}

// The named filters are compared against the preset's elements themselves: reading them into
// a list would make filter objects in a database.
bool16 CompareFilterList(ITBXMLParser* preset, IPMUnknown* panel, const char* section)
{
    // A section the preset does not hold cannot differ. A preset with only a "sort" section is
    // therefore compared by its sort options alone.
    if (!HasTopLevelNode(preset, section)) return kTrue;
    InterfacePtr<ITBDSVFilterList> live(panel, IID_ITBDSVFILTERLIST);
    Utils<ITBClassFactory> factory;
    if (!live || !factory) throw TBError(__FILE__, __LINE__);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        factory->NewXMLClassMapper(preset, Untranslatable(section), ITBXMLClassMapper::eRead), kTrue);
    return live->Compare(mapper.get());
}

}  // namespace

// Only builds the path, and returns an empty string when a service or the folder is missing.
// Whether a file lies there shows later, when CompareView parses it.
PMString TBProject::GetFullPathToPreset(const PMString& name) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBFileUtils> fileUtils;
    if (!manager || !fileUtils) return PMString();
    PMString path;
    manager->GetPathToFolder(fName, ITBProjectManager::eConfigurationsFolder, &path, nullptr);
    if (path.IsEmpty()) return path;
    fileUtils->BuildPath(name, path);
    return path;
}

// The cache takes a reference of its own and the caller keeps its own. Names are not checked for
// duplicates, so add only after ViewCache_Query has found nothing, as CompareView does.
void TBProject::ViewCache_Add(ITBXMLParser* parser, const PMString& name)
{
    if (!parser) return;
    parser->AddRef();
    fViewCache.emplace_back(name, parser);
}

// Returns the cached parser with a reference added for the caller, who has to release it, or null
// when the name is not cached.
ITBXMLParser* TBProject::ViewCache_Query(const PMString& name) const
{
    for (const auto& entry : fViewCache) {
        if (!(entry.first == name)) continue;
        entry.second->AddRef();
        return entry.second;
    }
    return nullptr;
}

// Drops the parsed presets of all names, not just one. The member is emptied by the swap before
// the first Release, so code reached from a Release finds an empty cache and no pointers that are
// already gone.
void TBProject::ViewCache_Flush()
{
    std::vector<std::pair<PMString, ITBXMLParser*>> cache;
    cache.swap(fViewCache);
    for (auto& entry : cache) entry.second->Release();
}

// Compares one section held by the view object itself. The section is read into the scratch view
// and the result compared with the same interface on the panel.
template <class T>
bool16 TBProject::_Compare(ITBXMLParser* preset, IPMUnknown* scratch, IPMUnknown* panel, const char* section)
{
    if (!HasTopLevelNode(preset, section)) return kTrue;
    // This is an interface on the scratch object, so reading the section into scratch below fills
    // exactly what `fresh` points to. That is why it can be queried before the read.
    InterfacePtr<T> fresh(scratch, T::kDefaultIID);
    InterfacePtr<T> live(panel, T::kDefaultIID);
    if (!fresh || !live) throw TBError(__FILE__, __LINE__);
    _ReadInterfaceFromXML<T>(preset, scratch, section, Untranslatable(section));
    return fresh->Compare(live);
}

// Like _Compare, but for a part that belongs to the view's project. No scratch project is made: a
// single object of partClass holds the stored values, and the live part comes from viewProject.
template <class T>
bool16 TBProject::_CompareProjectPart(ITBXMLParser* preset, ITBProject* viewProject, ClassID partClass,
                                      const char* section)
{
    if (!HasTopLevelNode(preset, section)) return kTrue;
    InterfacePtr<T> live(viewProject, T::kDefaultIID);
    InterfacePtr<T> stored(static_cast<T*>(CreateObject(partClass, T::kDefaultIID)));
    if (!live || !stored) throw TBError(__FILE__, __LINE__);
    _ReadInterfaceFromXML<T>(preset, stored, section, Untranslatable(section));
    return live->Compare(stored);
}

// Returns kFalse only when a section was read and found to differ, and the first such section ends
// the comparison. kTrue covers a match, sections the preset lacks and every failure, so callers
// cannot take it as proof that the preset was readable.
bool16 TBProject::CompareView(const UIDRef& panel, const PMString& presetName)
{
    try {
        const PMString path = GetFullPathToPreset(presetName);
        InterfacePtr<ITBDSVUtils> viewUtils(panel, IID_ITBDSVUTILS);
        InterfacePtr<ITBDSVSortOptions> sort(panel, IID_ITBDSVSORTOPTIONS);
        if (path.IsEmpty() || !viewUtils || !sort) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProject> viewProject(viewUtils->QueryProject());
        InterfacePtr<ITBFieldDefinitionList> definitions(viewProject, IID_ITBFIELDDEFINITIONLIST);
        if (!viewProject || !definitions) throw TBError(__FILE__, __LINE__);
        // This works on the panel's own sort options and not on a copy. It has to come before the
        // "sort" section is compared further down.
        sort->ConvertIndexToName(definitions);

        // A cached parser is used without looking at the file again. A preset changed on disk by
        // other means is noticed only after ViewCache_Flush.
        InterfacePtr<ITBXMLParser> preset(ViewCache_Query(presetName));
        if (!preset) {
            preset = InterfacePtr<ITBXMLParser>(
                static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
            // The parser enters the cache only once the file has parsed. A preset that fails is
            // not remembered, so the next comparison tries the file again.
            if (!preset || !preset->ParseFile(FileUtils::PMStringToSysFile(path)))
                throw TBError(__FILE__, __LINE__);
            ViewCache_Add(preset, presetName);
        }
        // A view object of no panel, only to hold what the preset says.
        InterfacePtr<ITBDSVUtils> scratch(static_cast<ITBDSVUtils*>(CreateObject(kTBDSVBoss, IID_ITBDSVUTILS)));
        if (!scratch) throw TBError(__FILE__, __LINE__);
        // The panel is passed on as a plain IPMUnknown, from which each comparison queries the
        // interface it needs.
        IPMUnknown* live = viewUtils.get();
        if (!_Compare<ITBDSVGroupOptions>(preset, scratch, live, "group")) return kFalse;
        if (!_Compare<ITBDSVFieldViewList>(preset, scratch, live, "fields")) return kFalse;
        if (!_Compare<ITBDSVFilter>(preset, scratch, live, "currentfilter")) return kFalse;
        if (!_Compare<ITBDSVAdvancedFilterOptions>(preset, scratch, live, "advancedfilter")) return kFalse;
        if (!_Compare<ITBDSVSortOptions>(preset, scratch, live, "sort")) return kFalse;
        if (!CompareFilterList(preset, live, "filters")) return kFalse;
        // Done by hand because the stored list is made from kTBRecordListBoss and compared with
        // the definitions already queried above. Here the stored list is asked about the live one,
        // while _CompareProjectPart asks the live part about the stored one.
        if (HasTopLevelNode(preset, "fielddefinitions")) {
            InterfacePtr<ITBFieldDefinitionList> stored(
                static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
            if (!stored) throw TBError(__FILE__, __LINE__);
            _ReadInterfaceFromXML<ITBFieldDefinitionList>(preset, stored, "fielddefinitions",
                                                          Untranslatable("fielddefinitions"));
            if (!stored->Compare(definitions)) return kFalse;
        }
        if (!_CompareProjectPart<ITBTextTagCollection>(preset, viewProject, kTBTextTagCollectionBoss, "texttags"))
            return kFalse;
        if (!_CompareProjectPart<ITBPaginationOptions>(preset, viewProject, kTBPaginationOptionsBoss, "pagination"))
            return kFalse;
    } catch (...) {
        // A preset that cannot be read or compared (a missing file, a damaged section the
        // mapper refuses) is taken to match: nothing is said about a difference nobody can show.
        return kTrue;
    }
    return kTrue;
}
