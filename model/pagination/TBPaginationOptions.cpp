/*
 * Moves the pagination options between memory, the document stream, the XML configuration and
 * scripts, driven by one table, kOptions, that ties a member to its attribute, element, stream
 * version and stream place. The code that streams, compares, assigns or looks up keys loops over
 * the table, and a visitor picks the branch for the member's type. Both readers fill a copy and
 * store it in fValues at the end. Reading XML also gathers what no option claims in fKept, and
 * writing adds it back after the options. The script export runs the XML writer on a temporary
 * node and turns its attributes into calls.
 */
#include "TBPaginationOptions.h"

#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

REGISTER_PERSISTENT_IMPLEMENTATION(TBPaginationOptions, kTBPaginationOptionsImpl)

namespace {

using Values = TBPaginationOptions::Values;

// The values index kElementNames and the mapper array, so both follow this order. kPagination is
// the root element and the rest are its children, which is why the loops over children start at
// kPositional. ReadXML also relies on the order: the elements up to kSpecial are the ones it can
// demand.
enum Element : int32 {
    kNoElement = -1,
    kPagination,
    kPositional,
    kGuide,
    kFlow,
    kSpecial,
    kTemplate,
    kMaster,
    kImportTemplate,
    kElementCount
};
const char* const kElementNames[kElementCount] = {"pagination", "positional", "guide",  "flow",
                                                  "special",    "template",   "master", "importtemplate"};
// Older files hold the two template outputs as one choice; it is read, never written.
const char* const kOlderOutputChoice = "templatedocumentoutputtype";

// How a value travels. Break types are int32 in memory and int16 in the stream; "paginate in
// position" is a flag written as an int32 attribute.
enum Kind { kInt32, kInt32AsInt16, kBool16, kBool16AsInt32, kString, kClassID, kReal };

// The stream carries a field when the version read is greater than its gate.
constexpr int16 kAlways = -1;
// A marker, not a version: StreamSteps drops these rows before a gate is compared. Left in, -2
// would lie below any version read and the field would be transferred.
constexpr int16 kNotStreamed = -2;

using Member = std::variant<int32 Values::*, bool16 Values::*, PMString Values::*, ClassID Values::*, PMReal Values::*>;

// One row of the table. The type of the member pointer selects the transfer code; the kind matters
// only where one memory type has two outside forms, which are int32 sent as int16 and bool16
// written as an int32 attribute.
struct Option {
    const char* literal;  // the member-name literal of its attribute; nil when not in the file
    Element element;
    Kind kind;
    // The last version that lacks the field: with gate 17, a version 17 stream skips it and a
    // version 18 stream delivers it.
    int16 gate;
    // Independent of the row's position, which follows the XML file. The numbers of streamed rows
    // must differ, since the sort has no second criterion; rows outside the stream hold 0.
    int16 sequence;  // its place in the stream
    Member member;
};

// In the order of the file; "fMasterPaginationType" is written while "master" is, on the
// "pagination" element.
const Option kOptions[] = {
    {"fAssetType", kPagination, kInt32, 17, 39, &Values::fAssetType},
    {"fPaginationType", kPagination, kInt32, kAlways, 1, &Values::fPaginationType},
    {"fAssetField", kPagination, kString, kAlways, 4, &Values::fStyleFieldName},
    {"fUseGeometry", kPagination, kBool16, 3, 17, &Values::fUseItemGeometry},
    {"fPaginationLogic", kPagination, kInt32, 1, 13, &Values::fPaginationLogic},
    {"fLibraryLocation", kPagination, kString, 6, 20, &Values::fLibraryLocation},
    {"fRuleSetName", kPagination, kString, 17, 40, &Values::fRuleSetName},
    {"fSnippetFolderLocation", kPagination, kString, 23, 50, &Values::fSnippetFolderLocation},
    {"fInsertPages", kPagination, kBool16, 6, 21, &Values::fAutoInsertPages},
    {"fUndoSupport", kPagination, kBool16, 14, 36, &Values::fUndoSupport},
    {"fContinueOnError", kPagination, kBool16, 18, 41, &Values::fContinueOnError},
    {"fOptimizedCopy", kPagination, kBool16, 19, 42, &Values::fOptimizedCopy},
    {"fUpdateFurnitureAfterPagination", kPagination, kBool16, kNotStreamed, 0,
     &Values::fUpdateFurnitureAfterPagination},
    {"fTemplateTruncateDocument", kPagination, kBool16, kNotStreamed, 0, &Values::fTemplateTruncateDocument},
    {nullptr, kNoElement, kInt32, kAlways, 2, &Values::fRelativeTo},
    {"fPageNumberField", kPositional, kString, kAlways, 3, &Values::fPageNumberFieldName},
    {"fXFieldName", kPositional, kString, kAlways, 5, &Values::fXFieldName},
    {"fYFieldName", kPositional, kString, kAlways, 6, &Values::fYFieldName},
    {"fWidthField", kPositional, kString, kAlways, 7, &Values::fWidthFieldName},
    {"fHeightField", kPositional, kString, kAlways, 8, &Values::fHeightFieldName},
    {"fXSystem", kPositional, kClassID, kAlways, 9, &Values::fXMeasurementSystem},
    {"fYSystem", kPositional, kClassID, kAlways, 10, &Values::fYMeasurementSystem},
    {"fWidthSystem", kPositional, kClassID, kAlways, 11, &Values::fWidthMeasurementSystem},
    {"fHeightSystem", kPositional, kClassID, kAlways, 12, &Values::fHeightMeasurementSystem},
    {"fPaginateInPosition", kPositional, kBool16AsInt32, 12, 34, &Values::fPaginateInPosition},
    {"fPositionalMasterField", kPositional, kString, 15, 37, &Values::fPositionalMasterFieldName},
    {"fFlowDirection", kGuide, kInt32, 2, 14, &Values::fFlowDirection},
    {"fGuideStyleIsGroups", kGuide, kBool16, 2, 16, &Values::fGuideStyleIsGroups},
    {"fCollisionDetection", kGuide, kBool16, 7, 22, &Values::fCollisionDetection},
    {"fCollisionOffset", kGuide, kReal, 7, 23, &Values::fCollisionOffset},
    {"fContinueAtNextPositionIfItemDoesntFit", kGuide, kBool16, 8, 24, &Values::fContinueAtNextPositionIfItemDoesntFit},
    {"fIgnorePageBounds", kGuide, kBool16, kNotStreamed, 0, &Values::fIgnorePageBounds},
    {"fGuideAssetField", kGuide, kString, 2, 15, &Values::fGuideStyleFieldName},
    {"fGuideMasterField", kGuide, kString, 9, 25, &Values::fGuideMasterFieldName},
    {"fGuideBreakOnField", kGuide, kString, 11, 30, &Values::fGuideBreakOnField},
    {"fGuideBreakOnFieldBreakType", kGuide, kInt32AsInt16, 11, 31, &Values::fGuideBreakOnFieldBreakType},
    {"fGuideRestrictVerticalMergeToPageBounds", kGuide, kBool16, 16, 38,
     &Values::fGuideRestrictVerticalMergeToPageBounds},
    {"fFlowBasedStyleName", kFlow, kString, 5, 19, &Values::fFlowBasedStyleFieldName},
    {"fRestrictVerticalMergeToPageBounds", kFlow, kBool16, 10, 29, &Values::fRestrictVerticalMergeToPageBounds},
    {"fAutoApplyParaSpaceBefore", kFlow, kBool16, kNotStreamed, 0, &Values::fAutoApplyParaSpaceBefore},
    {"fFlowBreakOnField", kFlow, kString, 11, 32, &Values::fFlowBreakOnField},
    {"fFlowBreakOnFieldBreakType", kFlow, kInt32AsInt16, 11, 33, &Values::fFlowBreakOnFieldBreakType},
    {"fFlowProcessFurnitureDuringPagination", kFlow, kBool16, 13, 35, &Values::fProcessFurnitureDuringPagination},
    {"fMaximumNumberOfPages", kFlow, kInt32, kNotStreamed, 0, &Values::fMaximumNumberOfPages},
    {"fPSKeyFieldName", kSpecial, kString, 4, 18, &Values::fPSKeyFieldName},
    {"fTemplateDocumentPath", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentPath},
    {"fTemplateDocumentGroupName", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentGroupName},
    {"fTemplateDocumentOutputPath", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentOutputPath},
    {"fTemplateDocumentOutputFilename", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentOutputFilename},
    {"fTemplateDocumentPDFPreset", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentPDFPreset},
    {"fTemplateDocumentCollateDocumentsInBook", kTemplate, kBool16, kNotStreamed, 0,
     &Values::fTemplateDocumentCollateDocumentsInBook},
    {"fTemplateDocumentPrint", kTemplate, kBool16, kNotStreamed, 0, &Values::fTemplateDocumentPrint},
    {"fTemplateDocumentPrintPreset", kTemplate, kString, kNotStreamed, 0, &Values::fTemplateDocumentPrintPreset},
    {"fTemplateOutputPDF", kTemplate, kBool16, kNotStreamed, 0, &Values::fTemplateOutputPDF},
    {"fTemplateOutputDocument", kTemplate, kBool16, kNotStreamed, 0, &Values::fTemplateOutputDocument},
    {"fMasterStyleField", kMaster, kString, 9, 26, &Values::fMasterStyleFieldName},
    {"fMasterGroupName", kMaster, kString, 9, 27, &Values::fMasterGroupName},
    {"fMasterPositionGroupMatch", kMaster, kString, kNotStreamed, 0, &Values::fMasterPositionGroupMatch},
    {"fMasterPaginationType", kPagination, kInt32, 9, 28, &Values::fMasterPaginationType},
    {"fMasterPageNumberField", kMaster, kString, 20, 47, &Values::fMasterPageNumberFieldName},
    {"fMasterQuantityField", kMaster, kString, kNotStreamed, 0, &Values::fMasterQuantityFieldName},
    {"fMasterPositionIndexField", kMaster, kString, kNotStreamed, 0, &Values::fMasterPositionIndexFieldName},
    {"fMasterLayerNameField", kMaster, kString, kNotStreamed, 0, &Values::fMasterLayerNameFieldName},
    {"fMasterAssetField", kMaster, kString, kNotStreamed, 0, &Values::fMasterAssetFieldName},
    {"fMasterTargetLayerField", kMaster, kString, kNotStreamed, 0, &Values::fMasterTargetLayerFieldName},
    {"fMasterEmptyPositionAction", kMaster, kInt32, 21, 48, &Values::fMasterEmptyPositionAction},
    {"fMasterPageFieldValueType", kMaster, kInt32, 22, 49, &Values::fMasterPageFieldValueType},
    {"fMasterOverrideMethod", kMaster, kInt32, kNotStreamed, 0, &Values::fMasterOverrideMethod},
    {"fImportTemplateUseCurrentPage", kImportTemplate, kBool16, kNotStreamed, 0,
     &Values::fImportTemplateUseCurrentPage},
    {"fImportTemplateUseIDMSRoot", kImportTemplate, kBool16, kNotStreamed, 0, &Values::fImportTemplateUseIDMSRoot},
    {"fImportTemplateIDMSRoot", kImportTemplate, kString, kNotStreamed, 0, &Values::fImportTemplateIDMSRoot},
    {"fImportTemplateFieldName", kImportTemplate, kString, kNotStreamed, 0, &Values::fImportTemplateFieldName},
    {"fImportTemplateMasterFieldName", kImportTemplate, kString, kNotStreamed, 0,
     &Values::fImportTemplateMasterFieldName},
    {"fImportTemplateDontPopulate", kImportTemplate, kBool16, kNotStreamed, 0, &Values::fImportTemplateDontPopulate},
    {"fImportTemplateImportType", kImportTemplate, kInt32, kNotStreamed, 0, &Values::fImportTemplateImportType},
};

// The reserved flags travel between optimized copy and the master page number field.
constexpr int16 kReservedGate = 19;
// The flags go in front of the first option with a higher number, which is fMasterPageNumberField
// at 47.
constexpr int16 kReservedSequence = 42;

// One transfer in stream order. The option pointers lead into kOptions, which lives as long as the
// program, so they stay valid in the cached list.
struct StreamStep {
    int16 gate;
    const Option* option;  // nil: the reserved flags
};

// Turns the table into the stream layout: drop the rows that aren't streamed, sort by sequence,
// slip in the reserved flags. Gates never fall as sequence rises, so an older stream is a prefix
// of the present one. A field put in the middle would shift everything behind it in existing
// documents; a new one belongs at the end with a higher gate.
const std::vector<StreamStep>& StreamSteps()
{
    // Built on the first call and reused after that; the table is constant, so the list can't go
    // stale.
    static const std::vector<StreamStep> steps = [] {
        std::vector<const Option*> streamed;
        for (const Option& option : kOptions)
            if (option.gate != kNotStreamed) streamed.push_back(&option);
        std::sort(streamed.begin(), streamed.end(),
                  [](const Option* a, const Option* b) { return a->sequence < b->sequence; });
        std::vector<StreamStep> result;
        bool reserved = false;
        for (const Option* option : streamed) {
            // Runs once, at the first option past number 42. Without a streamed option after that
            // point the flags would not enter the list at all.
            if (!reserved && option->sequence > kReservedSequence) {
                result.push_back({kReservedGate, nullptr});
                reserved = true;
            }
            result.push_back({option->gate, option});
        }
        return result;
    }();
    return steps;
}

// One routine for reading and writing: a stream call either sends the variable or overwrites it,
// and the value is stored back in both cases. The caller passes a working copy, so writing can't
// alter the options themselves.
void Xfer(IPMStream* stream, const Option& option, Values& values)
{
    std::visit(
        [&](auto member) {
            auto& value = values.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32>) {
                if (option.kind == kInt32AsInt16) {
                    // Only the low 16 bits travel: 2 stays 2, while 65537 would come back as 1.
                    int16 low = static_cast<int16>(value);
                    stream->XferInt16(low);
                    value = low;
                } else {
                    stream->XferInt32(value);
                }
            } else if constexpr (std::is_same_v<T, bool16>) {
                stream->XferBool(value);
            } else if constexpr (std::is_same_v<T, PMString>) {
                value.ReadWrite(stream);
            } else if constexpr (std::is_same_v<T, ClassID>) {
                // A ClassID can't be handed to the stream itself, so its number goes through a
                // local and a new ClassID is made from it.
                uint32 id = value.Get();
                stream->XferUInt32(id);
                value = ClassID(id);
            } else {
                double real = ToDouble(value);
                stream->XferReal(real);
                value = real;
            }
        },
        option.member);
}

// The XML counterpart of Xfer, again for both directions. The mapper derives the attribute name
// from the literal, so the table holds one spelling. The option must have a literal; both callers
// skip rows without one.
void Transfer(ITBXMLClassMapper* mapper, const Option& option, Values& values)
{
    const PMString name = mapper->Normalize(option.literal);
    std::visit(
        [&](auto member) {
            auto& value = values.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32>) {
                mapper->ReadWriteAttribute(name, value, kFalse);
            } else if constexpr (std::is_same_v<T, bool16>) {
                if (option.kind == kBool16AsInt32) {
                    // The flag starts from the present value, and any number other than 0 read
                    // from the file becomes kTrue, so 5 is stored as kTrue.
                    int32 flag = value;
                    mapper->ReadWriteAttribute(name, flag, kFalse);
                    value = flag != 0 ? kTrue : kFalse;
                } else {
                    mapper->ReadWriteAttribute(name, value, kFalse);
                }
            } else if constexpr (std::is_same_v<T, PMString>) {
                mapper->ReadWriteAttribute(name, value, kFalse, kFalse);
            } else if constexpr (std::is_same_v<T, ClassID>) {
                // Attributes carry signed numbers. An id of 0xFFFFFFFF is written as -1, and the
                // cast back through uint32 restores it.
                int32 id = static_cast<int32>(value.Get());
                mapper->ReadWriteAttribute(name, id, kFalse);
                value = ClassID(static_cast<uint32>(id));
            } else {
                // The mapper reads a missing real as 0; a missing attribute keeps the value.
                if (mapper->IsReading() && !mapper->DoesAttributeExist(name)) return;
                mapper->ReadWriteAttribute(name, value, kFalse);
            }
        },
        option.member);
}

// Reals count as equal when they differ by less than the tolerance, so rounding on the way through
// a file is not taken for a change. The other types must match exactly.
bool Equal(const Option& option, const Values& a, const Values& b)
{
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(a.*member)>;
            if constexpr (std::is_same_v<std::remove_const_t<T>, PMReal>)
                return std::abs(ToDouble(a.*member) - ToDouble(b.*member)) < kPMRealTolerance;
            else
                return a.*member == b.*member;
        },
        option.member);
}

// Picks out the two flags that the older single choice stands for; ReadXML must not read them when
// that choice is present.
bool IsTemplateOutput(const Option& option)
{
    return option.member == Member(&Values::fTemplateOutputPDF) ||
           option.member == Member(&Values::fTemplateOutputDocument);
}

// The element counts as well as the name: an option's attribute found on the wrong element is
// unknown and is kept. The older output choice counts as known, so it isn't kept and written back
// beside the two flags that replaced it.
bool IsOptionAttribute(ITBXMLClassMapper* mapper, Element element, const PMString& name)
{
    if (element == kTemplate && name == PMString(kOlderOutputChoice, PMString::kDontTranslateDuringCall)) return true;
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const Option& option) {
        return option.literal && option.element == element && mapper->Normalize(option.literal) == name;
    });
}

Element ElementNamed(const PMString& name)
{
    // Starts behind the root, so a child that is itself called "pagination" gets kNoElement and is
    // kept as foreign content.
    for (int32 e = kPositional; e < kElementCount; ++e)
        if (name == PMString(kElementNames[e], PMString::kDontTranslateDuringCall)) return static_cast<Element>(e);
    return kNoElement;
}

// Returns the node with one reference that the caller has to release. Throws when the factory or
// the node can't be had, so the result is never nil.
ITBXMLNode* NewNode(const PMString& name)
{
    Utils<ITBClassFactory> factory;
    ITBXMLNode* node = factory ? factory->NewXMLNode() : nullptr;
    if (!node) throw TBError(__FILE__, __LINE__);
    node->AddRef();
    node->SetName(name);
    return node;
}

void CopyAttribute(const ITBXMLAttribute& attribute, ITBXMLNode& to)
{
    to.SetAttribute(attribute.GetName(), attribute.GetValue());
}

// Attributes, content and children of `from` added to `to`, which keeps its name.
void CopyElement(const ITBXMLNode& from, ITBXMLNode& to)
{
    // Copies the whole subtree by recursion, with nothing filtered out.
    for (int32 i = 0; i < from.NoOfAttributes(); ++i)
        if (const ITBXMLAttribute* attribute = from.GetNthAttribute(i)) CopyAttribute(*attribute, to);
    if (!from.GetContent().IsEmpty()) to.SetContent(from.GetContent());
    for (int32 i = 0; i < from.NoOfChildren(); ++i)
        if (const ITBXMLNode* child = from.GetNthChild(i)) CopyElement(*child, *to.NewChild(child->GetName()));
}

// What of `node` (an element of `element`) holds no option: its other attributes, its
// content and its children.
void KeepUnknown(ITBXMLClassMapper* mapper, Element element, const ITBXMLNode& node, ITBXMLNode& kept)
{
    for (int32 i = 0; i < node.NoOfAttributes(); ++i) {
        const ITBXMLAttribute* attribute = node.GetNthAttribute(i);
        if (attribute && !IsOptionAttribute(mapper, element, attribute->GetName())) CopyAttribute(*attribute, kept);
    }
    if (!node.GetContent().IsEmpty()) kept.SetContent(node.GetContent());
    // Only the root has option elements among its children. Whatever lies below "guide", "flow"
    // and the others holds no option and is copied whole.
    if (element != kPagination) {
        for (int32 i = 0; i < node.NoOfChildren(); ++i)
            if (const ITBXMLNode* child = node.GetNthChild(i)) CopyElement(*child, *kept.NewChild(child->GetName()));
        return;
    }
    // One mark per element name, so that a second "guide" is told from the first.
    std::vector<bool> seen(kElementCount, false);
    for (int32 i = 0; i < node.NoOfChildren(); ++i) {
        const ITBXMLNode* child = node.GetNthChild(i);
        if (!child) continue;
        const Element known = ElementNamed(child->GetName());
        // Made even if the child holds nothing but options. The empty copy marks the first element
        // of its name: with two "guide" children, RestoreUnknown merges the first copy into the
        // written "guide" and adds the second as an element of its own. Without the empty copy the
        // second would be taken for the first.
        ITBXMLNode* copy = kept.NewChild(child->GetName());
        // Only the first element of a name holds options, as the mapper reads it.
        if (known != kNoElement && !seen[known]) {
            seen[known] = true;
            KeepUnknown(mapper, known, *child, *copy);
        } else {
            CopyElement(*child, *copy);
        }
    }
}

// The child mappers of the option elements, one reference each; nil where an element is
// missing.
class ChildMappers {
public:
    ChildMappers() = default;
    // The destructor releases what the array holds, so a copy would release the same references
    // twice.
    ChildMappers(const ChildMappers&) = delete;
    ChildMappers& operator=(const ChildMappers&) = delete;
    ~ChildMappers()
    {
        for (ITBXMLClassMapper* mapper : fMappers)
            if (mapper) mapper->Release();
    }
    // Meant to be called once per element, since a second call would overwrite a reference without
    // releasing it. Kept out of the constructor so that, if opening one element throws, the
    // destructor still releases those opened before.
    void Open(ITBXMLClassMapper* parent, Element element, bool16 mandatory)
    {
        fMappers[element] =
            parent->GetChildNodeMapper(PMString(kElementNames[element], PMString::kDontTranslateDuringCall), mandatory);
    }
    ITBXMLClassMapper* operator[](Element element) const { return fMappers[element]; }

private:
    // Starts out nil, and the kPagination slot stays so: the root's mapper belongs to the caller
    // and must not be released here.
    ITBXMLClassMapper* fMappers[kElementCount]{};
};

// Tells ReadXML whether the kept node is worth holding. A file with an option element does not
// pass, because KeepUnknown leaves at least an empty copy of it.
bool HoldsNothing(const ITBXMLNode& node)
{
    return node.NoOfAttributes() == 0 && node.NoOfChildren() == 0 && node.GetContent().IsEmpty();
}

// The kept parts of the file added back to the element just written: attributes an option
// wrote are not replaced.
void RestoreUnknown(const ITBXMLNode& kept, ITBXMLNode& node, bool root)
{
    for (int32 i = 0; i < kept.NoOfAttributes(); ++i) {
        const ITBXMLAttribute* attribute = kept.GetNthAttribute(i);
        // The option's value wins over a kept attribute of the same name, so an old file can't
        // bring back a value that has changed since.
        if (attribute && !node.GetAttributeByName(attribute->GetName())) CopyAttribute(*attribute, node);
    }
    if (!kept.GetContent().IsEmpty() && node.GetContent().IsEmpty()) node.SetContent(kept.GetContent());
    std::vector<bool> seen(kElementCount, false);
    for (int32 i = 0; i < kept.NoOfChildren(); ++i) {
        const ITBXMLNode* child = kept.GetNthChild(i);
        if (!child) continue;
        // Names mean option elements only directly below the root; further down the children are
        // plain foreign content and get copied.
        const Element known = root ? ElementNamed(child->GetName()) : kNoElement;
        if (known != kNoElement && !seen[known]) {
            seen[known] = true;
            // Merged into the element the options were just written to, not added beside it. When
            // there is no such element, its kept parts are left out.
            if (ITBXMLNode* written = node.GetUniqueChildNode(child->GetName(), kTrue))
                RestoreUnknown(*child, *written, false);
            continue;
        }
        CopyElement(*child, *node.NewChild(child->GetName()));
    }
}

}  // namespace

TBPaginationOptions::TBPaginationOptions(IPMUnknown* boss) : CPMUnknown<ITBPaginationOptions>(boss) {}

TBPaginationOptions::~TBPaginationOptions()
{
    // Gives back the reference NewNode took when ReadXML built the kept node.
    if (fKept) fKept->Release();
}

// Stores a value only if it differs, so setting an option to what it already is doesn't dirty the
// document. Reals use the same tolerance as Equal.
template <class T>
void TBPaginationOptions::Set(T Values::*member, const T& value)
{
    T& stored = fValues.*member;
    if constexpr (std::is_same_v<T, PMReal>) {
        if (std::abs(ToDouble(stored) - ToDouble(value)) < kPMRealTolerance) return;
    } else {
        if (stored == value) return;
    }
    // Comes before the store, while the old value is still in place.
    PreDirty();
    stored = value;
}

// Compares the whole set first, so that equal values cost nothing and a change of several options
// dirties the object once. The copy goes through the table: members without a row, such as
// fReserved, keep their own values.
void TBPaginationOptions::Assign(const Values& values)
{
    const bool same = std::all_of(std::begin(kOptions), std::end(kOptions),
                                  [&](const Option& option) { return Equal(option, fValues, values); });
    if (same) return;
    PreDirty();
    for (const Option& option : kOptions)
        std::visit([&](auto member) { fValues.*member = values.*member; }, option.member);
}

// Takes over the option values only; the kept XML parts stay those of this object. Nil, another
// implementation of the interface and the object itself are ignored.
void TBPaginationOptions::Clone(const ITBPaginationOptions* source)
{
    const auto* options = dynamic_cast<const TBPaginationOptions*>(source);
    if (!options || options == this) return;
    Assign(options->fValues);
}

// Looks at the table's options alone, so two objects that differ in reserved flags or kept XML
// parts compare equal. Nil or a foreign implementation is unequal.
bool16 TBPaginationOptions::Compare(const ITBPaginationOptions* other) const
{
    const auto* options = dynamic_cast<const TBPaginationOptions*>(other);
    if (!options) return kFalse;
    for (const Option& option : kOptions)
        if (!Equal(option, fValues, options->fValues)) return kFalse;
    return kTrue;
}

void TBPaginationOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    if (!stream) return;
    const bool reading = stream->IsReading();
    // Read aside: a stream that ends early changes nothing.
    Values values = fValues;
    // Goes out as the current version when writing; when reading, the stream replaces it and the
    // gates below are checked against the number found there.
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    for (const StreamStep& step : StreamSteps()) {
        // Applies to reading only, as a written stream holds every step. A version 18 stream
        // delivers sequences 1 to 40 and stops before 41, whose gate is 18; the options skipped
        // keep the values held before.
        if (reading && step.gate != kAlways && version <= step.gate) continue;
        if (step.option) {
            Xfer(stream, *step.option, values);
        } else {
            for (bool16& flag : values.fReserved) stream->XferBool(flag);
        }
    }
    // After writing, the working copy is simply dropped.
    if (reading && stream->GetStreamState() == IPMStream::kStreamStateGood) {
        fValues = values;
    }
}

void TBPaginationOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    if (mapper->IsReading())
        ReadXML(mapper);
    else
        WriteXML(mapper);
}

// Works in three stages: find out which elements the file has, read the options into a copy, then
// gather what is left over. The members change only after the steps that can throw, so a failed
// read leaves both the values and the kept parts as they were.
void TBPaginationOptions::ReadXML(ITBXMLClassMapper* mapper)
{
    ITBXMLNode* node = mapper->GetNode();
    if (!node) return;
    // Read aside: a file missing a mandatory element changes nothing.
    Values read = fValues;
    // Files written before the options had their own elements hold none of them; they load
    // with the defaults and keep what they hold.
    bool optionElements = false;
    for (int32 i = 0; i < node->NoOfChildren() && !optionElements; ++i)
        if (const ITBXMLNode* child = node->GetNthChild(i))
            optionElements = ElementNamed(child->GetName()) != kNoElement;
    ChildMappers children;
    // One option element is enough to make "positional", "guide", "flow" and "special" mandatory.
    // "template", "master" and "importtemplate" may be missing in any file, and their options then
    // keep their values.
    for (int32 e = kPositional; e < kElementCount; ++e)
        children.Open(mapper, static_cast<Element>(e), optionElements && e <= kSpecial ? kTrue : kFalse);
    const auto mapperOf = [&](Element element) { return element == kPagination ? mapper : children[element]; };
    ITBXMLClassMapper* templateMapper = children[kTemplate];
    const PMString older(kOlderOutputChoice, PMString::kDontTranslateDuringCall);
    // When the older attribute is present it decides alone: the two newer flags are skipped in the
    // loop, even if the file holds them as well.
    const bool olderChoice = templateMapper && templateMapper->DoesAttributeExist(older);
    for (const Option& option : kOptions) {
        ITBXMLClassMapper* target = option.literal ? mapperOf(option.element) : nullptr;
        if (!target || (olderChoice && IsTemplateOutput(option))) continue;
        Transfer(target, option, read);
    }
    if (olderChoice) {
        int32 choice = 0;
        templateMapper->ReadWriteAttribute(older, choice, kFalse);
        // 0 stands for document only, 1 for PDF only and 2 for both. With any other number the two
        // flags stay as they were before the read.
        switch (static_cast<int16>(choice)) {
            case 0:
                read.fTemplateOutputDocument = kTrue, read.fTemplateOutputPDF = kFalse;
                break;
            case 1:
                read.fTemplateOutputDocument = kFalse, read.fTemplateOutputPDF = kTrue;
                break;
            case 2:
                read.fTemplateOutputDocument = kTrue, read.fTemplateOutputPDF = kTrue;
                break;
            default:
                break;
        }
    }
    ITBXMLNode* kept = NewNode(node->GetName());
    KeepUnknown(mapper, kPagination, *node, *kept);
    // Nil then means there is nothing to restore, which is what WriteXML tests for.
    if (HoldsNothing(*kept)) {
        kept->Release();
        kept = nullptr;
    }
    // From here on nothing is looked up or created. The former kept node is released before its
    // pointer is replaced, so parts of an earlier file don't mix with those of this one.
    fValues = read;
    if (fKept) fKept->Release();
    fKept = kept;
}

// Writes the options first and the kept parts after them. The order matters, because
// RestoreUnknown decides by what is already on the node which kept attributes may still be added.
void TBPaginationOptions::WriteXML(ITBXMLClassMapper* mapper)
{
    ITBXMLNode* node = mapper->GetNode();
    if (!node) return;
    const bool writing = mapper->IsWriting();
    // Has to happen before the child mappers are opened, as they work on children of this node.
    // Foreign children removed here come back from fKept at the end.
    if (writing) node->RemoveAllChildren();
    ChildMappers children;
    for (int32 e = kPositional; e < kElementCount; ++e) children.Open(mapper, static_cast<Element>(e), kFalse);
    // Transfer takes its values by reference and stores them back, so it gets a copy and the
    // options stay untouched.
    Values written = fValues;
    for (const Option& option : kOptions) {
        if (!option.literal) continue;
        ITBXMLClassMapper* target = option.element == kPagination ? mapper : children[option.element];
        if (target) Transfer(target, option, written);
    }
    if (writing && fKept) RestoreUnknown(*fKept, *node, true);
}

namespace {

// Options that have no key of their own for scripts.
bool HasNoKey(const Option& option)
{
    // Also shields KeyOf, which would step past a nil literal: the key lookup asks this first and
    // skips such rows.
    if (!option.literal) return true;
    for (const char* literal : {"fMasterEmptyPositionAction", "fMasterPageFieldValueType", "fMasterOverrideMethod"})
        if (std::string(option.literal) == literal) return true;
    return false;
}

// As the configuration file names the attribute: without its first letter, in lower case.
std::string KeyOf(const char* literal)
{
    // For example, "fUseGeometry" becomes "usegeometry" and "fXFieldName" becomes "xfieldname".
    std::string key(literal + 1);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// A script's double-quoted string literal: quotes, backslashes and line breaks escaped,
// so no value can end the string or add a statement. Every other control character and the
// line and paragraph separators U+2028 and U+2029, which end a line in a script too, become
// \u escapes.
void AppendJavaScriptString(PMString& out, const PMString& text)
{
    std::u16string escaped = u"\"";
    const auto hex = [&escaped](char16_t c) {
        // Writes four hexadecimal digits, highest first: U+2028 gives 2, 0, 2, 8, and a control
        // character such as 0x1B becomes 001B.
        static const char16_t kDigits[] = u"0123456789ABCDEF";
        escaped += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) escaped += kDigits[(c >> shift) & 0xF];
    };
    // Goes through UTF-16 units, not characters. The two halves of a surrogate pair match no case
    // here and pass through unchanged, in order.
    for (const char16_t c : text.Units()) {
        switch (c) {
            case u'"':
                escaped += u"\\\"";
                break;
            case u'\\':
                escaped += u"\\\\";
                break;
            case u'\r':
                escaped += u"\\r";
                break;
            case u'\n':
                escaped += u"\\n";
                break;
            default:
                if (c < 0x20 || c == 0x2028 || c == 0x2029)
                    hex(c);
                else
                    escaped += c;
        }
    }
    escaped += u'"';
    out.Append(PMString(WideString(std::u16string_view(escaped))));
}

}  // namespace

// Sets one option from a script's key and text. The key must already be in lower case, as it is
// compared exactly with the result of KeyOf. The text is converted to a number, a real and a
// string up front, and the member's type decides which one is used.
ErrorCode TBPaginationOptions::SetPaginationOptionUsingKey(const PMString& key, const PMString& value)
{
    const std::string name = key.GetUTF8String();
    // Not an option of this object: the value goes to the documents' formatting rules, and this is
    // the only key that can return a failure.
    if (name == "formattingrulefolder") return PerformOswickHack(value);
    bool conversionError = false;
    int32 integer = value.GetAsNumber(&conversionError);
    PMString lower(value);
    lower.SetTranslatable(kFalse);
    lower.ToLower();
    // Lets scripts pass words for flags in any case: "TRUE" is lowered to "true" and stored as 1.
    // For a text member the original spelling is used instead.
    if (lower == PMString("true", PMString::kDontTranslateDuringCall)) integer = 1;
    if (lower == PMString("false", PMString::kDontTranslateDuringCall)) integer = 0;
    const PMReal real(value.GetAsDouble(&conversionError));
    PMString text(value);
    text.SetTranslatable(kFalse);

    // The older key sets both output flags at once, with the same meaning of 0, 1 and 2 as in
    // ReadXML; other numbers change nothing.
    if (name == kOlderOutputChoice) {
        switch (integer) {
            case 0:
                SetTemplateOutputDocument(kTrue), SetTemplateOutputPDF(kFalse);
                break;
            case 1:
                SetTemplateOutputDocument(kFalse), SetTemplateOutputPDF(kTrue);
                break;
            case 2:
                SetTemplateOutputDocument(kTrue), SetTemplateOutputPDF(kTrue);
                break;
            default:
                break;
        }
        return kSuccess;
    }
    for (const Option& option : kOptions) {
        // The order of the two tests matters, since KeyOf needs a literal. The first row that
        // matches ends the search.
        if (HasNoKey(option) || KeyOf(option.literal) != name) continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(fValues.*member)>;
                if constexpr (std::is_same_v<T, int32>)
                    Set(member, integer);
                else if constexpr (std::is_same_v<T, bool16>)
                    Set(member, static_cast<bool16>(integer));
                else if constexpr (std::is_same_v<T, PMString>)
                    Set(member, text);
                else if constexpr (std::is_same_v<T, ClassID>)
                    Set(member, ClassID(static_cast<uint32>(integer)));
                else
                    Set(member, real);
            },
            option.member);
        return kSuccess;
    }
    // A key that no row answers to changes nothing and is still reported as success.
    return kSuccess;
}

// Passes the value to the rule set manager of documents and leaves the options alone. With a
// layout interface only the front document is addressed, and a missing document or manager is a
// failure. Without one, the open documents are gone through, those lacking a manager are passed
// over and the result is success even if none was reached.
ErrorCode TBPaginationOptions::PerformOswickHack(const PMString& value) const
{
    Utils<ILayoutUIUtils> layout;
    if (layout) {
        InterfacePtr<IDocument> front(layout->QueryFrontDocument());
        if (!front) return kFailure;
        InterfacePtr<ITBFormattingRuleSetMgr> rules(front, IID_ITBFORMATTINGRULESETMGR);
        if (!rules) return kFailure;
        rules->ProcessSetRuleSetCmd(value);
        return kSuccess;
    }
    DocumentManager& documents = DocumentManager::Get();
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        InterfacePtr<ITBFormattingRuleSetMgr> rules(documents.GetNthDocument(i), IID_ITBFORMATTINGRULESETMGR);
        if (rules) rules->ProcessSetRuleSetCmd(value);
    }
    return kSuccess;
}

// Builds the XML form on a temporary node first, so the script carries the same attribute names
// and values as the configuration file, including kept attributes no option claims.
void TBPaginationOptions::SaveAsExtendScript(PMString& out) const
{
    Utils<ITBClassFactory> factory;
    ITBXMLNode* made = factory ? factory->NewXMLNode() : nullptr;
    if (!made) throw TBError(__FILE__, __LINE__);
    TBRefCountedPtr<ITBXMLNode> node(made, kTrue);
    node->SetName(PMString(kElementNames[kPagination], PMString::kDontTranslateDuringCall));
    {
        // The inner block lets go of the mapper before the finished node is walked.
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite),
                                                  kTrue);
        if (!mapper) throw TBError(__FILE__, __LINE__);
        // Writing reads the values only.
        const_cast<TBPaginationOptions*>(this)->WriteXML(mapper.get());
    }
    const char* keyword = "";
    // Chooses the one element whose attributes are exported besides the root's: with type 2 the
    // script gets the "pagination" and "guide" attributes, while those of "flow" or "master" are
    // left out.
    switch (fValues.fPaginationType) {
        case 0:
            keyword = "flow";
            break;
        case 2:
            keyword = "guide";
            break;
        case 3:
        case 6:
            keyword = "tollimer21";
            break;
        case 4:
            keyword = "master";
            break;
        case 5:
            keyword = "importtemplate";
            break;
        case 7:
            keyword = "template";
            break;
        default:
            break;
    }
    SaveNodeAsExtendScript(node.get(), out, PMString(keyword, PMString::kDontTranslateDuringCall), 0);
}

// Emits one call per attribute, for the root at depth 0 and for elements named like the keyword.
// The children are visited even where the element itself is passed over, so a match further down
// is found too.
void TBPaginationOptions::SaveNodeAsExtendScript(ITBXMLNode* node, PMString& out, const PMString& keyword,
                                                 int32 depth) const
{
    if (!node) return;
    if (depth == 0 || node->GetName() == keyword) {
        for (int32 i = 0; i < node->NoOfAttributes(); ++i) {
            const ITBXMLAttribute* attribute = node->GetNthAttribute(i);
            if (!attribute) continue;
            out.Append(PMString("myDSO.setPaginationOption(", PMString::kDontTranslateDuringCall));
            // Names are escaped like values, because kept attributes come from the file and not
            // from the option table.
            AppendJavaScriptString(out, attribute->GetName());
            out.Append(PMString(",", PMString::kDontTranslateDuringCall));
            AppendJavaScriptString(out, attribute->GetValue());
            out.Append(PMString(");\r", PMString::kDontTranslateDuringCall));
        }
    }
    for (int32 i = 0; i < node->NoOfChildren(); ++i) SaveNodeAsExtendScript(node->GetNthChild(i), out, keyword, depth + 1);
}

// Types 4, 5 and 7, which the script export calls master, importtemplate and template, answer
// kFalse whatever the asset type. The others need asset type 0: type 2 with 0 gives kTrue, type 2
// with 1 gives kFalse.
bool16 TBPaginationOptions::DoesPaginationTypeUseLibrary() const
{
    const int32 type = fValues.fPaginationType;
    return type != 4 && type != 5 && type != 7 && fValues.fAssetType == 0 ? kTrue : kFalse;
}
