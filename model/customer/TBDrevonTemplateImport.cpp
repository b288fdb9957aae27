// The template XML's settings and the template frame's labels.

#include "TBDrevonTemplateImport.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

#include <memory>
#include <string>

namespace {

// The labels are stored on the frame under these keys, so changing a key makes the labels already
// set on frames unfindable. The first key is only the base for a numbered list of entries; the
// others are used as they stand.
constexpr const char* kDrevonEntryKey = "DREVONTemplateImportXML";
constexpr const char* kDrevonGroupPathKey = "TBDrevonGroupPathScriptLabelKey";
constexpr const char* kDrevonGroupValuesKey = "TBDrevonGroupValuesScriptLabelKey";
constexpr const char* kDrevonDataSourceKey = "TBDrevonDataSourceScriptLabelKey";
constexpr const char* kDrevonFieldNameKey = "TBDrevonFieldNameScriptLabelKey";

// A setting straight from the element; empty when absent.
PMString DrevonAttribute(ITBXMLClassMapper* element, const char* name)
{
    // An absent attribute and an empty one look the same here. Settings that must tell them apart,
    // such as the scale, read the node directly.
    PMString value;
    if (ITBXMLNode* node = element ? element->GetNode() : nullptr)
        node->GetAttributeValueByName(Untranslatable(name), value);
    value.SetTranslatable(kFalse);
    return value;
}

// The template's setting text that does not convert, as error 0x5356A.
TBError DrevonValueError(const PMString& name, const PMString& text)
{
    // Made but not thrown here, so that the throw stands visibly at the caller. The same error
    // code serves for every kind of setting.
    return TBError(kTBFittingLengthErr, TBDrevonTemplateImport::Message("0x53500kTBTemplateValueErrKey", name, text),
                   kTrue);
}

InterfacePtr<IScriptLabel> DrevonLabels(IHierarchy* frame)
{
    return InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL);
}

PMString DrevonLabel(IHierarchy* frame, const char* key)
{
    InterfacePtr<IScriptLabel> labels = DrevonLabels(frame);
    // A frame without a label interface reads like one whose label is empty.
    PMString value = labels ? labels->GetTag(Untranslatable(key)) : PMString();
    value.SetTranslatable(kFalse);
    return value;
}

void DrevonSetLabel(IHierarchy* frame, const PMString& key, const PMString& value)
{
    // Without a label interface the value is dropped silently, and the caller is not told.
    if (InterfacePtr<IScriptLabel> labels = DrevonLabels(frame)) labels->SetTag(key, value);
}

IDataBase* DrevonFrontDocumentDataBase()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // Null when no document is open in front.
    return front ? ::GetDataBase(front.get()) : nullptr;
}

// Gives -1 both for a size that is absent and for one that does not convert, so a bad width or
// height does not stop the import as a bad x or y does.
PMReal DrevonSize(const UIDRef& item, ITBXMLClassMapper* element, const char* name, bool16 horizontal)
{
    const PMString text = DrevonAttribute(element, name);
    if (text.IsEmpty()) return -1.0;
    PMReal points = 0.0;
    if (TBStringUtils::ConvertStringToPoints(text, points, horizontal, item.GetDataBase()) != kSuccess) return -1.0;
    return points;
}

// `degrees` is written only when the answer is true. A template that says "0" can thus be told
// from one that says nothing: the first gives true and 0, the second false.
bool16 DrevonWholeDegrees(ITBXMLClassMapper* element, const char* name, PMReal& degrees)
{
    const PMString text = DrevonAttribute(element, name);
    if (text.IsEmpty()) return kFalse;
    bool failed = false;
    const int32 value = text.GetAsNumber(&failed);
    if (failed) return kFalse;
    degrees = value;
    return kTrue;
}

}  // namespace

const PMString& TBDrevonTemplateImport::DeletedEntry()
{
    // Marks an entry as gone without leaving it empty, since an empty label ends the list. Built
    // once and shared by reference, as it is compared on each pass through the entries.
    static const PMString deleted("DELETED", PMString::kDontTranslateDuringCall);
    return deleted;
}

PMString TBDrevonTemplateImport::Message(const char* key, const PMString& p1, const PMString& p2)
{
    PMString message(key);
    message.Translate();
    // The marks are replaced after the translation that brings them in. For a text with one
    // parameter p2 is empty, and a "~2" would simply vanish.
    TBStringUtils::Replace(message, Untranslatable("~1"), p1);
    TBStringUtils::Replace(message, Untranslatable("~2"), p2);
    message.SetTranslatable(kFalse);
    return message;
}

// ---------------------------------------------------------------------------------------
// Settings of one element.

PMString TBDrevonTemplateImport::GetInsertType(ITBXMLClassMapper* element)
{
    return DrevonAttribute(element, "insertType");
}

PMString TBDrevonTemplateImport::GetScriptLabel(ITBXMLClassMapper* element)
{
    return DrevonAttribute(element, "scriptLabel");
}

PMString TBDrevonTemplateImport::GetObjectStyle(ITBXMLClassMapper* element)
{
    return DrevonAttribute(element, "objectStyle");
}

PMString TBDrevonTemplateImport::GetApplyChangeOnUpdate(ITBXMLClassMapper* element)
{
    return DrevonAttribute(element, "applyChangeOnUpdate");
}

PMString TBDrevonTemplateImport::GetSnippetFilename(ITBXMLClassMapper* element)
{
    return DrevonAttribute(element, "filename");
}

// Answers -1 for an absent id as well as for one that is no number, so -1 must not be used as a
// real id.
int32 TBDrevonTemplateImport::GetAnchoredItemID(ITBXMLClassMapper* element)
{
    const PMString text = DrevonAttribute(element, "id");
    if (text.IsEmpty()) return -1;
    bool failed = false;
    const int32 id = text.GetAsNumber(&failed);
    return failed ? -1 : id;
}

void TBDrevonTemplateImport::SetAnchoredItemID(ITBXMLClassMapper* element, int32 id)
{
    PMString text;
    text.AppendNumber(id);
    // Unlike the readers, this needs an element: there is no check for null.
    element->SetAttributeByName(Untranslatable("id"), text);
}

PMReal TBDrevonTemplateImport::GetScale(ITBXMLClassMapper* element, const PMString& attribute,
                                        const PMString& fieldName)
{
    ITBXMLNode* node = element ? element->GetNode() : nullptr;
    PMString text;
    // Only a missing attribute means 100: an empty one is a text that is no number.
    if (!node || !node->GetAttributeValueByName(attribute, text)) return 1.0;
    bool failed = false;
    // The attribute is a percentage and the result a factor: "50" gives 0.5. Zero and negative
    // values pass through, so "-50" gives -0.5. The field name serves only for the error's
    // message.
    const double percent = text.GetAsDouble(&failed);
    if (failed) throw DrevonValueError(fieldName, text);
    return PMReal(percent) / 100.0;
}

PMReal TBDrevonTemplateImport::GetXScale(ITBXMLClassMapper* element, const PMString& fieldName)
{
    return GetScale(element, Untranslatable("scalepercentx"), fieldName);
}

PMReal TBDrevonTemplateImport::GetYScale(ITBXMLClassMapper* element, const PMString& fieldName)
{
    return GetScale(element, Untranslatable("scalepercenty"), fieldName);
}

bool16 TBDrevonTemplateImport::GetScaleContent(ITBXMLClassMapper* element)
{
    PMString text = DrevonAttribute(element, "scalecontent");
    text.ToUpper();
    text.StripWhiteSpace();
    // Scaling is on unless it is clearly refused: "no" in any case turns it off, while an absent
    // attribute or an unknown word leaves it on.
    return text == Untranslatable("FALSE") || text == Untranslatable("NO") ? kFalse : kTrue;
}

bool16 TBDrevonTemplateImport::GetReferencePoint(ITBXMLClassMapper* element, const PMString& attribute,
                                                 AnchoredHorizontal& horizontal, AnchoredVertical& vertical)
{
    PMString text;
    if (ITBXMLNode* node = element ? element->GetNode() : nullptr) node->GetAttributeValueByName(attribute, text);
    // Absent and empty both mean that no point is given, and the caller's values stay as they
    // were. Text that is given but not understood throws, and the error names the attribute.
    if (text.IsEmpty()) return kFalse;
    if (!ConvertStringToAnchorPoint(text, horizontal, vertical)) throw DrevonValueError(attribute, text);
    return kTrue;
}

bool16 TBDrevonTemplateImport::GetAnchoredPosition(ITBXMLClassMapper* element, AnchoredHorizontal& horizontal,
                                                   AnchoredVertical& vertical)
{
    return GetReferencePoint(element, Untranslatable("anchoredPosition"), horizontal, vertical);
}

bool16 TBDrevonTemplateImport::GetAnchoredMasterPosition(ITBXMLClassMapper* element, AnchoredHorizontal& horizontal,
                                                         AnchoredVertical& vertical)
{
    return GetReferencePoint(element, Untranslatable("anchoredMasterPosition"), horizontal, vertical);
}

// Reads "vertical-horizontal", in that order. "bottom-right" splits at index 6 into "bottom" and
// "right"; a part after a second dash is ignored. Without a dash the one word serves for both
// directions, which works only for "center": "top" alone has no horizontal meaning and fails. The
// words must be in lower case.
bool16 TBDrevonTemplateImport::ConvertStringToAnchorPoint(const PMString& text, AnchoredHorizontal& horizontal,
                                                          AnchoredVertical& vertical)
{
    const std::string all = text.GetUTF8String();
    const size_t dash = all.find('-');
    const std::string verticalWord = all.substr(0, dash);
    std::string horizontalWord = verticalWord;
    if (dash != std::string::npos) {
        const size_t next = all.find('-', dash + 1);
        horizontalWord = all.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
    }
    // -1 stands for a word not recognised, which relies on the anchor constants not being
    // negative.
    int32 v = -1;
    int32 h = -1;
    if (verticalWord == "top") v = IAnchoredObjectData::kTop;
    if (verticalWord == "center") v = IAnchoredObjectData::kVerticalCenter;
    if (verticalWord == "bottom") v = IAnchoredObjectData::kBottom;
    if (horizontalWord == "right") h = IAnchoredObjectData::kRight;
    if (horizontalWord == "center") h = IAnchoredObjectData::kHorizontalCenter;
    if (horizontalWord == "left") h = IAnchoredObjectData::kLeft;
    // Both words are checked before either result is written, so a failure leaves the caller's
    // values alone.
    if (v < 0 || h < 0) return kFalse;
    horizontal = static_cast<AnchoredHorizontal>(h);
    vertical = static_cast<AnchoredVertical>(v);
    return kTrue;
}

// The two coordinates are independent: with only "x" given the answer is true and `y` keeps what
// the caller put in, so callers should set both beforehand. Conversion uses the front document's
// database, not that of a particular item.
bool16 TBDrevonTemplateImport::GetAnchorXYPosition(ITBXMLClassMapper* element, const PMString& fieldName, PMReal& x,
                                                   PMReal& y)
{
    bool16 given = kFalse;
    IDataBase* active = DrevonFrontDocumentDataBase();
    for (const bool16 horizontal : {kTrue, kFalse}) {
        const PMString text = DrevonAttribute(element, horizontal ? "x" : "y");
        if (text.IsEmpty()) continue;
        PMReal points = 0.0;
        // x is handled first, so when y does not convert, `x` may already have been written by the
        // time this throws.
        if (TBStringUtils::ConvertStringToPoints(text, points, horizontal, active) != kSuccess)
            throw DrevonValueError(fieldName, text);
        (horizontal ? x : y) = points;
        given = kTrue;
    }
    return given;
}

PMReal TBDrevonTemplateImport::GetWidth(const UIDRef& item, ITBXMLClassMapper* element)
{
    return DrevonSize(item, element, "width", kTrue);
}

PMReal TBDrevonTemplateImport::GetHeight(const UIDRef& item, ITBXMLClassMapper* element)
{
    return DrevonSize(item, element, "height", kFalse);
}

bool16 TBDrevonTemplateImport::GetRotation(ITBXMLClassMapper* element, PMReal& degrees)
{
    return DrevonWholeDegrees(element, "rotate", degrees);
}

bool16 TBDrevonTemplateImport::GetSheer(ITBXMLClassMapper* element, PMReal& degrees)
{
    return DrevonWholeDegrees(element, "angle", degrees);
}

// Case does not matter, but the word must otherwise be exactly one of the three, including the
// spelling "POLIGONE". Any other text gives false and leaves `shape` unchanged, so the caller's
// default holds.
bool16 TBDrevonTemplateImport::GetShapeType(ITBXMLClassMapper* element, ShapeType& shape)
{
    PMString text = DrevonAttribute(element, "shape");
    text.ToUpper();
    if (text == Untranslatable("ROUND"))
        shape = PageItemCommandUtils::kShapeEllipse;
    else if (text == Untranslatable("TRIANGLE"))
        shape = PageItemCommandUtils::kShapeTriangle;
    else if (text == Untranslatable("POLIGONE"))
        shape = PageItemCommandUtils::kShapePolygon;
    else
        return kFalse;
    return kTrue;
}

ITBXMLClassMapper* TBDrevonTemplateImport::FindNodeBySnippetName(TBRefCountedList<ITBXMLClassMapper>& elements,
                                                                 const PMString& name)
{
    // The first match in list order wins, and null elements are passed over. An empty name matches
    // the first element without a file name. No reference is added for the caller.
    for (ITBXMLClassMapper* element : elements)
        if (element && GetSnippetFilename(element).IsEqual(name, false)) return element;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// The frame's labels.

PMString TBDrevonTemplateImport::GetNthScriptLabelKey(int32 n)
{
    // Entry 0 has the bare key and later ones a suffix, so entry 2 is "DREVONTemplateImportXML.2".
    PMString key(kDrevonEntryKey, PMString::kDontTranslateDuringCall);
    if (n != 0) {
        key.Append(".");
        key.AppendNumber(n);
    }
    return key;
}

PMString TBDrevonTemplateImport::GetNthScriptLabel(IHierarchy* frame, int32 n)
{
    InterfacePtr<IScriptLabel> labels = DrevonLabels(frame);
    PMString value = labels ? labels->GetTag(GetNthScriptLabelKey(n)) : PMString();
    value.SetTranslatable(kFalse);
    return value;
}

void TBDrevonTemplateImport::SetNthScriptLabel(IHierarchy* frame, int32 n, const PMString& value)
{
    DrevonSetLabel(frame, GetNthScriptLabelKey(n), value);
}

void TBDrevonTemplateImport::ClearXMLOnFrame(IHierarchy* frame, int32 n)
{
    // The entry is marked and not emptied: an empty one would end the list here and hide the
    // entries behind it. The numbers of the others stay valid until TidyUpScriptLabels closes the
    // gaps.
    SetNthScriptLabel(frame, n, DeletedEntry());
}

bool16 TBDrevonTemplateImport::UpdateXMLOnFrame(IHierarchy* frame, ITBXMLParser* document, int32 n)
{
    const PMString text = XMLDocumentText(document);
    // A document that gives no text leaves the stored entry as it was; writing the empty text
    // would cut the list off at n.
    if (text.IsEmpty()) return kFalse;
    SetNthScriptLabel(frame, n, text);
    return kTrue;
}

// Moves the remaining entries down over the deleted ones. With A, DELETED and C, A stays at 0, C
// is copied from 2 to 1, and label 2 is then emptied to end the list. Entry numbers held from
// before are no longer valid afterwards.
void TBDrevonTemplateImport::TidyUpScriptLabels(IHierarchy* frame)
{
    int32 kept = 0;
    for (int32 n = 0;; ++n) {
        const PMString entry = GetNthScriptLabel(frame, n);
        if (entry.IsEmpty()) break;
        if (entry == DeletedEntry()) continue;
        // `kept` is never greater than `n`, so an entry is overwritten only after it has been
        // read.
        if (kept != n) SetNthScriptLabel(frame, kept, entry);
        ++kept;
    }
    SetNthScriptLabel(frame, kept, PMString());
}

void TBDrevonTemplateImport::ClearScriptLabels(IHierarchy* frame)
{
    // An empty entry 0 ends the list at its start, and IsDrevonTemplateFrame then answers false.
    SetNthScriptLabel(frame, 0, PMString());
    SetGroupPathScriptLabel(frame, PMString());
    SetGroupValuesScriptLabel(frame, PMString());
    SetDataSourceAndFieldNameScriptLabels(frame, PMString(), PMString());
}

void TBDrevonTemplateImport::LogScriptLabels(IHierarchy* frame)
{
    Utils<ITBDebugUtils> log;
    // Checked first, so that no labels are read when nothing would be written.
    if (!log || !log->IsLogging()) return;
    const std::string rule(80, '-');
    log->SuperLog(ITBDebugUtils::kLogNormal, "%s\r\n", rule.c_str());
    log->SuperLog(ITBDebugUtils::kLogNormal, "TBDrevonTemplateImport::LogScriptLabels on %ld\r\n",
                  static_cast<long>(::GetUID(frame).Get()));
    PMString dataSource;
    PMString fieldName;
    GetDataSourceAndFieldNameScriptLabels(frame, dataSource, fieldName);
    // The temporary string lives until the call is over, so the pointer into it stays valid for
    // the formatting.
    log->SuperLog(ITBDebugUtils::kLogNormal, "Group path:\t%s\r\n",
                  GetGroupPathScriptLabel(frame).GetUTF8String().c_str());
    log->SuperLog(ITBDebugUtils::kLogNormal, "Group values:\t%s\r\n",
                  GetGroupValuesScriptLabel(frame).GetUTF8String().c_str());
    log->SuperLog(ITBDebugUtils::kLogNormal, "Data source:\t%s\r\n", dataSource.GetUTF8String().c_str());
    log->SuperLog(ITBDebugUtils::kLogNormal, "Field name:\t%s\r\n", fieldName.GetUTF8String().c_str());
    for (int32 n = 0;; ++n) {
        const PMString entry = GetNthScriptLabel(frame, n);
        // Only an empty label ends the listing; deleted entries are logged with their mark.
        if (entry.IsEmpty()) break;
        log->SuperLog(ITBDebugUtils::kLogNormal, "%s\t%s\r\n", GetNthScriptLabelKey(n).GetUTF8String().c_str(),
                      entry.GetUTF8String().c_str());
    }
    log->SuperLog(ITBDebugUtils::kLogNormal, "%s\r\n", rule.c_str());
}

PMString TBDrevonTemplateImport::GetGroupPathScriptLabel(IHierarchy* frame)
{
    return DrevonLabel(frame, kDrevonGroupPathKey);
}

void TBDrevonTemplateImport::SetGroupPathScriptLabel(IHierarchy* frame, const PMString& text)
{
    DrevonSetLabel(frame, Untranslatable(kDrevonGroupPathKey), text);
}

PMString TBDrevonTemplateImport::GetGroupValuesScriptLabel(IHierarchy* frame)
{
    return DrevonLabel(frame, kDrevonGroupValuesKey);
}

void TBDrevonTemplateImport::SetGroupValuesScriptLabel(IHierarchy* frame, const PMString& text)
{
    DrevonSetLabel(frame, Untranslatable(kDrevonGroupValuesKey), text);
}

void TBDrevonTemplateImport::GetDataSourceAndFieldNameScriptLabels(IHierarchy* frame, PMString& dataSource,
                                                                   PMString& fieldName)
{
    // Both results are overwritten in any case, with empty text where there is no label interface.
    dataSource = DrevonLabel(frame, kDrevonDataSourceKey);
    fieldName = DrevonLabel(frame, kDrevonFieldNameKey);
}

void TBDrevonTemplateImport::SetDataSourceAndFieldNameScriptLabels(IHierarchy* frame, const PMString& dataSource,
                                                                   const PMString& fieldName)
{
    DrevonSetLabel(frame, Untranslatable(kDrevonDataSourceKey), dataSource);
    DrevonSetLabel(frame, Untranslatable(kDrevonFieldNameKey), fieldName);
}

bool16 TBDrevonTemplateImport::IsDrevonTemplateFrame(const UIDRef& frame)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // Only entry 0 is looked at, and its mark counts as content: a frame whose first entry was
    // deleted is still a template frame until its labels are tidied up.
    return hierarchy && !GetNthScriptLabel(hierarchy.get(), 0).IsEmpty() ? kTrue : kFalse;
}

// Never throws: whatever goes wrong inside is turned into the answer false, and the names count
// only when the answer is true.
bool16 TBDrevonTemplateImport::GetDataSourceAndFieldNameFromXML(const PMString& xml, PMString& dataSource,
                                                                PMString& fieldName)
{
    try {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) throw TBError(__FILE__, __LINE__);
        // Must outlive the parsing, which reads from this buffer. The length passed on is in UTF-8
        // bytes, not in characters.
        const std::string bytes = xml.GetUTF8String();
        if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
            PMString reason;
            // The parser's reason goes no further than the handler below; the caller learns only
            // that there are no names.
            parser->GetErrorString(reason);
            throw TBError(kTBTableLabelParseErr, Message("0x53500kTBTemplateXMLErrKey", reason), kTrue);
        }
        // Text that parses but yields no root element is treated like a parse error.
        if (!parser->GetRootNode()) throw TBError(__FILE__, __LINE__);
        TBRefCountedPtr<ITBXMLClassMapper> root(
            Utils<ITBClassFactory>()->NewXMLClassMapper(parser->GetRootNode(), ITBXMLClassMapper::eRead), kTrue);
        TBRefCountedPtr<ITBXMLClassMapper> templateImport(
            root->GetChildNodeMapper(Untranslatable("template-import"), kTrue), kFalse);
        templateImport->ReadWriteAttribute(Untranslatable("datasource"), dataSource, kFalse);
        templateImport->ReadWriteAttribute(Untranslatable("field"), fieldName, kFalse);
        return kTrue;
    } catch (...) {
        // Parse errors, internal errors and the mapper's rule violations alike: no names.
        return kFalse;
    }
}
