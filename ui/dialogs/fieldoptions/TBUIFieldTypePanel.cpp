/*
 * Moves the field type tab's values between its widgets and the dialog's shared scratch
 * definition. InitializePanelFields fills the groups whatever the field's type is and selects the
 * type last; ApplyPanelFields reads the selected type and stores that type's group alone. The type
 * list's positions link the two: TypePositionOf turns a stored type into a position and the switch
 * in ApplyPanelFields turns it back, so both must change together. Number formats come from the
 * workspace's example list, rules from the front document and barcode swatches from the database
 * of the dialog context.
 */
#include "TBUIFieldTypePanel.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldFormatList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRuleData.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBRefCountedPtr.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/ISwatchDropDownData.h"
#include "user/CAlert.h"

#include <algorithm>
#include <memory>

REGISTER_IMPLEMENTATION(TBUIFieldFormatPanelCreator, kTBUIFieldFormatPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFieldTypePanelDataExchange, kTBUIFieldTypePanelDataExchangeImpl)

namespace {

// The user is warned of a digit beside a digit position in a custom mask, with what the mask
// writes for 1234.5; the mask is kept as given.
void WarnOfDigitLiterals(const TBNumericOptions& options)
{
    // The mask is read as UTF-8 bytes both for the test and for the message. A mask without such a
    // digit ends here, so ordinary masks raise no alert.
    const std::string mask = options.GetMask().GetUTF8String();
    if (!TBNumericOptions::HasDigitBesideDigitPosition(mask)) return;
    PMString written;
    // The real formatting code writes the sample, with no field behind it, so the message shows
    // what the mask does and not a guess at it.
    options._Apply(PMReal(1234.5), written, nullptr, static_cast<const ITBField*>(nullptr));
    const std::string text = "A digit in the mask " + mask + " is written as it stands, not a digit position (\"#\"): " +
                             "1234.5 is written \"" + written.GetUTF8String() + "\".";
    // The text is put together at run time and is no string table key, so translation is turned
    // off for it.
    CAlert::WarningAlert(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
}


// Filling and applying must use the same id for a value, or what the user sees is not what gets
// stored.
constexpr WidgetID kTypeList{0x8ccb2};
constexpr WidgetID kTypeStripWhiteSpace{0x8ccb5};
constexpr WidgetID kTypeIgnoreWhiteSpace{0x8ccce};
constexpr WidgetID kTypeWhiteSpaceList{0xe54bc};
constexpr WidgetID kTypeStyleTags{0x8cccd};
constexpr WidgetID kTypeHTMLTags{0xe5416};
constexpr WidgetID kTypePreserveFormatting{0xe542d};
constexpr WidgetID kTypeEmbedTags{0xe54aa};
constexpr WidgetID kTypeHTMLType{0x146c7d};
constexpr WidgetID kTypeHTMLFlags{0x146ce2};
constexpr WidgetID kTypeUpdatesPreserve{0x146c6c};
constexpr WidgetID kTypeUpdateWhiteSpaceList{0x146c6d};
constexpr WidgetID kTypeStripOnUpdate{0x146c7a};
constexpr WidgetID kTypeStripOnUpdateList{0x146c7b};
constexpr WidgetID kTypeHyperlinkDestination{0xe5401};
constexpr WidgetID kTypeHyperlinkLegend{0xe5402};
constexpr WidgetID kTypeImportedPath{0xe5424};
constexpr WidgetID kTypeImportedExtensions{0xe5427};
constexpr WidgetID kTypeImportFromField{0xe545c};
constexpr WidgetID kTypeImportFromFile{0xe545d};
constexpr WidgetID kTypeImportedChoose{0xe5426};
constexpr WidgetID kTypeDateInput{0xe54d1};
constexpr WidgetID kTypeDateOutput{0xe54d2};
constexpr WidgetID kTypeRecordTimestamp{0xe54d3};
constexpr WidgetID kTypeDateInputPresets{0xe54d4};
constexpr WidgetID kTypeDateOutputPresets{0xe54d5};
constexpr WidgetID kTypeBarcode{0xa426c};
constexpr WidgetID kTypeBarcodeSwatch{0xa426d};
constexpr WidgetID kTypeNumberNames{0x8cc5e};
constexpr WidgetID kTypeCurrencyNames{0x8cc5d};
constexpr WidgetID kTypeMasks{0x8cc60};
constexpr WidgetID kTypeCustomMask{0x8cc61};
constexpr WidgetID kTypeRuleName{0x146c7f};
constexpr WidgetID kTypeRuleDependencies{0x146c81};
constexpr WidgetID kTypeRuleMultiples{0xa42c5};
constexpr WidgetID kTypeTabularPreview{0x146c98};
constexpr WidgetID kTypeTabularFormat{0x146c99};
constexpr WidgetID kTypeTabularSource{0x146c9b};
constexpr WidgetID kTypeTabularFieldID{0x146ca6};
constexpr WidgetID kTypeTabularRecordID{0x146ca7};
constexpr WidgetID kTypeTabularInsertion{0xa42c6};
constexpr WidgetID kTypeTabularRule{0xa42c7};
constexpr WidgetID kTypeTabularRuleLabel{0xa42c8};
constexpr WidgetID kTypeTabularDependencies{0xa42c9};
constexpr WidgetID kTypeTabularDependenciesLabel{0xa42ca};
constexpr WidgetID kTypeTabularGroupLabel{0xa42cb};
constexpr WidgetID kTypeTabularGroupPath{0xa42cc};
constexpr WidgetID kTypeTabularOptions{0x146caf};
constexpr WidgetID kTypeTabularHTMLFlags{0xa4272};

// Stands in the custom mask box while the field has a currency, number or percentage format. It is
// stored only if the user picks the custom type, position 5, and applies the tab.
constexpr const char* kTypeDefaultCustomMask = "$###,###.##,-$###,###.##";

// The barcode list's positions.
constexpr eBarcodeType kTypeBarcodes[] = {kBarcodeEAN5,   kBarcodeEAN8,   kBarcodeEAN13,  kBarcodeEAN14, kBarcodeCode39,
                                          kBarcodeCode128, kBarcodeGS1128, kBarcodeUPCA, kBarcodeI2of5, kBarcodeDataMatrix};

// Conversion strings in the strftime manner, offered in this order by both the input and the
// output preset lists. The presets are not read on apply; the text of the two format boxes is.
constexpr const char* kTypeDateSpecifiers[] = {
    "%d-%m-%y %H:%M:%S", "%Y-%m-%d %H:%M:%S", "%y-%m-%d %H:%M:%S", "%d/%m/%Y", "%m/%d/%Y", "%d/%A/%Y", "%Ec", "%a",
    "%A", "%b", "%B", "%c", "%C", "%d", "%D", "%e", "%F", "%g", "%G", "%h", "%H", "%I", "%j", "%m", "%M", "%p", "%r",
    "%R", "%S", "%T", "%u", "%U", "%V", "%w", "%W", "%x", "%X", "%y", "%Y", "%x", "%Z"};

// The source formats of the tabular list's positions, and the column and row kinds of the
// field and record identification lists' positions.
constexpr int16 kTypeTabularFormats[] = {ITBFieldDefinition::kTabularFormatXML, ITBFieldDefinition::kTabularFormatHTML,
                                         ITBFieldDefinition::kTabularFormatDelimited};
// The index is the list position and the value is what the definition stores, so moving an entry
// changes what a choice means. The values do not ascend: a stored 10 shows at position 3, while
// position 4 stores 2.
constexpr int32 kTypeTabularFieldIDs[] = {0, 1, 6, 10, 2, 7, 11};
// Works like the field list, with the values that list leaves out: a stored 8 shows at position 2,
// and position 4 stores 5. No value is in both tables, so an id belongs to one list only.
constexpr int32 kTypeTabularRecordIDs[] = {3, 4, 8, 12, 5, 9, 13};

// The database whose swatches a barcode may take; null without one.
IDataBase* TypeSwatchDataBase(ITBUIUtils* utils)
{
    // The context is held only for this call. Without utilities or without a context the answer is
    // null, which InitializePanelFields takes as a document with no matching swatch.
    InterfacePtr<IPMUnknown> context(utils ? utils->QueryDialogContext() : nullptr);
    return context ? ::GetDataBase(context) : nullptr;
}

// The array length is deduced from the argument, so a table can grow without a count to keep in
// step here.
template <size_t N>
int32 TypePositionIn(const int32 (&values)[N], int32 value)
{
    // For the field table {0, 1, 6, 10, 2, 7, 11} the value 7 is found at position 5, and the
    // value 3 is not found.
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int32>(i);
    // No position is a valid answer for an unknown value, so callers must handle -1;
    // InitializeTabular raises it to 0 and shows the first entry.
    return -1;
}

// The caller receives a counted reference and must hold it in an InterfacePtr.
ISwatchDropDownData* QueryTypeSwatches(ITBUIUtils* utils)
{
    InterfacePtr<IControlView> widget(utils ? utils->QueryWidget(kTypeBarcodeSwatch) : nullptr);
    // The temporary pointer would release the interface at the end of the statement; forget hands
    // its reference to the caller instead.
    return widget ? InterfacePtr<ISwatchDropDownData>(widget, IID_ISWATCHDROPDOWNDATA).forget() : nullptr;
}

// Gives the type list position for the stored field type. The positions 1, 6, 11 and 13 are not
// used here, so the numbers must be taken from the list as it stands and not counted through.
int32 TypePositionOf(ITBUIFieldFormatDlgData* data)
{
    switch (data->GetType()) {
        case ITBFieldDefinition::kAlpha: return 0;
        case ITBFieldDefinition::kHyperlink: return 7;
        case ITBFieldDefinition::kImportedText: return 8;
        case ITBFieldDefinition::kDateTime: return 9;
        case ITBFieldDefinition::kFormattingRule: return 12;
        case ITBFieldDefinition::kTabular: return 14;
        case ITBFieldDefinition::kBarcode: return 10;
        default: break;
    }
    // A type without a case above is treated as numeric, and its format category picks the entry:
    // currency gives 4, custom 5, percentage 3, and the rest, plain numbers among them, give 2.
    switch (data->GetNumericOptions().GetCategory()) {
        case TBNumericOptions::kFormatCategoryCurrency: return 4;
        case TBNumericOptions::kFormatCategoryCustom: return 5;
        case TBNumericOptions::kFormatCategoryPercentage: return 3;
        default: return 2;
    }
}

}  // namespace

// The example formats hang on the session's workspace, not on a document, so they are there with
// no document open. The caller owns the returned reference; null means that the session, the
// workspace or the list was not to be had.
ITBFieldFormatList* TBUIFieldTypePanelDataExchange::QueryExampleFormats()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return workspace ? InterfacePtr<ITBFieldFormatList>(workspace, IID_ITBFIELDFORMATLIST).forget() : nullptr;
}

// The delete stands in this file because TBNumericOptions is a complete type here; deleting
// through an incomplete type would not be sure to run its destructor.
void TBUIFieldTypePanelDataExchange::OptionsDeleter::operator()(TBNumericOptions* options) const
{
    delete options;
}

// The result owns the new options and frees them when it leaves scope. It is empty without the
// class factory, so callers test it before use: InitializeNumberFormats then selects nothing, and
// ApplyNumberFormat leaves the field's format as it was.
TBUIFieldTypePanelDataExchange::Options TBUIFieldTypePanelDataExchange::NewOptions()
{
    Utils<ITBClassFactory> factory;
    return Options(factory ? factory->NewNumericOptions() : nullptr);
}

// Copies the named rule of the front document into the given rule object and, if asked, lists the
// document's rule names. It answers false only when there is a document but no rules manager. With
// no document, an empty name or an unknown name it answers true and leaves the rule in its reset
// state.
bool TBUIFieldTypePanelDataExchange::LoadFrontDocumentRule(ITBRuleData* rule, const PMString& name,
                                                           K2Vector<WideString>* names)
{
    // Reset comes before each way out, so that a rule loaded earlier cannot pass for the one asked
    // for now.
    rule->Reset(kTrue);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    if (!document) return true;
    IDataBase* db = ::GetDataBase(document);
    // The rules manager belongs to the document and is reached through the root object of its
    // database.
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) return false;
    // The names are optional; a caller that wants only the rule's data passes null.
    if (names) rules->GetRulesList(*names, nullptr);
    // An empty name is not looked up at all and counts as no rule.
    InterfacePtr<ITBRuleData> named(name.IsEmpty() ? nullptr : rules->QueryRuleByName(name, nullptr, nullptr));
    if (named) rule->Copy(named);
    return true;
}

RsrcID TBUIFieldFormatPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFieldTypePanelRsrcID;
}

// Shows the stored text options and opens or closes the widgets that depend on them. Closing a
// widget does not clear it: its stored value is still shown, and ApplyPanelFields reads it back
// like the others.
void TBUIFieldTypePanelDataExchange::InitializeTextOptions(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const ITBTextOptions& text = data->GetTextOptions();
    // This one flag comes from the field definition itself; the other values of the group come
    // from its text options.
    utils->SetChecked(kTypeStripWhiteSpace, data->GetStripWhiteSpace() ? kTrue : kFalse, kTrue);
    utils->SetChecked(kTypeIgnoreWhiteSpace, text.GetIgnoreWhiteSpaceChanges() ? kTrue : kFalse, kTrue);
    const bool16 styleTags = text.GetContentHasStyleTags() ? kTrue : kFalse;
    const bool16 htmlTags = text.GetContentHasHTMLTags() ? kTrue : kFalse;
    utils->SetChecked(kTypeStyleTags, styleTags, kTrue);
    utils->SetChecked(kTypeHTMLTags, htmlTags, kTrue);
    utils->SetChecked(kTypePreserveFormatting, text.GetPreserveLocalFormattingOnUpdate() ? kTrue : kFalse, kTrue);
    utils->SetChecked(kTypeEmbedTags, text.GetEmbedTagsInContent() ? kTrue : kFalse, kTrue);
    utils->SetUntranslatedText(kTypeWhiteSpaceList, text.GetWhiteSpaceMetaList(), kTrue);
    utils->SetChecked(kTypeUpdatesPreserve, text.GetUpdatesPreserveWhitespace() ? kTrue : kFalse, kTrue);
    utils->SetUntranslatedText(kTypeUpdateWhiteSpaceList, text.GetUpdateWhiteSpaceMetaList(), kTrue);
    utils->SetChecked(kTypeStripOnUpdate, text.GetStripOnUpdateDataSource() ? kTrue : kFalse, kTrue);
    utils->SetUntranslatedText(kTypeStripOnUpdateList, text.GetStripOnUpdateDataSourceMetaList(), kTrue);
    // Style tags are the head of a chain: without them the HTML tags, preserve and embed boxes are
    // closed. With style tags on and HTML tags off, the HTML box is open but the HTML type list
    // and the flags stay closed.
    utils->EnableWidget(kTypeHTMLTags, styleTags);
    utils->EnableWidget(kTypePreserveFormatting, styleTags);
    utils->EnableWidget(kTypeEmbedTags, styleTags);
    // Each of the three white space lists is open only while its own check box is on.
    utils->EnableWidget(kTypeWhiteSpaceList, text.GetIgnoreWhiteSpaceChanges() ? kTrue : kFalse);
    utils->EnableWidget(kTypeUpdateWhiteSpaceList, text.GetUpdatesPreserveWhitespace() ? kTrue : kFalse);
    utils->EnableWidget(kTypeStripOnUpdateList, text.GetStripOnUpdateDataSource() ? kTrue : kFalse);
    utils->EnableWidget(kTypeHTMLType, styleTags && htmlTags);
    const int32 html = text.GetHTMLType();
    // The list index is the enum's value, which ApplyPanelFields casts back. A stored value
    // outside 0 to 2, such as 3, shows the first entry.
    utils->SelectIndex(kTypeHTMLType, html >= 0 && html <= 2 ? html : 0, kTrue, kTrue);
    utils->EnableWidget(kTypeHTMLFlags, styleTags && htmlTags && html == ITBTextOptions::kHTMLTypeEN);
}

// Fills the name and mask lists from the example formats, then selects the entry that fits the
// field's own format. It can also change the shared data: a format the list does not know is
// turned into a custom one. It runs for text and other fields too, so that the group is ready if
// the user switches to a number type.
void TBUIFieldTypePanelDataExchange::InitializeNumberFormats(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(QueryExampleFormats());
    if (!utils || !formats) return;
    utils->ClearList(kTypeCurrencyNames);
    utils->ClearList(kTypeNumberNames);
    utils->ClearList(kTypeMasks);
    // Name lists count their own category only. With a currency format followed by two number
    // formats, the number names get indexes 0 and 1, while the mask list gets all three at 0 to 2.
    for (int32 i = 0; i < formats->Length(); ++i) {
        const TBNumericOptions& entry = formats->GetByIndex(i);
        if (entry.GetCategory() == TBNumericOptions::kFormatCategoryNumber)
            utils->AddString(kTypeNumberNames, entry.GetName(), kFalse, kTrue);
        else if (entry.GetCategory() == TBNumericOptions::kFormatCategoryCurrency)
            utils->AddString(kTypeCurrencyNames, entry.GetName(), kFalse, kTrue);
        // Masks are added whatever the category, so a percentage format appears in this list
        // although neither name list takes it.
        utils->AddString(kTypeMasks, TBUIUntranslated(entry.GetMask()), kFalse, kTrue);
    }
    Options fresh = NewOptions();
    if (!fresh) return;
    const TBNumericOptions& current = data->GetNumericOptions();
    // The rewrite to the custom category also settles the type shown: InitializePanelFields calls
    // TypePositionOf later, so a number format with an unknown mask appears at position 5 and not
    // at 2. On a match the stored options stay untouched.
    if (!formats->FindMatch(current, *fresh)) {
        // A format the list does not hold is the field's own mask.
        fresh->SetCategory(current.GetCategory());
        fresh->SetMask(current.GetMask());
        fresh->SetName(current.GetName());
        fresh->SetCategory(TBNumericOptions::kFormatCategoryCustom);
        data->SetNumericOptions(*fresh);
    }
    // Read again from the shared data, because the step above may have replaced the format with a
    // custom one.
    const TBNumericOptions& options = data->GetNumericOptions();
    int32 position = formats->FindIndexByNameAndCategory(options.GetName(), options.GetCategory());
    // A negative result means that no entry has this name and category; the first entry is then
    // selected so that the list is not left without a choice.
    if (position < 0) position = 0;
    const PMString defaultMask = TBUIUntranslated(PMString(kTypeDefaultCustomMask));
    // One list gets the found position and the others go to their first entry. Only a custom
    // format puts its own mask into the mask box.
    switch (options.GetCategory()) {
        case TBNumericOptions::kFormatCategoryCurrency:
            utils->SelectIndex(kTypeNumberNames, 0, kTrue, kTrue);
            utils->SelectIndex(kTypeCurrencyNames, position, kTrue, kTrue);
            utils->SelectIndex(kTypeMasks, 0, kTrue, kTrue);
            utils->SetUntranslatedText(kTypeCustomMask, defaultMask, kTrue);
            break;
        case TBNumericOptions::kFormatCategoryCustom:
            utils->SelectIndex(kTypeNumberNames, 0, kTrue, kTrue);
            utils->SelectIndex(kTypeCurrencyNames, 0, kTrue, kTrue);
            utils->SelectIndex(kTypeMasks, 0, kTrue, kTrue);
            utils->SetUntranslatedText(kTypeCustomMask, options.GetMask(), kTrue);
            break;
        // Percentages have no name list of their own and share the number names, just as
        // ApplyNumberFormat reads that list for both.
        case TBNumericOptions::kFormatCategoryNumber:
        case TBNumericOptions::kFormatCategoryPercentage:
            utils->SelectIndex(kTypeNumberNames, position, kTrue, kTrue);
            utils->SelectIndex(kTypeCurrencyNames, 0, kTrue, kTrue);
            utils->SelectIndex(kTypeMasks, 0, kTrue, kTrue);
            utils->SetUntranslatedText(kTypeCustomMask, defaultMask, kTrue);
            break;
        default:
            break;
    }
}

// Returns 0 when there is no shared data or no scratch definition, and 1 otherwise. The groups are
// filled before the type is selected, and InitializeNumberFormats must have run by then because it
// can change the category that decides the position.
int16 TBUIFieldTypePanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!definition) return 0;
    InitializeTextOptions(data);
    InitializeNumberFormats(data);
    // The two calls above look up the utilities themselves and return without them, so a panel
    // that lacks them counts as filled and not as failed.
    if (!utils) return 1;
    utils->SetUntranslatedText(kTypeHyperlinkDestination, data->GetHyperlinkDestination(), kTrue);
    utils->SetUntranslatedText(kTypeHyperlinkLegend, data->GetHyperlinkLegend(), kTrue);
    utils->SetUntranslatedText(kTypeImportedPath, data->GetImportedTextPath(), kTrue);
    utils->SetUntranslatedText(kTypeImportedExtensions, data->GetImportedTextExtensions(), kTrue);
    // The two buttons form a pair in which 2 is on and 0 is off. They are set from one flag with
    // opposite states, so exactly one is on, and applying needs to read only the first.
    utils->SetCheckState(kTypeImportFromField, data->GetImportTextFromField() ? 2 : 0, kTrue);
    utils->SetCheckState(kTypeImportFromFile, data->GetImportTextFromField() ? 0 : 2, kTrue);
    // The choose button is open only if the field already has a path.
    utils->EnableWidget(kTypeImportedChoose, !data->GetImportedTextPath().IsEmpty());

    utils->SetUntranslatedText(kTypeDateInput, data->GetDateTimeInputFormat(), kTrue);
    utils->SetUntranslatedText(kTypeDateOutput, data->GetDateTimeOutputFormat(), kTrue);
    utils->SetChecked(kTypeRecordTimestamp, data->GetIsRecordTimestamp() ? kTrue : kFalse, kTrue);
    // One set of strings serves both preset lists. Each list is cleared first, so that filling the
    // panel a second time does not double the entries.
    K2Vector<PMString> specifiers;
    for (const char* specifier : kTypeDateSpecifiers) specifiers.push_back(TBUIUntranslated(PMString(specifier)));
    utils->ClearList(kTypeDateOutputPresets);
    utils->AddStrings(kTypeDateOutputPresets, specifiers, kTrue);
    utils->ClearList(kTypeDateInputPresets);
    utils->AddStrings(kTypeDateInputPresets, specifiers, kTrue);
    utils->ApplySuppressedUIToPanel();

    InitializeRule(data);
    InitializeTabular(data);

    // A barcode type that is not in the table keeps position 0 and shows as EAN 5.
    int32 barcode = 0;
    for (int32 i = 0; i < static_cast<int32>(std::size(kTypeBarcodes)); ++i)
        if (kTypeBarcodes[i] == definition->GetBarcodeType()) barcode = i;
    utils->SelectIndex(kTypeBarcode, barcode, kTrue, kTrue);
    // A swatch the document lacks shows as none, so that OK keeps its name.
    if (InterfacePtr<ISwatchDropDownData> swatches(QueryTypeSwatches(utils)); swatches) {
        IDataBase* db = TypeSwatchDataBase(utils);
        swatches->SetSwatchList(db, ISwatchDropDownData::kColorSwatchKind, kTrue);
        InterfacePtr<ISwatchList> list(db ? SwatchUtils::QuerySwatchList(db) : nullptr);
        // Without a database, or without a swatch list in it, the id is invalid and the list falls
        // back to its first entry, the same as for a name that is not found.
        const UID named = list ? list->FindSwatch(definition->GetBarcodeSwatchName()) : kInvalidUID;
        if (named.IsValid())
            swatches->SelectSwatch(named, kTrue);
        else
            utils->SelectIndex(kTypeBarcodeSwatch, 0, kTrue, kTrue);
    }

    // Last, once every group holds its values.
    utils->SelectIndex(kTypeList, TypePositionOf(data), kTrue, kTrue);
    return 1;
}

// Stores the format for the type positions 2 to 5; other positions change nothing. The type itself
// is left to ApplyPanelFields, which sets it to numeric before it calls this.
void TBUIFieldTypePanelDataExchange::ApplyNumberFormat(ITBUIFieldFormatDlgData* data, int32 position)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(QueryExampleFormats());
    if (!formats) return;
    if (position == 2 || position == 3) {
        // The selected index is a count within the category, not within the whole format list.
        // Index 1 of the number names asks for n = 1 among the number formats at position 2, and
        // for n = 1 among the percentages at position 3.
        const int32 n = utils ? utils->GetSelectedIndex(kTypeNumberNames) : -1;
        data->SetNumericOptions(formats->GetNthOneOfThisCategory(
            n, position == 2 ? TBNumericOptions::kFormatCategoryNumber : TBNumericOptions::kFormatCategoryPercentage));
    } else if (position == 4) {
        const int32 n = utils ? utils->GetSelectedIndex(kTypeCurrencyNames) : -1;
        data->SetNumericOptions(formats->GetNthOneOfThisCategory(n, TBNumericOptions::kFormatCategoryCurrency));
    } else if (position == 5) {
        // A custom format is built anew, without a name and with the text of the mask box, so
        // nothing of the earlier format stays behind.
        Options custom = NewOptions();
        if (!custom) return;
        custom->SetName(PMString());
        custom->SetCategory(TBNumericOptions::kFormatCategoryCustom);
        custom->SetMask(utils ? TBUIUntranslated(utils->GetText(kTypeCustomMask)) : PMString());
        data->SetNumericOptions(*custom);
        // The warning follows the storing and uses the stored options, so it describes the format
        // the field now has and does not stop the apply.
        WarnOfDigitLiterals(data->GetNumericOptions());
    }
}

// Stores the selected type and its widgets in the scratch definition. It returns 1 when that is
// done and 0 when the tab could not be stored; the widgets of the types not selected are not read.
int16 TBUIFieldTypePanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!definition) return 0;
    // Without the utilities the position is -1, which the text branch below turns into a failure
    // before it touches any option.
    const int32 position = utils ? utils->GetSelectedIndex(kTypeList) : -1;
    // Text is the first entry, and a list without a selection counts as text too. This branch
    // returns by itself and needs no example formats, so a text field can be stored even when that
    // list is missing.
    if (position <= 0) {
        if (!utils) return 0;
        // The options are edited in place through the pointer, so no later call is needed to write
        // them back.
        ITBTextOptions* text = data->GetTextOptionsPtr();
        text->SetPreserveLocalFormattingOnUpdate(utils->IsChecked(kTypePreserveFormatting));
        text->SetIgnoreWhiteSpaceChanges(utils->IsChecked(kTypeIgnoreWhiteSpace));
        text->SetContentHasStyleTags(utils->IsChecked(kTypeStyleTags));
        text->SetEmbedTagsInContent(utils->IsChecked(kTypeEmbedTags));
        text->SetWhiteSpaceMetaList(TBUIUntranslated(utils->GetText(kTypeWhiteSpaceList)));
        text->SetContentHasHTMLTags(utils->IsChecked(kTypeHTMLTags));
        text->SetUpdatesPreserveWhitespace(utils->IsChecked(kTypeUpdatesPreserve));
        text->SetUpdateWhiteSpaceMetaList(TBUIUntranslated(utils->GetText(kTypeUpdateWhiteSpaceList)));
        text->SetStripOnUpdateDataSource(utils->IsChecked(kTypeStripOnUpdate));
        text->SetStripOnUpdateDataSourceMetaList(TBUIUntranslated(utils->GetText(kTypeStripOnUpdateList)));
        const int32 html = utils->GetSelectedIndex(kTypeHTMLType);
        // An index outside 0 to 2 leaves the stored HTML type as it was, so a list with no
        // selection does not overwrite it.
        if (html >= 0 && html <= 2) text->SetHTMLType(static_cast<ITBTextOptions::eHTMLType>(html));
        data->SetType(ITBFieldDefinition::kAlpha);
        data->SetStripWhiteSpace(utils->IsChecked(kTypeStripWhiteSpace));
        return 1;
    }
    // Checked before anything changes: without the list the field stays as it was.
    InterfacePtr<ITBFieldFormatList> formats(QueryExampleFormats());
    if (!formats) {
        CAlert::ErrorAlert(PMString("0x53500kTBExampleFormatsMissingKey"));
        return 0;
    }
    if ((position == 8 || position == 9 || position == 12 || position == 14) && !utils) return 0;
    // Numeric is set first because positions 2 to 5 rely on it; the other cases replace it with
    // their own type. A position that has no case, such as 6, keeps numeric and the number format
    // the field had.
    data->SetType(ITBFieldDefinition::kNumeric);
    switch (position) {
        case 2:
        case 3:
        case 4:
        case 5:
            ApplyNumberFormat(data, position);
            break;
        case 7:
            data->SetType(ITBFieldDefinition::kHyperlink);
            data->SetHyperlinkDestination(
                TBUIUntranslated(utils ? utils->GetText(kTypeHyperlinkDestination) : PMString()));
            data->SetHyperlinkLegend(TBUIUntranslated(utils ? utils->GetText(kTypeHyperlinkLegend) : PMString()));
            break;
        case 8:
            data->SetType(ITBFieldDefinition::kImportedText);
            data->SetImportedTextPath(TBUIUntranslated(utils->GetText(kTypeImportedPath)));
            data->SetImportedTextExtensions(TBUIUntranslated(utils->GetText(kTypeImportedExtensions)));
            // Only the first button of the pair is read; 2 means on, and any other state stores 0,
            // import from a file.
            data->SetImportTextFromField(utils->GetCheckState(kTypeImportFromField) == 2 ? 1 : 0);
            break;
        case 9:
            data->SetType(ITBFieldDefinition::kDateTime);
            data->SetDateTimeInputFormat(TBUIUntranslated(utils->GetText(kTypeDateInput)));
            data->SetDateTimeOutputFormat(TBUIUntranslated(utils->GetText(kTypeDateOutput)));
            data->SetIsRecordTimestamp(utils->IsChecked(kTypeRecordTimestamp));
            break;
        case 10: {
            data->SetType(ITBFieldDefinition::kBarcode);
            const int32 barcode = utils ? utils->GetSelectedIndex(kTypeBarcode) : 0;
            // Index 0 and anything out of range give EAN 5, the table's first entry. Index 4 gives
            // Code 39, and 9, the last one, gives Data Matrix.
            definition->SetBarcodeType(barcode >= 1 && barcode <= 9 ? kTypeBarcodes[barcode] : kBarcodeEAN5);
            InterfacePtr<ISwatchDropDownData> swatches(QueryTypeSwatches(utils));
            const UID chosen = swatches ? swatches->GetSelectedSwatch() : kInvalidUID;
            // The swatch is opened only for a valid id, which also proves that the swatch list was
            // found, so its database can be asked for here.
            InterfacePtr<ISwatch> swatch(
                chosen.IsValid() ? InterfacePtr<ISwatch>(swatches->GetDataBase(), chosen, IID_ISWATCH).forget()
                                 : nullptr);
            // The name is written only when a swatch could be opened. With none selected the old
            // name stays, which keeps a swatch that the current document lacks.
            if (swatch) definition->SetBarcodeSwatchName(TBUIUntranslated(swatch->GetName()));
            break;
        }
        case 12:
            data->SetType(ITBFieldDefinition::kFormattingRule);
            data->SetRuleName(TBUIUntranslated(utils->GetText(kTypeRuleName)));
            data->SetRuleDependencies(TBUIUntranslated(utils->GetText(kTypeRuleDependencies)));
            data->SetRuleMultiples(utils->IsChecked(kTypeRuleMultiples));
            break;
        case 14:
            // ApplyTabular sets the field type itself, along with the rest of its group.
            ApplyTabular(data);
            break;
        default:
            break;
    }
    return 1;
}

// Fills the rule group: the front document's rule names, the field's rule, its dependencies and
// the multiples flag. The panel's own rule object is loaded on the way with the data of the
// field's rule.
void TBUIFieldTypePanelDataExchange::InitializeRule(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBRuleData> rule(this, IID_ITBRULEDATA);
    if (!utils || !rule) return;
    utils->ClearList(kTypeRuleName);
    const PMString& name = data->GetRuleName();
    K2Vector<WideString> names;
    // False means that the document has no rules manager; the list then stays empty and the rest
    // of the group is not filled. With no document at all the answer is true with no names, so the
    // field's own rule is still shown.
    if (!LoadFrontDocumentRule(rule, name, &names)) return;
    for (const WideString& each : names) utils->AddWideString(kTypeRuleName, each, kFalse, kFalse);
    // A rule the document no longer has still shows, so that OK keeps it.
    const WideString wide(name);
    // With the names A and B in the document and C in the field, the list becomes A, B, C. An
    // empty name adds no entry.
    if (!name.IsEmpty() && std::find(names.begin(), names.end(), wide) == names.end())
        utils->AddString(kTypeRuleName, TBUIUntranslated(name), kFalse, kFalse);
    utils->SetUntranslatedText(kTypeRuleName, name, kTrue);
    utils->SetUntranslatedText(kTypeRuleDependencies, data->GetRuleDependencies(), kTrue);
    utils->SetChecked(kTypeRuleMultiples, data->GetRuleMultiples() ? kTrue : kFalse, kTrue);
}

// Builds the preview table and fills the tabular group from the definition. The preview uses the
// stored definition and not the widgets, so it can come before they are filled.
void TBUIFieldTypePanelDataExchange::InitializeTabular(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> preview(utils ? utils->QueryWidget(kTypeTabularPreview) : nullptr);
    InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
    ITBFieldDefinition* definition = data->GetFieldDefinition();
    // The table is reached through the utilities and the preview widget, so a table that is there
    // proves the utilities are there as well, and the lines below use them without a test.
    if (!table || !definition) return;
    RefreshTabularPreview(data, utils, table);

    // A source format that is not in the table shows as position 0, XML.
    int32 format = 0;
    for (int32 i = 0; i < 3; ++i)
        if (kTypeTabularFormats[i] == definition->GetTabularSourceFormat()) format = i;
    utils->SelectIndex(kTypeTabularFormat, format, kTrue, kTrue);
    const int16 source = definition->GetTabularSourceType();
    utils->SelectIndex(kTypeTabularSource, source >= 0 && source <= 2 ? source : 0, kTrue, kTrue);
    // The stored value is passed on as it is: both the list and EnableTabularSource treat anything
    // but 1 and 2 as 0, so the open widgets fit the entry shown.
    EnableTabularSource(utils, source);

    // An unknown id gives -1, which is raised to 0, the first entry. A stored field id of 6 shows
    // at position 2.
    utils->SelectIndex(kTypeTabularFieldID,
                       std::max(0, TypePositionIn(kTypeTabularFieldIDs, definition->GetTabularFieldID())), kTrue,
                       kTrue);
    utils->SelectIndex(kTypeTabularRecordID,
                       std::max(0, TypePositionIn(kTypeTabularRecordIDs, definition->GetTabularRecordID())), kTrue,
                       kTrue);

    const TBTabularFieldOptions& options = definition->GetTabularFieldOptions();
    const int32 insertion = options.GetInsertion();
    utils->SelectIndex(kTypeTabularInsertion, insertion == 1 || insertion == 2 ? insertion : 0, kTrue, kTrue);
    // The formatting rule and its dependencies are open for insertions other than kInsertTable.
    // Their texts are filled in either way.
    EnableTabularInsertion(utils, insertion != TBTabularFieldOptions::kInsertTable);
    utils->EnableWidget(kTypeTabularHTMLFlags, kTrue);
    utils->SetUntranslatedText(kTypeTabularRule, options.GetFormattingRule(), kTrue);
    utils->SetUntranslatedText(kTypeTabularDependencies, options.GetDependencies(), kTrue);
    utils->SetUntranslatedText(kTypeTabularGroupPath, options.GetGroupPath(), kTrue);
}

// Stores the tabular group. It uses the utilities and the definition without a test, so it must be
// called only after ApplyPanelFields has made sure of both.
void TBUIFieldTypePanelDataExchange::ApplyTabular(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data->GetFieldDefinition();
    data->SetType(ITBFieldDefinition::kTabular);
    const int32 format = utils->GetSelectedIndex(kTypeTabularFormat);
    // Formats 1 and 2 come from the table; index 0, no selection and anything else store XML.
    definition->SetTabularSourceFormat(format == 1 || format == 2 ? kTypeTabularFormats[format]
                                                                  : ITBFieldDefinition::kTabularFormatXML);
    const int32 source = utils->GetSelectedIndex(kTypeTabularSource);
    definition->SetTabularSourceType(static_cast<int16>(source == 1 || source == 2 ? source : 0));
    const int32 record = utils->GetSelectedIndex(kTypeTabularRecordID);
    // Position 3 stores 12. Anything outside the seven entries stores 3, the value of the first
    // entry, so the id always comes from the table.
    definition->SetTabularRecordID(record >= 0 && record < 7 ? kTypeTabularRecordIDs[record] : 3);
    // The options are changed in a copy and written back only if the copy is marked as changed, so
    // the definition is not set needlessly.
    TBTabularFieldOptions options = definition->GetTabularFieldOptions();
    const int32 insertion = utils->GetSelectedIndex(kTypeTabularInsertion);
    options.SetInsertion(insertion == 1 || insertion == 2 ? insertion : 0);
    options.SetFormattingRule(TBUIUntranslated(utils->GetText(kTypeTabularRule)));
    options.SetDependencies(TBUIUntranslated(utils->GetText(kTypeTabularDependencies)));
    options.SetGroupPath(TBUIUntranslated(utils->GetText(kTypeTabularGroupPath)));
    if (options.fChanged) definition->SetTabularFieldOptions(options);
    const int32 field = utils->GetSelectedIndex(kTypeTabularFieldID);
    // Follows the same pattern as the record id: position 5 stores 7, and no selection stores 0,
    // the first entry's value.
    definition->SetTabularFieldID(field >= 0 && field < 7 ? kTypeTabularFieldIDs[field] : 0);
}

// Opens the widgets that belong to a source. For 0 the format and the options are open; for 1 the
// options alone; for 2 the group path with its label alone. Other values count as 0, and the field
// and record lists are open for each source.
void TBUIFieldTypePanelDataExchange::EnableTabularSource(ITBUIUtils* utils, int32 source)
{
    const bool16 content = source != 1 && source != 2 ? kTrue : kFalse;
    utils->EnableWidget(kTypeTabularFormat, content);
    utils->EnableWidget(kTypeTabularFieldID, kTrue);
    utils->EnableWidget(kTypeTabularRecordID, kTrue);
    utils->EnableWidget(kTypeTabularOptions, source != 2 ? kTrue : kFalse);
    utils->EnableWidget(kTypeTabularGroupLabel, source == 2 ? kTrue : kFalse);
    utils->EnableWidget(kTypeTabularGroupPath, source == 2 ? kTrue : kFalse);
}

// The labels are switched together with their boxes, so that a closed box does not sit beside a
// label that looks active.
void TBUIFieldTypePanelDataExchange::EnableTabularInsertion(ITBUIUtils* utils, bool16 enable)
{
    for (const WidgetID& id :
         {kTypeTabularRule, kTypeTabularRuleLabel, kTypeTabularDependencies, kTypeTabularDependenciesLabel})
        utils->EnableWidget(id, enable);
}

// Rebuilds the preview rows from the scratch definition and the sample field, then redraws the
// table. It reads no widgets, so a change the user has made shows up only once it is stored in the
// definition.
void TBUIFieldTypePanelDataExchange::RefreshTabularPreview(ITBUIFieldFormatDlgData* data, ITBUIUtils*,
                                                           ITBTableController* table)
{
    ITBField* sample = data->GetField();
    // Without a sample field the content is empty, and the component is still asked for.
    const WideString content(sample ? sample->GetFormattedContent() : PMString());
    InterfacePtr<ITBProject> project(data->GetProject(), IID_ITBPROJECT);
    Utils<ITBClassFactory> factory;
    // The rows hold the component; this reference ends here.
    TBRefCountedPtr<ITBTableComponent> component(
        factory ? factory->QueryNewTabularComponent(table, project, data->GetRecord(), sample,
                                                    data->GetFieldDefinition(), content, 0)
                : nullptr,
        kFalse);
    // The redraw comes last, after the component has been made for the table. A table without this
    // interface is left as it is.
    InterfacePtr<ITBUITableController> ui(table, IID_ITBUITABLECONTROLLER);
    if (ui) ui->ForceRedraw(nullptr, kTrue);
}
