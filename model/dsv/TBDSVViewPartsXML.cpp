#include "TBDSVViewPartsXML.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

const PMString kSortElement("sort");
const PMString kGroupElement("group");
const PMString kFieldElement("field");

PMString BoolText(bool16 value)
{
    return PMString(value ? "true" : "false");
}

// A missing attribute leaves `value` as it is.
void ReadBool(const ITBXMLNode* node, const char* name, bool16& value)
{
    const ITBXMLAttribute* attribute = node->GetAttributeByName(PMString(name));
    if (attribute) value = attribute->GetValueAsBool();
}

void ReadText(const ITBXMLNode* node, const char* name, PMString& value)
{
    PMString read;
    if (node->GetAttributeValueByName(PMString(name), read)) value = read;
}

void WriteSort(const ITBDSVSortOptions* options, ITBXMLNode* document)
{
    ITBXMLNode* sort = document->NewChild(kSortElement);
    for (const ITBDSVSortOptions::SortCriteria& criterion : options->GetCriteriaList()) {
        ITBXMLNode* field = sort->NewChild(kFieldElement);
        field->SetAttribute(PMString("name"), criterion.fName);
        field->SetAttribute(PMString("ascending"), BoolText(criterion.fAscending));
    }
}

void WriteGroup(const ITBDSVGroupOptions* options, ITBXMLNode* document)
{
    ITBXMLNode* group = document->NewChild(kGroupElement);
    group->SetAttribute(PMString("hidesingleemptygroups"), BoolText(options->GetHideSingleEmptyGroups()));
    for (const ITBDSVGroupOptions::GroupCriteria& level : options->GetCriteriaList()) {
        ITBXMLNode* node = group->NewChild(kGroupElement);
        node->SetAttribute(PMString("field"), level.fField);
        node->SetAttribute(PMString("display"), level.fDisplay);
        node->SetAttribute(PMString("sort"), level.fSort);
        node->SetAttribute(PMString("ascending"), BoolText(level.fAscending));
        if (!level.fHasMatchValue) continue;
        node->SetAttribute(PMString("matchvalue"), level.fMatchValue);
        node->SetAttribute(PMString("matchlock"), BoolText(level.fMatchLock));
    }
}

void ReadSort(const ITBXMLNode* sort, ITBDSVSortOptions* options)
{
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
    const int32 count = sort->NoOfChildren(kFieldElement);
    for (int32 i = 0; i < count; ++i) {
        const ITBXMLNode* field = sort->GetNthChild(i, kFieldElement);
        ITBDSVSortOptions::SortCriteria criterion;
        ReadText(field, "name", criterion.fName);
        ReadBool(field, "ascending", criterion.fAscending);
        criteria.push_back(criterion);
    }
    options->SetCriteriaList(criteria);
}

void ReadGroup(const ITBXMLNode* group, ITBDSVGroupOptions* options)
{
    bool16 hide = options->GetHideSingleEmptyGroups();
    ReadBool(group, "hidesingleemptygroups", hide);
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    const int32 count = std::min(group->NoOfChildren(kGroupElement), ITBDSVGroupOptions::kMaxLevels);
    for (int32 i = 0; i < count; ++i) {
        const ITBXMLNode* node = group->GetNthChild(i, kGroupElement);
        ITBDSVGroupOptions::GroupCriteria level;
        ReadText(node, "field", level.fField);
        ReadText(node, "display", level.fDisplay);
        ReadText(node, "sort", level.fSort);
        ReadBool(node, "ascending", level.fAscending);
        if (node->GetAttributeValueByName(PMString("matchvalue"), level.fMatchValue)) {
            ReadBool(node, "matchlock", level.fMatchLock);
            level.fHasMatchValue = kTrue;
        }
        levels.push_back(level);
    }
    options->SetCriteriaList(levels);
    options->SetHideSingleEmptyGroups(hide);
}

}  // namespace

void TBDSVViewPartsXML::Write(IPMUnknown* view, ITBXMLNode* document)
{
    if (!view || !document) return;
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    if (sort) WriteSort(sort, document);
    InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
    if (group) WriteGroup(group, document);
}

void TBDSVViewPartsXML::Read(ITBXMLNode* document, IPMUnknown* view)
{
    if (!view || !document) return;
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    const ITBXMLNode* sortNode = document->GetUniqueChildNode(kSortElement, kFalse);
    if (sort && sortNode) ReadSort(sortNode, sort);
    InterfacePtr<ITBDSVGroupOptions> group(view, IID_ITBDSVGROUPOPTIONS);
    const ITBXMLNode* groupNode = document->GetUniqueChildNode(kGroupElement, kFalse);
    if (group && groupNode) ReadGroup(groupNode, group);
}
