// The two stored forms of a field definition: the "field" element, transferred through the
// XML class mapper in whichever direction the mapper runs, and the short stream form inside
// the definition list's host stream.

#include "ITBXMLClassMapper.h"
#include "TBFieldDefinition.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "base/IPMStream.h"

#include <initializer_list>
#include <limits>

namespace {

using MapperPtr = TBRefCountedPtr<ITBXMLClassMapper>;

constexpr int16 kStreamVersion = 3;

struct NamedValue {
    int32 value;
    const char* name;
};

const std::initializer_list<NamedValue> kTypeNames = {
    {1, "alpha"},    {2, "numeric"},        {3, "hyperlink"}, {4, "importedtext"},
    {5, "datetime"}, {6, "formattingrule"}, {7, "tabular"},   {8, "barcode"},
};
const std::initializer_list<NamedValue> kCategoryNames = {
    {0, "number"}, {1, "currency"}, {2, "custom"}, {3, "percentage"}};
const std::initializer_list<NamedValue> kHTMLTypeNames = {{0, "st"}, {1, "en"}, {2, "enws"}};
const std::initializer_list<NamedValue> kAlignNames = {
    {0, "centre"},      {1, "topleft"},      {2, "topright"},   {3, "bottomleft"},
    {4, "bottomright"}, {5, "topcentre"},    {6, "bottomcentre"}, {7, "centreleft"},
    {8, "centreright"}, {9, "none"},         {10, "framespecified"},
};
const std::initializer_list<NamedValue> kClippingNames = {
    {0, "default"}, {1, "none"}, {2, "photoshop"}, {3, "photoshopinverted"}};
const std::initializer_list<NamedValue> kScaleNames = {
    {0, "none"},           {1, "proportionally"}, {2, "fill"},           {3, "fixed"},
    {4, "fillproportionally"}, {5, "fieldspecified"}, {6, "framespecified"}, {7, "contentaware"},
};
const std::initializer_list<NamedValue> kLocationNames = {
    {0, "folder"}, {1, "url"}, {2, "custom"}, {3, "fieldcontent"}, {4, "urllive"}};
const std::initializer_list<NamedValue> kInsertionNames = {{0, "table"}, {1, "rulepertable"}, {2, "ruleperrow"}};
const std::initializer_list<NamedValue> kBarcodeNames = {
    {1, "EAN13"}, {2, "EAN8"},       {3, "EAN5"},   {4, "Code128"}, {5, "I2of5"},
    {6, "UPCA"},  {7, "DataMatrix"}, {8, "Code39"}, {9, "EAN14"},   {10, "GS1128"},
};
const std::initializer_list<NamedValue> kPreprocessNames = {
    {0, "none"}, {1, "lua"}, {2, "mustache"}, {3, "jmespath"}, {4, "xpath"}};

PMString Key(const char* name)
{
    return PMString(name, PMString::kDontTranslateDuringCall);
}

bool16 Reading(ITBXMLClassMapper* mapper)
{
    return mapper->IsReading();
}

// Keys stored only when they say something: always read, written under a condition, and
// left out of a description.
bool16 TransfersConditional(ITBXMLClassMapper* mapper, bool16 writeCondition)
{
    if (mapper->IsReading()) return kTrue;
    return mapper->IsWriting() && writeCondition;
}

// The names are registered just for this key so that neighbouring numbers stay plain.
void NamedInteger(ITBXMLClassMapper* mapper, const char* key, int32& value, std::initializer_list<NamedValue> names)
{
    for (const NamedValue& entry : names) mapper->AddEnumeration(entry.value, Key(entry.name));
    try {
        mapper->ReadWriteAttribute(Key(key), value, kFalse);
    } catch (...) {
        mapper->ClearEnumerations();
        throw;
    }
    mapper->ClearEnumerations();
}

template <class Set>
void Flag(ITBXMLClassMapper* mapper, const char* key, bool16 current, Set set)
{
    bool16 value = current;
    mapper->ReadWriteAttribute(Key(key), value, kFalse);
    if (Reading(mapper)) set(value);
}

template <class Set>
void Text(ITBXMLClassMapper* mapper, const char* key, const PMString& current, Set set)
{
    PMString value = current;
    mapper->ReadWriteAttribute(Key(key), value, kFalse);
    if (Reading(mapper)) set(value);
}

template <class Set>
void Number(ITBXMLClassMapper* mapper, const char* key, int32 current, Set set)
{
    int32 value = current;
    mapper->ReadWriteAttribute(Key(key), value, kFalse);
    if (Reading(mapper)) set(value);
}

template <class Set>
void Named(ITBXMLClassMapper* mapper, const char* key, int32 current, std::initializer_list<NamedValue> names, Set set)
{
    int32 value = current;
    NamedInteger(mapper, key, value, names);
    if (Reading(mapper)) set(value);
}

// Content written on another platform may separate its lines with the Unicode paragraph
// or line separator; the plug-in's texts use carriage returns.
PMString ConvertedContent(ITBXMLClassMapper* child)
{
    PMString content;
    child->ReadWriteContent(content);
    TBStringUtils::Replace(content, UTF32TextChar(0x2029), PMString("\r"));
    TBStringUtils::Replace(content, UTF32TextChar(0x2028), PMString("\r"));
    content.SetTranslatable(kFalse);
    return content;
}

void WriteContentElement(ITBXMLClassMapper* mapper, const char* name, const PMString& text)
{
    MapperPtr child(mapper->CreateChildNodeMapper(Key(name)), kFalse);
    PMString content = text;
    child->ReadWriteContent(content);
}

// The content of an existing child element, converted; false when there is no such child.
bool16 ReadContentElement(ITBXMLClassMapper* mapper, const char* name, PMString& text)
{
    if (!Reading(mapper)) return kFalse;
    MapperPtr child(mapper->GetChildNodeMapper(Key(name), kFalse), kFalse);
    if (!child) return kFalse;
    text = ConvertedContent(child.get());
    return kTrue;
}

}  // namespace

// ---- the "field" element

void TBFieldDefinition::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    mapper->ReadWriteAttribute(Key("name"), fName, kTrue);
    if (Reading(mapper)) {
        fName.SetTranslatable(kFalse);
        SetNameSTD();
    }
    Flag(mapper, "key", fKeyField, [this](bool16 v) { SetKeyField(v); });
    Named(mapper, "type", fType, kTypeNames, [this](int32 v) { SetType(static_cast<eFieldType>(v)); });
    Flag(mapper, "stripwhitespace", fStripWhiteSpace, [this](bool16 v) { SetStripWhiteSpace(v); });

    if (fType == kNumeric) {
        Text(mapper, "mask", fNumericOptions.GetMask(), [this](const PMString& v) { fNumericOptions.SetMask(v); });
        Text(mapper, "maskname", fNumericOptions.GetName(), [this](const PMString& v) { fNumericOptions.SetName(v); });
        Named(mapper, "category", fNumericOptions.GetCategory(), kCategoryNames, [this](int32 v) {
            fNumericOptions.SetCategory(static_cast<TBNumericOptions::eFormatCategory>(v));
        });
    }
    if (Reading(mapper)) fNumericOptions.SetupInternals();

    XMLTextOptions(mapper);
    XMLPictureOptions(mapper);
    XMLGeneralSettings(mapper);
    XMLCustomFieldSettings(mapper);

    if (TransfersConditional(mapper, fIsCreated))
        Flag(mapper, "iscreated", fIsCreated, [this](bool16 v) { SetIsCreated(v); });
    if (TransfersConditional(mapper, !fFieldGroupName.empty())) {
        mapper->ReadWriteAttribute(Key("fieldgroupname"), fFieldGroupName, kFalse);
        mapper->ReadWriteAttribute(Key("fieldgroupmatch"), fFieldGroupMatch, kFalse);
    }
    if (TransfersConditional(mapper, !fDocumentLanguage.empty()))
        mapper->ReadWriteAttribute(Key("documentlanguage"), fDocumentLanguage, kFalse);

    // What was read so far is the stored state; the keys after this point may still mark
    // the definition changed.
    SetDirty(kFalse);

    if (TransfersConditional(mapper, !fMissingImageContentIsError))
        Flag(mapper, "missingimagecontentiserror", fMissingImageContentIsError,
             [this](bool16 v) { SetMissingImageContentIsError(v); });

    XMLTypeSettings(mapper);
    XMLPreprocessSettings(mapper);
    mapper->ReadWriteAttribute(Key("drawcommands"), fDrawCommands, kFalse);
}

void TBFieldDefinition::XMLTextOptions(ITBXMLClassMapper* mapper)
{
    TBTextOptions& options = fTextOptions;
    Text(mapper, "prefix", options.GetPrefix(), [&options](const PMString& v) { options.SetPrefix(v); });
    Text(mapper, "suffix", options.GetSuffix(), [&options](const PMString& v) { options.SetSuffix(v); });
    Text(mapper, "language", options.GetLanguage(), [&options](const PMString& v) { options.SetLanguage(v); });
    Text(mapper, "stylesheet", options.GetCharacterStyle(),
         [&options](const PMString& v) { options.SetCharacterStyle(v); });

    // An element without cleansing has none, whatever the options held before.
    PMString cleansing = options.GetCleansingOptions();
    mapper->ReadWriteAttributeEncoded(Key("cleansing"), cleansing, kFalse);
    if (Reading(mapper)) options.SetCleansingOptions(cleansing);

    Flag(mapper, "tagged", options.GetTagged(), [&options](bool16 v) { options.SetTagged(v); });
    Flag(mapper, "contenthastags", options.GetContentHasStyleTags(),
         [&options](bool16 v) { options.SetContentHasStyleTags(v); });
    if (options.GetContentHasStyleTags())
        Flag(mapper, "embedtags", options.GetEmbedTagsInContent(),
             [&options](bool16 v) { options.SetEmbedTagsInContent(v); });
    Flag(mapper, "htmltags", options.GetContentHasHTMLTags(),
         [&options](bool16 v) { options.SetContentHasHTMLTags(v); });
    Flag(mapper, "preservelocalformatting", options.GetPreserveLocalFormattingOnUpdate(),
         [&options](bool16 v) { options.SetPreserveLocalFormattingOnUpdate(v); });
    // The misspelt key is what stored files hold.
    Flag(mapper, "ingorewhitespacechanges", options.GetIgnoreWhiteSpaceChanges(),
         [&options](bool16 v) { options.SetIgnoreWhiteSpaceChanges(v); });

    const PMString& defaultWhiteSpace = TBTextOptions::GetDefaultWhiteSpaceMetaList();
    if (TransfersConditional(mapper, !(options.GetWhiteSpaceMetaList() == defaultWhiteSpace)))
        Text(mapper, "whitespacemetachars", options.GetWhiteSpaceMetaList(),
             [&options](const PMString& v) { options.SetWhiteSpaceMetaList(v); });

    // Files from before the HTML type have none and mean the older handling; the legacy
    // type "enws" is the newer handling with white space kept, which is flag bit 0.
    int32 htmlType = options.GetHTMLType();
    if (Reading(mapper) && !mapper->DoesAttributeExist(Key("htmltype"))) {
        htmlType = ITBTextOptions::kHTMLTypeST;
    } else {
        NamedInteger(mapper, "htmltype", htmlType, kHTMLTypeNames);
    }
    int32 htmlFlags = options.GetHTMLFlags();
    if (htmlType != ITBTextOptions::kHTMLTypeST) mapper->ReadWriteAttribute(Key("htmlflags"), htmlFlags, kFalse);
    if (Reading(mapper)) {
        if (htmlType == ITBTextOptions::kHTMLTypeENWS) {
            htmlFlags |= 1;
            htmlType = ITBTextOptions::kHTMLTypeEN;
        }
        options.SetHTMLType(static_cast<ITBTextOptions::eHTMLType>(htmlType));
        options.SetHTMLFlags(htmlFlags);
    }

    Flag(mapper, "updatespreservewhitespace", options.GetUpdatesPreserveWhitespace(),
         [&options](bool16 v) { options.SetUpdatesPreserveWhitespace(v); });
    if (TransfersConditional(mapper, options.GetUpdatesPreserveWhitespace() &&
                                         !(options.GetUpdateWhiteSpaceMetaList() == defaultWhiteSpace)))
        Text(mapper, "updatespreservewhitespacemetalist", options.GetUpdateWhiteSpaceMetaList(),
             [&options](const PMString& v) { options.SetUpdateWhiteSpaceMetaList(v); });
    Flag(mapper, "striponupdate", options.GetStripOnUpdateDataSource(),
         [&options](bool16 v) { options.SetStripOnUpdateDataSource(v); });
    const PMString& defaultStrip = TBTextOptions::GetDefaultStripOnUpdateDataSourceMetaList();
    if (TransfersConditional(mapper, options.GetStripOnUpdateDataSource() &&
                                         !(options.GetStripOnUpdateDataSourceMetaList() == defaultStrip)))
        Text(mapper, "striponupdatemetalist", options.GetStripOnUpdateDataSourceMetaList(),
             [&options](const PMString& v) { options.SetStripOnUpdateDataSourceMetaList(v); });
    if (Reading(mapper)) options.BuildReplaceSet();
}

void TBFieldDefinition::XMLPictureOptions(ITBXMLClassMapper* mapper)
{
    TBPictureOptions& options = fPictureOptions;
    // Older files wrote the image folder's variables in braces.
    Text(mapper, "imagepath", options.GetImagePath(), [&options](const PMString& v) {
        PMString path = v;
        TBStringUtils::Replace(path, "{", "[$");
        TBStringUtils::Replace(path, "}", "$]");
        options.SetImagePath(path);
    });
    Text(mapper, "imageextension", options.GetImageExtensions(),
         [&options](const PMString& v) { options.SetImageExtensions(v); });
    Text(mapper, "imagesubstitute", options.GetImageSubstitute(),
         [&options](const PMString& v) { options.SetImageSubstitute(v); });
    PMReal percent = options.GetImageScalePercent();
    mapper->ReadWriteAttribute(Key("imagescalepercent"), percent, kFalse);
    if (Reading(mapper)) options.SetImageScalePercent(percent);
    Named(mapper, "imagealign", options.GetImageAlign(), kAlignNames, [&options](int32 v) { options.SetImageAlign(v); });

    // Two early words name what are now "default" and "photoshop".
    int32 clipping = options.GetClipping();
    PMString clippingWord;
    if (Reading(mapper)) mapper->ReadWriteAttribute(Key("clipping"), clippingWord, kFalse);
    if (Reading(mapper) && clippingWord == Key("centre")) {
        clipping = TBPictureOptions::kClippingDefault;
    } else if (Reading(mapper) && clippingWord == Key("topleft")) {
        clipping = TBPictureOptions::kClippingPhotoshop;
    } else {
        NamedInteger(mapper, "clipping", clipping, kClippingNames);
    }
    if (Reading(mapper)) options.SetClipping(clipping);

    Named(mapper, "imagescale", options.GetImageScale(), kScaleNames, [&options](int32 v) { options.SetImageScale(v); });
    Named(mapper, "locationtype", options.GetLocationType(), kLocationNames,
          [&options](int32 v) { options.SetLocationType(v); });

    // The credentials are stored enciphered, which keeps them from casual reading but is no
    // protection; a description never shows them.
    TBURLConnectionSettings settings = options.GetConnectionSettings();
    const bool16 describing = mapper->IsDumping();
    PMString httpCredentials = describing ? PMString() : settings.fHTTPUserNamePassword;
    PMString proxyCredentials = describing ? PMString() : settings.fProxyUserNamePassword;
    mapper->ReadWriteAttribute(Key("usehttpauthentication"), settings.fUseHTTPAuthentication, kFalse);
    mapper->ReadWriteAttributeEncrypted(Key("httpusernamepassword"), httpCredentials, kFalse);
    mapper->ReadWriteAttribute(Key("usehttpproxy"), settings.fUseProxy, kFalse);
    mapper->ReadWriteAttributeEncrypted(Key("proxyusernamepassowrd"), proxyCredentials, kFalse);
    mapper->ReadWriteAttribute(Key("proxyserver"), settings.fProxyServer, kFalse);
    if (Reading(mapper)) {
        settings.fHTTPUserNamePassword = httpCredentials;
        settings.fProxyUserNamePassword = proxyCredentials;
        options.SetConnectionSettings(settings);
    }

    Flag(mapper, "insertasinline", options.GetInsertAsInline(), [&options](bool16 v) { options.SetInsertAsInline(v); });
    Text(mapper, "inlineyoffset", options.GetInlineYOffset(),
         [&options](const PMString& v) { options.SetInlineYOffset(v); });
    Text(mapper, "inlineobjectstyle", options.GetInlineObjectStyle(),
         [&options](const PMString& v) { options.SetInlineObjectStyle(v); });
    Text(mapper, "imagexoffset", options.GetImageXOffset(), [&options](const PMString& v) { options.SetImageXOffset(v); });
    Text(mapper, "imageyoffset", options.GetImageYOffset(), [&options](const PMString& v) { options.SetImageYOffset(v); });
    Text(mapper, "scalefield", options.GetScaleField(), [&options](const PMString& v) { options.SetScaleField(v); });
    Text(mapper, "scaleVfield", options.GetScaleVField(), [&options](const PMString& v) { options.SetScaleVField(v); });
    Text(mapper, "rotationfield", options.GetRotationField(),
         [&options](const PMString& v) { options.SetRotationField(v); });
    // Files from before the separate vertical scale used one field for both directions.
    if (Reading(mapper) && options.GetScaleVField().empty()) options.SetScaleVField(options.GetScaleField());
    Flag(mapper, "storeurlimagesinsinglefolder", options.GetStoreURLImagesInSingleFolder(),
         [&options](bool16 v) { options.SetStoreURLImagesInSingleFolder(v); });
    if (TransfersConditional(mapper, !options.GetContentColorField().empty()))
        Text(mapper, "contentcolorfield", options.GetContentColorField(),
             [&options](const PMString& v) { options.SetContentColorField(v); });
    Flag(mapper, "updatespreservescaleandalign", options.GetUpdatesPreserveScaleAndAlign(),
         [&options](bool16 v) { options.SetUpdatesPreserveScaleAndAlign(v); });

    Text(mapper, "dbstatement", fDatabaseOptions.GetStatement(),
         [this](const PMString& v) { fDatabaseOptions.SetStatement(v); });
    Flag(mapper, "dbupdate", fDatabaseOptions.GetUpdateDatabase(),
         [this](bool16 v) { fDatabaseOptions.SetUpdateDatabase(v); });
}

void TBFieldDefinition::XMLGeneralSettings(ITBXMLClassMapper* mapper)
{
    mapper->ReadWriteAttribute(Key("hyperlinklegend"), fHyperlinkLegend, kFalse);
    mapper->ReadWriteAttribute(Key("hyperlinkdestination"), fHyperlinkDestination, kFalse);
    mapper->ReadWriteAttribute(Key("importedtextpath"), fImportedTextPath, kFalse);
    mapper->ReadWriteAttribute(Key("importedtextextensions"), fImportedTextExtensions, kFalse);
    mapper->ReadWriteAttribute(Key("thousandsseparator"), fImportThousandsSeparator, kFalse);
    mapper->ReadWriteAttribute(Key("decimalseparator"), fImportDecimalSeparator, kFalse);
    Flag(mapper, "filldownonsync", fFillDownOnSynchronize, [this](bool16 v) { SetFillDownOnSynchronize(v); });
    Flag(mapper, "pagelevelformattingrules", fUsesPageLevelFormattingRules,
         [this](bool16 v) { SetUsesPageLevelFormattingRules(v); });
    Flag(mapper, "importusingfilter", fImportTextFromField, [this](bool16 v) { SetImportTextFromField(v); });
    Flag(mapper, "excludedocupdate", fExcludeFromDocumentUpdate, [this](bool16 v) { SetExcludeFromDocumentUpdate(v); });
    Flag(mapper, "excludedatasourceupdate", fExcludeFromDataSourceUpdate,
         [this](bool16 v) { SetExcludeFromDataSourceUpdate(v); });
    Flag(mapper, "excludedsynchronize", fExcludeFromSynchronize, [this](bool16 v) { SetExcludeFromSynchronize(v); });
    Flag(mapper, "excludesyncwithdoc", fExcludeFromSyncWithDocument,
         [this](bool16 v) { SetExcludeFromSyncWithDocument(v); });
    Flag(mapper, "excludestatusflagging", fExcludeFromStatusFlagging,
         [this](bool16 v) { SetExcludeFromStatusFlagging(v); });
    Flag(mapper, "checkforovermatter", fCheckForOvermatter, [this](bool16 v) { SetCheckForOvermatter(v); });
    Text(mapper, "notes", fNotes, [this](const PMString& v) { SetNotes(v); });
}

void TBFieldDefinition::XMLCustomFieldSettings(ITBXMLClassMapper* mapper)
{
    if (TransfersConditional(mapper, fIsCustomField))
        Flag(mapper, "iscustomfield", fIsCustomField, [this](bool16 v) { SetIsCustomField(v); });
    if (!fIsCustomField) return;

    mapper->ReadWriteAttribute(Key("customfieldcontent"), fCustomFieldContent, kFalse);
    bool16 autoUpdate = fCustomFieldUpdateType == kCustomFieldAutoUpdate ? kTrue : kFalse;
    const bool16 hasAutoUpdate = !Reading(mapper) || mapper->DoesAttributeExist(Key("customfieldautoupdate"));
    mapper->ReadWriteAttribute(Key("customfieldautoupdate"), autoUpdate, kFalse);
    if (Reading(mapper) && hasAutoUpdate) SetCustomFieldUpdateType(autoUpdate ? kCustomFieldAutoUpdate : 0);
    Number(mapper, "customfieldupdatetype", fCustomFieldUpdateType,
           [this](int32 v) { SetCustomFieldUpdateType(static_cast<int16>(v)); });
    Number(mapper, "customfieldtype", fCustomFieldType, [this](int32 v) { SetCustomFieldType(static_cast<int16>(v)); });
    if (fCustomFieldType == kCustomFieldAdvanced)
        Text(mapper, "customfielddependencies", fAdvancedCustomFieldDependencies,
             [this](const PMString& v) { SetAdvancedCustomFieldDependencies(v); });
}

void TBFieldDefinition::XMLTypeSettings(ITBXMLClassMapper* mapper)
{
    switch (fType) {
    case kDateTime:
        Flag(mapper, "isrecordtimestamp", fIsRecordTimestamp, [this](bool16 v) { SetIsRecordTimestamp(v); });
        mapper->ReadWriteAttribute(Key("datetimeinputformat"), fDateTimeInputFormat, kFalse);
        mapper->ReadWriteAttribute(Key("datetimeoutputformat"), fDateTimeOutputFormat, kFalse);
        return;
    case kFormattingRule:
        mapper->ReadWriteAttribute(Key("rulename"), fRuleName, kFalse);
        mapper->ReadWriteAttribute(Key("ruledependencies"), fRuleDependencies, kFalse);
        Flag(mapper, "rulemultiples", fRuleMultiples, [this](bool16 v) { SetRuleMultiples(v); });
        return;
    case kTabular:
        XMLTabularSettings(mapper);
        return;
    case kBarcode:
        Named(mapper, "barcodetype", fBarcodeType, kBarcodeNames,
              [this](int32 v) { SetBarcodeType(static_cast<eBarcodeType>(v)); });
        mapper->ReadWriteAttribute(Key("barcodeswatchname"), fBarcodeSwatchName, kFalse);
        return;
    default:
        return;
    }
}

void TBFieldDefinition::XMLTabularSettings(ITBXMLClassMapper* mapper)
{
    Number(mapper, "tabularsourcetype", fTabularSourceType,
           [this](int32 v) { SetTabularSourceType(static_cast<int16>(v)); });
    Number(mapper, "tabularfieldid", fTabularFieldID, [this](int32 v) { SetTabularFieldID(v); });
    Number(mapper, "tabularrecordid", fTabularRecordID, [this](int32 v) { SetTabularRecordID(v); });
    mapper->ReadWriteAttribute(Key("tabularfieldformattingrule"), fTabularFieldOptions.fFormattingRule, kFalse);
    // The misspelt key is what stored files hold.
    mapper->ReadWriteAttribute(Key("tabularfielddependancies"), fTabularFieldOptions.fDependencies, kFalse);
    NamedInteger(mapper, "tabularfieldinsertion", fTabularFieldOptions.fInsertion, kInsertionNames);
    mapper->ReadWriteAttribute(Key("tabulargrouppath"), fTabularFieldOptions.fGroupPath, kFalse);

    if (fTabularSourceType == kTabularSourceDataSource) {
        mapper->ReadWriteAttribute(Key("tabulardatasource"), fTabularDataSource, kFalse);
        mapper->ReadWriteAttribute(Key("tabularmatchfield"), fTabularMatchField, kFalse);
        mapper->ReadWriteAttribute(Key("tabularwithfield"), fTabularWithField, kFalse);
        if (mapper->IsWriting()) {
            MapperPtr container(mapper->CreateChildNodeMapper(Key("tabularfields")), kFalse);
            for (const PMString& field : fTabularFields) WriteContentElement(container.get(), "field", field);
        } else if (Reading(mapper)) {
            MapperPtr container(mapper->GetChildNodeMapper(Key("tabularfields"), kTrue), kFalse);
            TBRefCountedList<ITBXMLClassMapper> items;
            container->ReadCollectionOf(items, Key("field"), 0, std::numeric_limits<int32>::max());
            K2Vector<PMString> fields;
            for (ITBXMLClassMapper* item : items) {
                PMString content;
                item->ReadWriteContent(content);
                content.SetTranslatable(kFalse);
                fields.push_back(content);
            }
            SetTabularFields(fields);
        }
    } else if (fTabularSourceType == kTabularSourceContent) {
        Number(mapper, "tabularsourceformat", fTabularSourceFormat,
               [this](int32 v) { SetTabularSourceFormat(static_cast<int16>(v)); });
        if (fTabularSourceFormat == kTabularFormatXML) {
            PMString xsl;
            if (mapper->IsWriting()) {
                WriteContentElement(mapper, "tabularxsl", fTabularXSL);
            } else if (ReadContentElement(mapper, "tabularxsl", xsl)) {
                SetTabularXSL(xsl);
            }
        } else {
            mapper->ReadWriteAttribute(Key("tabularrow"), fTabularRow, kFalse);
            mapper->ReadWriteAttribute(Key("tabularcol"), fTabularColumn, kFalse);
        }
    }

    PMString lua;
    if (mapper->IsWriting() && !fTabularLua.empty()) {
        WriteContentElement(mapper, "tabularlua", fTabularLua);
    } else if (mapper->IsWriting()) {
        // An empty script still leaves its element, as readers of older files expect.
        MapperPtr empty(mapper->GetChildNodeMapper(Key("tabularlua"), kFalse), kFalse);
    } else if (ReadContentElement(mapper, "tabularlua", lua)) {
        SetTabularLua(lua);
    }
}

void TBFieldDefinition::XMLPreprocessSettings(ITBXMLClassMapper* mapper)
{
    Named(mapper, "preprocess", fPreprocessMethod, kPreprocessNames,
          [this](int32 v) { SetPreprocessMethod(static_cast<ePreprocessMethod>(v)); });
    if (fPreprocessMethod == kPreprocessNone) return;
    Number(mapper, "preprocessflags", fPreprocessFlags, [this](int32 v) { SetPreprocessFlags(v); });
    PMString text;
    if (mapper->IsWriting()) {
        if (!fPreprocess.empty()) WriteContentElement(mapper, "preprocess", fPreprocess);
    } else if (ReadContentElement(mapper, "preprocess", text)) {
        SetPreprocess(text);
    }
}

// ---- the stream form

void TBFieldDefinition::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    int32 type = fType;
    stream->XferInt32(type);
    fType = static_cast<eFieldType>(type);
    fName.ReadWrite(stream);
    stream->XferInt16(fKeyField);

    if (version >= 3) {
        stream->XferInt16(fLogicalPosition);
        stream->XferBool(fStripWhiteSpace);
        fNumericOptions.ReadWrite(stream);
        fTextOptions.ReadWrite(stream);
        fPictureOptions.ReadWrite(stream);
        fDatabaseOptions.ReadWrite(stream);
    } else {
        // Early layouts carried values that nothing uses any more.
        int16 skipped16 = 0;
        int32 skipped32 = 0;
        stream->XferInt16(skipped16);
        stream->XferInt32(skipped32);
        stream->XferInt16(fLogicalPosition);
        stream->XferBool(fStripWhiteSpace);
        stream->XferInt16(skipped16);
        fNumericOptions.ReadWrite(stream);
        fTextOptions.ReadWrite(stream);
        fPictureOptions.ReadWrite(stream);
        if (version == 2) fDatabaseOptions.ReadWrite(stream);
    }
    if (stream->IsReading()) {
        fName.SetTranslatable(kFalse);
        SetNameSTD();
    }
}
