// Cell styles of tables built from records: the cell-style text, applying it to a cell,
// re-styling a cell from its record and applying remembered texts again.

#include "TBTableAttributeUtils.h"

#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTableUtils.h"
#include "base/TableTypes.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/ISwatch.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "text/IStyleGroupManager.h"
#include "text/StyleUtils.h"

#include <vector>

namespace {

PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A cell remembers its cell-style text in its own label; documents saved before kept it with
// the table under the cell's grid ID, read where the cell has none.
const PMString kRememberedStyleKey("TBCELLSTYLE", PMString::kDontTranslateDuringCall);

// For grid ID 12 the key is "TBCELLSTYLE/12".
PMString InterimRememberedStyleKey(ITableModel* table, const GridAddress& cell)
{
    PMString key = kRememberedStyleKey;
    key.Append(Plain("/"));
    key.AppendNumber(table->GetGridID(cell));
    return key;
}

// The cell's own text wins over the one kept with the table. The result is empty when neither
// exists, which ApplyCellStyle takes as nothing to do.
PMString RememberedStyle(ITableModel* table, const GridAddress& cell)
{
    const PMString own = TBTableUtils::GetCellScriptLabel(table, cell, kRememberedStyleKey);
    if (!own.IsEmpty()) return own;
    return TBTableUtils::GetTableScriptLabel(table, InterimRememberedStyleKey(table, cell));
}

// Once the cell remembers a text of its own, the one kept with the table is gone.
void DropInterimRememberedStyle(ITableModel* table, const GridAddress& cell)
{
    const PMString key = InterimRememberedStyleKey(table, cell);
    if (TBTableUtils::GetTableScriptLabel(table, key).IsEmpty()) return;
    // A failed removal is let go: the entry left behind is not read while the cell has a text of
    // its own.
    if (TBTableUtils::SetTableScriptLabel(table, PMString(), key) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Picks the attribute a code sets. The two stroke kinds also use the code's sides; tint and fill
// apply to the cell as a whole.
enum class CodeKind { kTint, kFill, kStrokeSwatch, kStrokeWeight };

// The prefix includes its colon, and what follows it is the argument: "TOPSTROKE:2" sets a weight
// of 2 on the top side.
struct Code {
    const char* fPrefix;
    CodeKind fKind;
    int32 fSides;
};

// Tested in this order: the first prefix an item starts with decides.
constexpr Code kCodes[] = {
    {"TINT:", CodeKind::kTint, Tables::eNoSides},
    {"SWATCH:", CodeKind::kFill, Tables::eNoSides},
    {"TOPSWATCH:", CodeKind::kStrokeSwatch, Tables::eTopSide},
    {"BOTTOMSWATCH:", CodeKind::kStrokeSwatch, Tables::eBottomSide},
    {"LEFTSWATCH:", CodeKind::kStrokeSwatch, Tables::eLeftSide},
    {"RIGHTSWATCH:", CodeKind::kStrokeSwatch, Tables::eRightSide},
    {"TOPSTROKE:", CodeKind::kStrokeWeight, Tables::eTopSide},
    {"BOTTOMSTROKE:", CodeKind::kStrokeWeight, Tables::eBottomSide},
    {"LEFTSTROKE:", CodeKind::kStrokeWeight, Tables::eLeftSide},
    {"RIGHTSTROKE:", CodeKind::kStrokeWeight, Tables::eRightSide},
};

// The code an item is, with its argument; null for a cell style name.
const Code* AsCode(const PMString& item, PMString& argument)
{
    for (const Code& code : kCodes) {
        const PMString prefix = Plain(code.fPrefix);
        // The prefix must stand at the very start, so "TOPSWATCH:Red" is not taken for a "SWATCH:"
        // code. The length is tested first, so that no more characters are cut than the item has.
        if (item.CharCount() >= prefix.CharCount() && item.Substring(0, prefix.CharCount()) == prefix) {
            argument = item.Substring(prefix.CharCount());
            return &code;
        }
    }
    return nullptr;
}

// Split at every ",", exactly as written: empty items are kept.
std::vector<PMString> SplitItems(const PMString& text)
{
    std::vector<PMString> items;
    int32 from = 0;
    // The loop runs one step past the last character so that the final item is added too. "A,,B"
    // gives "A", "" and "B", and an empty text gives one empty item.
    for (int32 at = 0; at <= text.CharCount(); ++at) {
        if (at < text.CharCount() && text[at] != ',') continue;
        items.push_back(text.Substring(from, at - from));
        from = at + 1;
    }
    return items;
}

// Takes over the caller's reference to the command and releases it on return. A command that could
// not be created counts as kFailure.
ErrorCode ProcessStyleCommand(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held ? CmdUtils::ProcessCommand(held) : kFailure;
}

UID FindCellStyle(IDataBase* db, const PMString& name)
{
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCellStyle));
    if (!manager) throw TBError(__FILE__, __LINE__);
    Utils<ITBUtils> utils;
    const UID found = utils ? utils->FindStyleByName(manager, name) : kInvalidUID;
    // The manager's own lookup is the second try, used when the first finds nothing. An invalid
    // UID therefore means that neither knows the name, and the caller turns it into an error.
    return found.IsValid() ? found : manager->FindByName(name);
}

// Content set without its record has no formatted text yet.
PMString FormattedContent(ITBField* field, ITBRecord* record)
{
    if (!field->IsFormattedValid()) field->CreateFormattedContent(record);
    return field->GetFormattedContent();
}
// A product group's field is taken as it stands, as there is no record here to format it from.
// ReapplyFromField picks between the two overloads by the type of its source.
PMString FormattedContent(ITBField* field, ITBProductGroupWrapper*)
{
    return field->GetFormattedContent();
}

// The handler around every cell-style operation: a TBError gives its code and message, any
// other exception the unknown-error text and kFailure.
template <typename Body>
ErrorCode Guarded(PMString* error, Body&& body)
{
    // What the body throws stops here, so the bodies below can throw TBError for a bad argument
    // while their callers see an error code and, if they passed a string, the text.
    try {
        return body();
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        if (error) {
            *error = PMString("0x53500kTBUnknownExceptionErrorStringKey");
            error->Translate();
        }
        return kFailure;
    }
}

}  // namespace

// Splits the text into style names and codes and carries them out from left to right. In
// "Body,TINT:50,TOPSTROKE:2" the style goes on first and the tint and top stroke follow on top of
// it. The two apply flags let a caller run the names or the codes alone. A failing style stops the
// call, but items already applied stay. remembered is only ever set to kTrue, so the caller must
// initialise it.
ErrorCode TBTableAttributeUtils::ApplyCellStyle(ITableModel* table, const GridAddress& cell,
                                                const PMString& cellStyleText, bool16 hostApplyFlag, PMString* error,
                                                bool16* remembered, bool16 applyStyleNames, bool16 applyCodes)
{
    if (cellStyleText.IsEmpty()) return kSuccess;
    return Guarded(error, [&]() -> ErrorCode {
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        if (!table || !spans || !table->IsValidGridAddress(cell)) throw TBError(__FILE__, __LINE__);
        // A position covered by a merged cell is refused without an error text.
        if (!spans->IsAnchor(cell)) return kFailure;
        const GridArea area = spans->GetCellArea(cell);
        std::vector<PMString> items = SplitItems(cellStyleText);
        bool hasCodes = false;
        for (const PMString& item : items) {
            PMString argument;
            if (AsCode(item, argument)) {
                hasCodes = true;
                break;
            }
        }
        // Without a code the whole text is one style name, so a name with a comma in it, such as
        // "Head, wide", stays in one piece. As soon as one item is a code, every comma separates.
        if (!hasCodes) items = {cellStyleText};

        IDataBase* db = ::GetDataBase(table);
        Utils<ITBGraphicUtils> graphics;
        if (!graphics) throw TBError(__FILE__, __LINE__);
        for (const PMString& item : items) {
            PMString argument;
            if (const Code* code = AsCode(item, argument)) {
                // A code the document cannot carry out (an unknown swatch) only has no effect.
                if (!applyCodes) continue;
                switch (code->fKind) {
                case CodeKind::kTint: ApplyCellTint(table, area, PMReal(argument.GetAsDouble())); break;
                case CodeKind::kFill: ApplyCellColor(table, area, argument); break;
                case CodeKind::kStrokeSwatch:
                    // The swatch must be found before the stroke is touched; otherwise the item is
                    // passed over and the side keeps what it has.
                    if (graphics->AquireNamedSwatch(db, argument).IsValid())
                        TBTableUtils::SetCellStrokeSwatch(table, argument, area, code->fSides);
                    break;
                case CodeKind::kStrokeWeight:
                    ApplyCellStroke(table, area, code->fSides, PMReal(argument.GetAsDouble()));
                    break;
                }
                // Results of codes are not looked at, and an error left behind by one is cleared
                // so that it does not carry over to the following items.
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                continue;
            }
            if (!applyStyleNames) continue;
            // When names are being applied, an empty item ends the call with success and the items
            // after it are not reached.
            if (item.IsEmpty()) return kSuccess;
            if (!db) throw TBError(__FILE__, __LINE__);
            const UID style = FindCellStyle(db, item);
            if (!style.IsValid()) throw TBError(kTBCellStyleNotFoundErr, item, TBTableUtils::GridAddressText(cell));
            InterfacePtr<ICommand> apply(
                TableStyleUtils::CreateApplyCellStyleCmd(::GetUIDRef(table), area, UIDRef(db, style), hostApplyFlag));
            const ErrorCode result = apply ? CmdUtils::ProcessCommand(apply) : kFailure;
            if (result != kSuccess) {
                // The host's text has to be read before the error code is cleared, because the
                // message quotes it.
                const PMString hostText = ErrorUtils::PMGetErrorString(result);
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                throw TBError(kTBCellStyleNotAppliedErr, item, TBTableUtils::GridAddressText(cell), hostText);
            }
        }
        // Only a text with codes is kept, in full as it was given, and only for callers that
        // passed remembered. The cell's label is written before the table's older entry is
        // dropped.
        if (remembered && hasCodes) {
            *remembered = kTrue;
            TBTableUtils::SetCellScriptLabel(table, cell, kRememberedStyleKey, cellStyleText);
            DropInterimRememberedStyle(table, cell);
        }
        return kSuccess;
    });
}

namespace {

// The cell's style field's content from whoever holds the field; the field found by the
// caller (null: none of that name).
template <typename Source>
ErrorCode ReapplyFromField(TBTableAttributeUtils& utils, ITableModel* table, const GridAddress& cell, Source* source,
                           PMString* error, bool16* remembered)
{
    return Guarded(error, [&]() -> ErrorCode {
        if (!source) throw TBError(__FILE__, __LINE__);
        const PMString name = utils.GetCellStyleFieldName(table, cell);
        // A cell with no style field has nothing to apply again, which is a success. A named field
        // the source lacks is an error.
        if (name.IsEmpty()) return kSuccess;
        ITBField* field = source->GetFieldByName(name);
        if (!field) throw TBError(kTBCellStyleFieldMissingErr, name, TBTableUtils::GridAddressText(cell));
        // ApplyCellStyle has a handler of its own, so its failures come back as a code with the
        // error text already filled in.
        return utils.ApplyCellStyle(table, cell, FormattedContent(field, source), kFalse, error, remembered, kTrue,
                                    kTrue);
    });
}

}  // namespace

ErrorCode TBTableAttributeUtils::ReapplyCellStyle(ITableModel* table, const GridAddress& cell,
                                                  ITBProductGroupWrapper* wrapper, PMString* error, bool16* remembered)
{
    return ReapplyFromField(*this, table, cell, wrapper, error, remembered);
}

ErrorCode TBTableAttributeUtils::ReapplyCellStyle(ITableModel* table, const GridAddress& cell, ITBRecord* record,
                                                  PMString* error, bool16* remembered)
{
    return ReapplyFromField(*this, table, cell, record, error, remembered);
}

// The cell formatting of tabular data fills with swatch names and colour values alike, which
// the host's fill takes as they are.
ErrorCode TBTableAttributeUtils::ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& swatchName)
{
    if (!table) return kFailure;
    return ProcessStyleCommand(TableCommandUtils::CreateApplyCellAttributeCmd(
        ::GetUIDRef(table), GetCellGridArea(cell), ITableCellAttributes::kFill, swatchName));
}

ErrorCode TBTableAttributeUtils::ApplyCellColor(ITableModel* table, const GridArea& area, const PMString& swatchName)
{
    Utils<ITBGraphicUtils> graphics;
    if (!table || !graphics) return kFailure;
    // Unlike the overload for a single cell, this one needs a swatch the document can supply: an
    // unknown name gives kFailure and leaves the fill alone.
    const UID swatch = graphics->AquireNamedSwatch(::GetDataBase(table), swatchName);
    if (!swatch.IsValid()) return kFailure;
    return ProcessStyleCommand(TableCommandUtils::CreateApplyCellAttributeCmd(::GetUIDRef(table), area, ITableCellAttributes::kFill,
                                                                  swatchName));
}

// The command takes the tint as text. The number is passed on without a range check.
ErrorCode TBTableAttributeUtils::ApplyCellTint(ITableModel* table, const GridArea& area, const PMReal& tint)
{
    if (!table) return kFailure;
    PMString value;
    value.AppendNumber(tint);
    return ProcessStyleCommand(
        TableCommandUtils::CreateApplyCellAttributeCmd(::GetUIDRef(table), area, ITableCellAttributes::kFillTint, value));
}

ErrorCode TBTableAttributeUtils::ApplyCellStroke(ITableModel* table, const GridArea& area, int32 sides,
                                                 const PMReal& weight)
{
    if (!table) return kFailure;
    const ErrorCode result = TBTableUtils::SetCellStrokeWeight(table, weight, area, sides);
    // The error state is cleared, but the code still goes back, so the caller can tell that the
    // stroke was not set.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Puts the remembered texts back in two passes over the table, style names first and codes second,
// so that no style applied later, to this cell or another, follows a code. The result is kSuccess
// whatever happens in single cells.
ErrorCode TBTableAttributeUtils::ApplyRememberedStyles(ITableModel* table)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!table || !spans) return kSuccess;
    // All texts are read before the first cell is styled. Cells that remember nothing hold an
    // empty text, on which ApplyCellStyle returns at once.
    std::vector<std::pair<GridAddress, PMString>> texts;
    for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea()))
        if (spans->IsAnchor(cell))
            texts.emplace_back(cell, RememberedStyle(table, cell));
    PMString ignored;
    // Errors go into a string nobody reads, so one failing cell does not stop the rest. The null
    // remembered argument keeps the labels from being written again.
    for (const auto& [cell, text] : texts) ApplyCellStyle(table, cell, text, kTrue, &ignored, nullptr, kTrue, kFalse);
    for (const auto& [cell, text] : texts) ApplyCellStyle(table, cell, text, kTrue, &ignored, nullptr, kFalse, kTrue);
    return kSuccess;
}
