/*
 * Turns the matrixtable block of a script label into the members of TBUIMatrixTableDefinition and
 * back into text. Reading cuts the block out, has an XML parser build nodes from it and pulls
 * attributes through mappers, which signal a missing mandatory attribute by throwing. Writing
 * builds a new node tree in an empty parser and asks it for the text. Both directions go through
 * ReadWriteAttribute with the same attribute names; the mode given to the mapper decides which way
 * a value travels. Reading assigns over the current members, so Reset has to run first when old
 * values must not show through.
 */
#include "TBUIMatrixTableDefinition.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <string>

namespace {

// Has no rows or columns element, so reading it back changes no member. It stands for a label
// without a block and is also what WriteToText leaves on failure.
constexpr char16_t kMatrixDefEmpty[] = u"<matrixtable></matrixtable>";

// Element and attribute names are fixed words of the format, so they are kept out of translation.
PMString MatrixDefName(const char* name) { return PMString(name, PMString::kDontTranslateDuringCall); }

// From the first "<matrixtable" through the first "</matrixtable>" after it, or the rest of
// the text when none follows.
std::u16string MatrixDefBlock(std::u16string_view text)
{
    // The search text leaves out the closing bracket so that a start tag with attributes matches
    // too. With two characters before a bare start tag (13 characters) that is directly followed
    // by the end tag (14), start is 2, close is 13 and 27 characters are kept.
    const size_t start = text.find(u"<matrixtable");
    if (start == std::u16string_view::npos) return kMatrixDefEmpty;
    const std::u16string_view from = text.substr(start);
    const std::u16string_view end = u"</matrixtable>";
    const size_t close = from.find(end);
    return std::u16string(close == std::u16string_view::npos ? text : from.substr(0, close + end.size()));
}

// A new mapper over `node`, or nil; it comes without a reference: its holder takes one.
ITBXMLClassMapper* MatrixDefMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode)
{
    Utils<ITBClassFactory> factory;
    return factory && node ? factory->NewXMLClassMapper(node, mode) : nullptr;
}

// Leaves the level disabled unless its element exists and names a field. An element without the
// field attribute makes the mapper throw, which ends the whole ReadFromText with kFalse.
void MatrixDefReadLevel(ITBXMLNode* axis, const char* name, TBUIMatrixTableLevel& level)
{
    // Cleared before the lookup so that a level the block lacks does not keep its former field.
    // The direction is not touched until a field is found.
    level.fEnabled = kFalse;
    level.fField = WideString();
    ITBXMLNode* child = axis->GetUniqueChildNode(MatrixDefName(name), kFalse);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(MatrixDefMapper(child, ITBXMLClassMapper::eRead), kTrue);
    if (!mapper) return;
    WideString field;
    mapper->ReadWriteAttribute(MatrixDefName("field"), field, kTrue);
    if (field.empty()) return;
    // Seeds the default for an element without sortdirection, as this read is not mandatory.
    WideString direction(std::u16string(u"ascending"));
    mapper->ReadWriteAttribute(MatrixDefName("sortdirection"), direction, kFalse);
    std::u16string lowered(direction.Units());
    // Folding ASCII capitals is enough for the two words compared below: "Descending" gives
    // kDescending, while an unknown word such as "random" gives kNone.
    for (char16_t& c : lowered)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    level.fEnabled = kTrue;
    level.fField = field;
    level.fDirection = lowered == u"ascending"    ? TBUIMatrixTableLevel::kAscending
                       : lowered == u"descending" ? TBUIMatrixTableLevel::kDescending
                                                  : TBUIMatrixTableLevel::kNone;
}

// A disabled level writes no element and still counts as success, so its field and direction are
// gone after a save and reload. False means the element could not be mapped, and the caller then
// drops the whole text.
bool MatrixDefWriteLevel(ITBXMLNode* axis, const char* name, const TBUIMatrixTableLevel& level)
{
    if (!level.fEnabled) return true;
    ITBXMLNode* child = axis->GetUniqueChildNode(MatrixDefName(name), kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(MatrixDefMapper(child, ITBXMLClassMapper::eWrite), kTrue);
    if (!mapper) return false;
    // ReadWriteAttribute fills its argument when reading, so the const level is handed over as
    // copies.
    WideString field = level.fField;
    WideString direction(std::u16string(level.fDirection == TBUIMatrixTableLevel::kDescending  ? u"descending"
                                        : level.fDirection == TBUIMatrixTableLevel::kAscending ? u"ascending"
                                                                                               : u"none"));
    mapper->ReadWriteAttribute(MatrixDefName("field"), field, kFalse);
    mapper->ReadWriteAttribute(MatrixDefName("sortdirection"), direction, kFalse);
    return true;
}

InterfacePtr<ITBXMLParser> MatrixDefParser()
{
    return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
}

}  // namespace

// Assigning fresh axes also disables the sort and group levels and sets their directions to
// ascending, from the defaults in the structs.
void TBUIMatrixTableDefinition::Reset()
{
    fHeaderColumns = 0;
    fHeaderColumnsOnRight = 0;
    fTableWidth = WideString(std::u16string(u"100%"));
    fHeaderColumnsFixedWidth = kFalse;
    fUseEmptyCellStyle = kFalse;
    fEmptyCellStyle = WideString();
    fEmptyCellContent = WideString();
    fRows = TBUIMatrixTableAxis();
    fColumns = TBUIMatrixTableAxis();
}

bool16 TBUIMatrixTableDefinition::ReadFromText(const PMString& text)
{
    if (text.IsEmpty()) return kTrue;
    // The parser takes bytes, so the block is converted to UTF-8 and its length counted after
    // that. The string has to stay alive while ParseBuffer runs.
    const std::string block = PMString(std::u16string_view(MatrixDefBlock(text.Units()))).GetUTF8String();
    InterfacePtr<ITBXMLParser> parser(MatrixDefParser());
    if (!parser) return kTrue;
    // What the parser built before a syntax error is read as it stands.
    parser->ParseBuffer(reinterpret_cast<const uchar*>(block.data()), static_cast<int32>(block.size()), 0, nullptr);
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* table = root ? root->GetUniqueChildNode(MatrixDefName("matrixtable"), kFalse) : nullptr;
    if (!table) return kTrue;
    ITBXMLNode* rows = table->GetUniqueChildNode(MatrixDefName("rows"), kFalse);
    ITBXMLNode* columns = table->GetUniqueChildNode(MatrixDefName("columns"), kFalse);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(MatrixDefMapper(table, ITBXMLClassMapper::eRead), kTrue);
    // Checked before the first member is assigned: a block without rows or columns counts as no
    // definition and leaves the object as it was.
    if (!rows || !columns || !mapper) return kTrue;
    try {
        // Cleared first so that the 100% from Reset does not survive in a block that has rows and
        // columns but no tablewidth.
        fTableWidth = WideString();
        mapper->ReadWriteAttribute(MatrixDefName("tablewidth"), fTableWidth, kFalse);
        fHeaderColumns = 0;
        fHeaderColumnsOnRight = 0;
        mapper->ReadWriteAttribute(MatrixDefName("headercolumns"), fHeaderColumns, kFalse);
        mapper->ReadWriteAttribute(MatrixDefName("headercolumnsonright"), fHeaderColumnsOnRight, kFalse);
        fHeaderColumnsFixedWidth = kFalse;
        // This attribute goes by two spellings, and both must stay as they are. The second is
        // looked up when the first leaves the flag false, so a true under either name wins.
        mapper->ReadWriteAttribute(MatrixDefName("headercolumnsfixedwith"), fHeaderColumnsFixedWidth, kFalse);
        if (!fHeaderColumnsFixedWidth)
            mapper->ReadWriteAttribute(MatrixDefName("headercolumnsfixedwidth"), fHeaderColumnsFixedWidth, kFalse);
        fEmptyCellStyle = WideString();
        mapper->ReadWriteAttribute(MatrixDefName("emptycellstyle"), fEmptyCellStyle, kFalse);
        // The flag is not stored on its own: a style name in the block switches it on, and
        // WriteToText leaves the name out when the flag is off.
        fUseEmptyCellStyle = !fEmptyCellStyle.empty();
        fEmptyCellContent = WideString();
        mapper->ReadWriteAttribute(MatrixDefName("emptycellcontent"), fEmptyCellContent, kFalse);
        TBRefCountedPtr<ITBXMLClassMapper> rowsMapper(MatrixDefMapper(rows, ITBXMLClassMapper::eRead), kTrue);
        TBRefCountedPtr<ITBXMLClassMapper> columnsMapper(MatrixDefMapper(columns, ITBXMLClassMapper::eRead), kTrue);
        if (!rowsMapper || !columnsMapper) return kTrue;
        // Here field is mandatory. The table options read above keep their new values when it is
        // missing, which is why Load resets after a kFalse.
        rowsMapper->ReadWriteAttribute(MatrixDefName("field"), fRows.fField, kTrue);
        columnsMapper->ReadWriteAttribute(MatrixDefName("field"), fColumns.fField, kTrue);
        MatrixDefReadLevel(rows, "sort", fRows.fSort);
        MatrixDefReadLevel(columns, "sort", fColumns.fSort);
        MatrixDefReadLevel(rows, "group", fRows.fGroup);
        MatrixDefReadLevel(columns, "group", fColumns.fGroup);
    } catch (...) {
        // The mapper's missing-mandatory-attribute error: the definition is damaged.
        return kFalse;
    }
    return kTrue;
}

void TBUIMatrixTableDefinition::WriteToText(PMString& text) const
{
    // Set first so that each early return below leaves a well-formed, empty definition instead of
    // the caller's old text or a half-built one.
    text = PMString(std::u16string_view(kMatrixDefEmpty));
    text.SetTranslatable(kFalse);
    InterfacePtr<ITBXMLParser> parser(MatrixDefParser());
    ITBXMLNode* root = parser ? parser->GetRootNode() : nullptr;
    // Nothing was parsed, so kTrue is passed to have the missing elements created.
    ITBXMLNode* table = root ? root->GetUniqueChildNode(MatrixDefName("matrixtable"), kTrue) : nullptr;
    ITBXMLNode* rows = table ? table->GetUniqueChildNode(MatrixDefName("rows"), kTrue) : nullptr;
    ITBXMLNode* columns = table ? table->GetUniqueChildNode(MatrixDefName("columns"), kTrue) : nullptr;
    TBRefCountedPtr<ITBXMLClassMapper> tableMapper(MatrixDefMapper(table, ITBXMLClassMapper::eWrite), kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> rowsMapper(MatrixDefMapper(rows, ITBXMLClassMapper::eWrite), kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> columnsMapper(MatrixDefMapper(columns, ITBXMLClassMapper::eWrite), kTrue);
    // A nil parser or node passes down the chain above as nil, and MatrixDefMapper answers nil for
    // it, so this one test covers them together.
    if (!tableMapper || !rowsMapper || !columnsMapper) return;
    try {
        WideString width = fTableWidth, style = fEmptyCellStyle, content = fEmptyCellContent;
        int32 left = fHeaderColumns, right = fHeaderColumnsOnRight;
        bool16 fixed = fHeaderColumnsFixedWidth;
        tableMapper->ReadWriteAttribute(MatrixDefName("tablewidth"), width, kFalse);
        tableMapper->ReadWriteAttribute(MatrixDefName("headercolumns"), left, kFalse);
        tableMapper->ReadWriteAttribute(MatrixDefName("headercolumnsonright"), right, kFalse);
        tableMapper->ReadWriteAttribute(MatrixDefName("headercolumnsfixedwith"), fixed, kFalse);
        // True is written under the first spelling alone, where the reader finds it and stops
        // looking; false is written under both.
        if (!fixed) tableMapper->ReadWriteAttribute(MatrixDefName("headercolumnsfixedwidth"), fixed, kFalse);
        if (fUseEmptyCellStyle) tableMapper->ReadWriteAttribute(MatrixDefName("emptycellstyle"), style, kFalse);
        tableMapper->ReadWriteAttribute(MatrixDefName("emptycellcontent"), content, kFalse);
        WideString rowField = fRows.fField, columnField = fColumns.fField;
        rowsMapper->ReadWriteAttribute(MatrixDefName("field"), rowField, kFalse);
        columnsMapper->ReadWriteAttribute(MatrixDefName("field"), columnField, kFalse);
        if (!MatrixDefWriteLevel(rows, "sort", fRows.fSort) || !MatrixDefWriteLevel(columns, "sort", fColumns.fSort) ||
            !MatrixDefWriteLevel(rows, "group", fRows.fGroup) || !MatrixDefWriteLevel(columns, "group", fColumns.fGroup))
            return;
    } catch (...) {
        return;
    }
    PMString written;
    if (!parser->WriteToPMString(written)) return;
    // A run of line separators keeps one.
    std::u16string collapsed;
    // Compares with the last character kept, so three U+2028 in a row shrink to one, while two
    // with text between them both stay.
    for (char16_t c : written.Units())
        if (!(c == u'\u2028' && !collapsed.empty() && collapsed.back() == u'\u2028')) collapsed += c;
    text = PMString(std::u16string_view(collapsed));
    // The assignment above replaced the whole string, so the flag is set again to keep the label
    // from being taken for a string key.
    text.SetTranslatable(kFalse);
}
