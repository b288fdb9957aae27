#include "TBUIFieldTypePanel.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldFormatList.h"
#include "ITBTextOptions.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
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

#include <memory>

REGISTER_IMPLEMENTATION(TBUIFieldFormatPanelCreator, kTBUIFieldFormatPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFieldTypePanelDataExchange, kTBUIFieldTypePanelDataExchangeImpl)

namespace {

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

constexpr const char* kTypeDefaultCustomMask = "$###,###.##,-$###,###.##";

// The barcode list's positions.
constexpr eBarcodeType kTypeBarcodes[] = {kBarcodeEAN5,   kBarcodeEAN8,   kBarcodeEAN13,  kBarcodeEAN14, kBarcodeCode39,
                                          kBarcodeCode128, kBarcodeGS1128, kBarcodeUPCA, kBarcodeI2of5, kBarcodeDataMatrix};

constexpr const char* kTypeDateSpecifiers[] = {
    "%d-%m-%y %H:%M:%S", "%Y-%m-%d %H:%M:%S", "%y-%m-%d %H:%M:%S", "%d/%m/%Y", "%m/%d/%Y", "%d/%A/%Y", "%Ec", "%a",
    "%A", "%b", "%B", "%c", "%C", "%d", "%D", "%e", "%F", "%g", "%G", "%h", "%H", "%I", "%j", "%m", "%M", "%p", "%r",
    "%R", "%S", "%T", "%u", "%U", "%V", "%w", "%W", "%x", "%X", "%y", "%Y", "%x", "%Z"};

// The front document's database, whose swatches a barcode may take; null without one.
IDataBase* TypeSwatchDataBase()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    return document ? document->GetDocWorkSpace().GetDataBase() : nullptr;
}

ISwatchDropDownData* QueryTypeSwatches(ITBUIUtils* utils)
{
    InterfacePtr<IControlView> widget(utils ? utils->QueryWidget(kTypeBarcodeSwatch) : nullptr);
    return widget ? InterfacePtr<ISwatchDropDownData>(widget, IID_ISWATCHDROPDOWNDATA).forget() : nullptr;
}

ITBFieldFormatList* QueryTypeExampleFormats()
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    return workspace ? InterfacePtr<ITBFieldFormatList>(workspace, IID_ITBFIELDFORMATLIST).forget() : nullptr;
}

struct TypeOptionsDeleter {
    void operator()(TBNumericOptions* options) const { delete options; }
};
using TypeOptions = std::unique_ptr<TBNumericOptions, TypeOptionsDeleter>;

TypeOptions NewTypeOptions()
{
    Utils<ITBClassFactory> factory;
    return TypeOptions(factory ? factory->NewNumericOptions() : nullptr);
}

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
    switch (data->GetNumericOptions().GetCategory()) {
        case TBNumericOptions::kFormatCategoryCurrency: return 4;
        case TBNumericOptions::kFormatCategoryCustom: return 5;
        case TBNumericOptions::kFormatCategoryPercentage: return 3;
        default: return 2;
    }
}

}  // namespace

RsrcID TBUIFieldFormatPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFieldTypePanelRsrcID;
}

void TBUIFieldTypePanelDataExchange::InitializeTextOptions(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const ITBTextOptions& text = data->GetTextOptions();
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
    utils->EnableWidget(kTypeHTMLTags, styleTags);
    utils->EnableWidget(kTypePreserveFormatting, styleTags);
    utils->EnableWidget(kTypeEmbedTags, styleTags);
    utils->EnableWidget(kTypeWhiteSpaceList, text.GetIgnoreWhiteSpaceChanges() ? kTrue : kFalse);
    utils->EnableWidget(kTypeUpdateWhiteSpaceList, text.GetUpdatesPreserveWhitespace() ? kTrue : kFalse);
    utils->EnableWidget(kTypeStripOnUpdateList, text.GetStripOnUpdateDataSource() ? kTrue : kFalse);
    utils->EnableWidget(kTypeHTMLType, styleTags && htmlTags);
    const int32 html = text.GetHTMLType();
    utils->SelectIndex(kTypeHTMLType, html >= 0 && html <= 2 ? html : 0, kTrue, kTrue);
    utils->EnableWidget(kTypeHTMLFlags, styleTags && htmlTags && html == ITBTextOptions::kHTMLTypeEN);
}

void TBUIFieldTypePanelDataExchange::InitializeNumberFormats(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(QueryTypeExampleFormats());
    if (!utils || !formats) return;
    utils->ClearList(kTypeCurrencyNames);
    utils->ClearList(kTypeNumberNames);
    utils->ClearList(kTypeMasks);
    for (int32 i = 0; i < formats->Length(); ++i) {
        const TBNumericOptions& entry = formats->GetByIndex(i);
        if (entry.GetCategory() == TBNumericOptions::kFormatCategoryNumber)
            utils->AddString(kTypeNumberNames, entry.GetName(), kFalse, kTrue);
        else if (entry.GetCategory() == TBNumericOptions::kFormatCategoryCurrency)
            utils->AddString(kTypeCurrencyNames, entry.GetName(), kFalse, kTrue);
        utils->AddString(kTypeMasks, TBUIUntranslated(entry.GetMask()), kFalse, kTrue);
    }
    TypeOptions fresh = NewTypeOptions();
    if (!fresh) return;
    const TBNumericOptions& current = data->GetNumericOptions();
    if (!formats->FindMatch(current, *fresh)) {
        // A format the list does not hold is the field's own mask.
        fresh->SetCategory(current.GetCategory());
        fresh->SetMask(current.GetMask());
        fresh->SetName(current.GetName());
        fresh->SetCategory(TBNumericOptions::kFormatCategoryCustom);
        data->SetNumericOptions(*fresh);
    }
    const TBNumericOptions& options = data->GetNumericOptions();
    int32 position = formats->FindIndexByNameAndCategory(options.GetName(), options.GetCategory());
    if (position < 0) position = 0;
    const PMString defaultMask = TBUIUntranslated(PMString(kTypeDefaultCustomMask));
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

int16 TBUIFieldTypePanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!definition) return 0;
    InitializeTextOptions(data);
    InitializeNumberFormats(data);
    if (!utils) return 1;
    utils->SetUntranslatedText(kTypeHyperlinkDestination, data->GetHyperlinkDestination(), kTrue);
    utils->SetUntranslatedText(kTypeHyperlinkLegend, data->GetHyperlinkLegend(), kTrue);
    utils->SetUntranslatedText(kTypeImportedPath, data->GetImportedTextPath(), kTrue);
    utils->SetUntranslatedText(kTypeImportedExtensions, data->GetImportedTextExtensions(), kTrue);
    utils->SetCheckState(kTypeImportFromField, data->GetImportTextFromField() ? 2 : 0, kTrue);
    utils->SetCheckState(kTypeImportFromFile, data->GetImportTextFromField() ? 0 : 2, kTrue);
    utils->EnableWidget(kTypeImportedChoose, !data->GetImportedTextPath().IsEmpty());

    utils->SetUntranslatedText(kTypeDateInput, data->GetDateTimeInputFormat(), kTrue);
    utils->SetUntranslatedText(kTypeDateOutput, data->GetDateTimeOutputFormat(), kTrue);
    utils->SetChecked(kTypeRecordTimestamp, data->GetIsRecordTimestamp() ? kTrue : kFalse, kTrue);
    K2Vector<PMString> specifiers;
    for (const char* specifier : kTypeDateSpecifiers) specifiers.push_back(TBUIUntranslated(PMString(specifier)));
    utils->ClearList(kTypeDateOutputPresets);
    utils->AddStrings(kTypeDateOutputPresets, specifiers, kTrue);
    utils->ClearList(kTypeDateInputPresets);
    utils->AddStrings(kTypeDateInputPresets, specifiers, kTrue);
    utils->ApplySuppressedUIToPanel();

    int32 barcode = 0;
    for (int32 i = 0; i < static_cast<int32>(std::size(kTypeBarcodes)); ++i)
        if (kTypeBarcodes[i] == definition->GetBarcodeType()) barcode = i;
    utils->SelectIndex(kTypeBarcode, barcode, kTrue, kTrue);
    // A swatch the document lacks shows as none, so that OK keeps its name.
    if (InterfacePtr<ISwatchDropDownData> swatches(QueryTypeSwatches(utils)); swatches) {
        IDataBase* db = TypeSwatchDataBase();
        swatches->SetSwatchList(db, ISwatchDropDownData::kColorSwatchKind, kTrue);
        InterfacePtr<ISwatchList> list(db ? SwatchUtils::QuerySwatchList(db) : nullptr);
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

void TBUIFieldTypePanelDataExchange::ApplyNumberFormat(ITBUIFieldFormatDlgData* data, int32 position)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(QueryTypeExampleFormats());
    if (!formats) return;
    if (position == 2 || position == 3) {
        const int32 n = utils ? utils->GetSelectedIndex(kTypeNumberNames) : -1;
        data->SetNumericOptions(formats->GetNthOneOfThisCategory(
            n, position == 2 ? TBNumericOptions::kFormatCategoryNumber : TBNumericOptions::kFormatCategoryPercentage));
    } else if (position == 4) {
        const int32 n = utils ? utils->GetSelectedIndex(kTypeCurrencyNames) : -1;
        data->SetNumericOptions(formats->GetNthOneOfThisCategory(n, TBNumericOptions::kFormatCategoryCurrency));
    } else if (position == 5) {
        TypeOptions custom = NewTypeOptions();
        if (!custom) return;
        custom->SetName(PMString());
        custom->SetCategory(TBNumericOptions::kFormatCategoryCustom);
        custom->SetMask(utils ? TBUIUntranslated(utils->GetText(kTypeCustomMask)) : PMString());
        data->SetNumericOptions(*custom);
    }
}

int16 TBUIFieldTypePanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!definition) return 0;
    const int32 position = utils ? utils->GetSelectedIndex(kTypeList) : -1;
    if (position <= 0) {
        if (!utils) return 0;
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
        if (html >= 0 && html <= 2) text->SetHTMLType(static_cast<ITBTextOptions::eHTMLType>(html));
        data->SetType(ITBFieldDefinition::kAlpha);
        data->SetStripWhiteSpace(utils->IsChecked(kTypeStripWhiteSpace));
        return 1;
    }
    // Checked before anything changes: without the list the field stays as it was.
    InterfacePtr<ITBFieldFormatList> formats(QueryTypeExampleFormats());
    if (!formats) {
        CAlert::ErrorAlert(PMString("0x53500kTBExampleFormatsMissingKey"));
        return 0;
    }
    if ((position == 8 || position == 9) && !utils) return 0;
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
            data->SetHyperlinkDestination(TBUIUntranslated(utils ? utils->GetText(kTypeHyperlinkDestination) : PMString()));
            data->SetHyperlinkLegend(TBUIUntranslated(utils ? utils->GetText(kTypeHyperlinkLegend) : PMString()));
            break;
        case 8:
            data->SetType(ITBFieldDefinition::kImportedText);
            data->SetImportedTextPath(TBUIUntranslated(utils->GetText(kTypeImportedPath)));
            data->SetImportedTextExtensions(TBUIUntranslated(utils->GetText(kTypeImportedExtensions)));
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
            definition->SetBarcodeType(barcode >= 1 && barcode <= 9 ? kTypeBarcodes[barcode] : kBarcodeEAN5);
            InterfacePtr<ISwatchDropDownData> swatches(QueryTypeSwatches(utils));
            const UID chosen = swatches ? swatches->GetSelectedSwatch() : kInvalidUID;
            InterfacePtr<ISwatch> swatch(chosen.IsValid() ? InterfacePtr<ISwatch>(swatches->GetDataBase(), chosen,
                                                                                  IID_ISWATCH).forget()
                                                          : nullptr);
            if (swatch) definition->SetBarcodeSwatchName(TBUIUntranslated(swatch->GetName()));
            break;
        }
        case 12:
            data->SetType(ITBFieldDefinition::kFormattingRule);
            break;
        case 14:
            data->SetType(ITBFieldDefinition::kTabular);
            break;
        default:
            break;
    }
    return 1;
}
