/*
 * Converts a table's population settings to and from the XML text kept in its script label. Read
 * parses the stored text into the settings, and Write builds new text from them according to
 * fType. Both use the same ReadWrite methods, where the mapper's mode gives the direction, so each
 * attribute is named once. Helpers report trouble by throwing; Guarded turns that into an error
 * code for Read and Write, while ReadCellData and WriteCellData let it reach the caller. Assign
 * and WriteToTable call Write first and then put the text on the table.
 */
#include "TBTablePopulationData.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

#include <string>

REGISTER_IMPLEMENTATION(TBTablePopulationData, kTBTablePopulationDataImpl)

namespace {

// These strings are XML names and must match letter for letter, so they are marked as not to be
// translated.
PMString Name(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Throws for a null node as well as for a missing factory, so a result of Child can be passed in
// untested. The returned pointer is never null.
TBRefCountedPtr<ITBXMLClassMapper> MapperOf(ITBXMLNode* node, ITBXMLClassMapper::eMode mode)
{
    Utils<ITBClassFactory> factory;
    ITBXMLClassMapper* mapper = factory && node ? factory->NewXMLClassMapper(node, mode) : nullptr;
    if (!mapper) throw TBError(__FILE__, __LINE__);
    return TBRefCountedPtr<ITBXMLClassMapper>(mapper, kTrue);
}

InterfacePtr<ITBXMLParser> ParseLabel(const PMString& label)
{
    const std::string bytes = LabelXMLBytes(label);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    // Text that does not parse is thrown with the parser's own message, which Read hands to its
    // caller through the error string.
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(kFailure, Untranslatable(reason), kTrue);
    }
    return parser;
}

// The parser's document with its XML declaration, as text.
PMString Serialise(ITBXMLParser* parser)
{
    PMString text = XMLDocumentText(parser);
    // An empty result counts as a failure, so Write and WriteCellData never store an empty label.
    if (text.IsEmpty()) throw TBError(__FILE__, __LINE__);
    return text;
}

// A null parent gives null, which lets lookups be chained with a single test at the end. With
// create set, a missing child is added.
ITBXMLNode* Child(ITBXMLNode* parent, const char* name, bool16 create)
{
    return parent ? parent->GetUniqueChildNode(Name(name), create) : nullptr;
}

// Runs the body and returns 0 if nothing was thrown. A TBError supplies its own code and text, and
// a thrown PMString gives its text with code 1.
template <typename Body>
int32 Guarded(PMString& error, Body body)
{
    try {
        body();
        return 0;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (const PMString& message) {
        error = message;
        return 1;
    } catch (...) {
        // Anything else gives code 1, with the caller's error text left as it was.
        return 1;
    }
}

}  // namespace

TBTablePopulationData::TBTablePopulationData(IPMUnknown* boss) : CPMUnknown<ITBTablePopulationData>(boss) {}

void TBTablePopulationData::SetScriptLabel(const PMString& label)
{
    // Only the text is stored; the kind and the settings follow when Read is called.
    fPopulationText = Untranslatable(label);
}

void TBTablePopulationData::Copy(const ITBTablePopulationData* other)
{
    // Null and the object itself are ignored.
    if (!other || other == this) return;
    // The settings are reached through non-const accessors only; copying reads them.
    auto* source = const_cast<ITBTablePopulationData*>(other);
    fPopulationText = source->GetScriptLabel();
    fHTMLTableSettings = source->GetHTMLTableSettings();
    fTableSettings = source->GetTableSettings();
    fExpansion = source->GetExpansion();
    fTabularFieldSettings = source->GetTabularFieldSettings();
}

// Returns 0 on success, including for a label whose XML holds none of the known elements.
// Attributes are read over the current settings, so a value the mapper does not touch survives
// from before.
int32 TBTablePopulationData::Read(PMString& error)
{
    // An empty label is a simple table by definition; the settings are not reset.
    if (fPopulationText.IsEmpty()) {
        fType = kSimpleTable;
        return 0;
    }
    // A label that does not read leaves the object as it was: text, kind and settings.
    const int32 type = fType;
    const HTMLTableSettings html = fHTMLTableSettings;
    const int32 expansion = fExpansion;
    const TableSettings table = fTableSettings;
    const TabularFieldSettings tabular = fTabularFieldSettings;
    // Stays in force when no population element is found below; otherwise the ReadWrite method for
    // that element sets the kind.
    fType = kLabelOnly;
    // Separators typed in the host's label field break lines.
    PMString text(fPopulationText);
    // The change is made in a copy, which replaces the stored text only after a successful read.
    for (char16_t& unit : text.Units())
        if (unit == 0x2029 || unit == 0x2028) unit = 0x000D;
    const int32 code = Guarded(error, [this, &text] {
        InterfacePtr<ITBXMLParser> parser = ParseLabel(text);
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* script = Child(root, "tbscript", kFalse);
        // An xsltable directly under the root is looked for only when there is no tbscript
        // element.
        ITBXMLNode* topLevelXSL = script ? nullptr : Child(root, "xsltable", kFalse);
        if (!script && !topLevelXSL) return;
        // The temporary mapper pointer lives until the end of the full statement, so get() stays
        // valid during the call.
        if (ITBXMLNode* table = Child(script, "table", kFalse))
            ReadWrite_General(MapperOf(table, ITBXMLClassMapper::eRead).get());

        ITBXMLNode* html = Child(script, "htmltable", kFalse);
        // The first match wins: htmltable, then xsltable, then simpletable, then tabularfield. A
        // label with both htmltable and simpletable is therefore read as an HTML table.
        if (!html) html = script ? Child(script, "xsltable", kFalse) : topLevelXSL;
        if (html) {
            ReadWrite_HTMLTABLE_Tag(MapperOf(html, ITBXMLClassMapper::eRead).get());
        } else if (ITBXMLNode* simple = Child(script, "simpletable", kFalse)) {
            ReadWrite_DesignDriven(MapperOf(simple, ITBXMLClassMapper::eRead).get());
        } else if (ITBXMLNode* tabular = Child(script, "tabularfield", kFalse)) {
            ReadWrite_TabularField(MapperOf(tabular, ITBXMLClassMapper::eRead).get());
        }
    });
    if (code == 0) {
        fPopulationText = text;
    } else {
        fType = type;
        fHTMLTableSettings = html;
        fExpansion = expansion;
        fTableSettings = table;
        fTabularFieldSettings = tabular;
    }
    return code;
}

// Builds a fresh document: general settings first, then one element for the kind.
int32 TBTablePopulationData::Write(PMString& error)
{
    return Guarded(error, [this] {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) throw TBError(__FILE__, __LINE__);
        ITBXMLNode* root = parser->ResetRoot();
        ITBXMLNode* script = Child(root, "tbscript", kTrue);
        ITBXMLNode* table = Child(script, "table", kTrue);
        if (!table) throw TBError(__FILE__, __LINE__);
        ReadWrite_General(MapperOf(table, ITBXMLClassMapper::eWrite).get());
        switch (fType) {
            case kHTMLTable:
                ReadWrite_HTMLTABLE_Tag(MapperOf(Child(script, "htmltable", kTrue), ITBXMLClassMapper::eWrite).get());
                break;
            case kSimpleTable:
                ReadWrite_DesignDriven(MapperOf(Child(script, "simpletable", kTrue), ITBXMLClassMapper::eWrite).get());
                break;
            case kTabularField:
                ReadWrite_TabularField(MapperOf(Child(script, "tabularfield", kTrue), ITBXMLClassMapper::eWrite).get());
                break;
            // Other kinds, kLabelOnly among them, get the table element alone.
            default:
                break;
        }
        // Comes last, so a failure at any earlier step leaves the previous text in place.
        fPopulationText = Serialise(parser.get());
    });
}

void TBTablePopulationData::ReadWrite_General(ITBXMLClassMapper* mapper)
{
    // Must come first: on reading, the value just fetched decides whether the width limits are
    // looked at. For a fixed width they are neither read nor written.
    mapper->ReadWriteAttribute(Name("isfixedwidth"), fTableSettings.fFixedWidth, kFalse);
    if (!fTableSettings.fFixedWidth) {
        // A missing real reads as 0 through the mapper; an absent width keeps its value.
        for (auto [name, width] : {std::pair{"tableminwidth", &fTableSettings.fMinWidth},
                                   std::pair{"tablemaxwidth", &fTableSettings.fMaxWidth}}) {
            if (mapper->IsReading() && !mapper->DoesAttributeExist(Name(name))) continue;
            mapper->ReadWriteAttribute(Name(name), *width, kFalse);
        }
    }
    // In the XML 0 appears as "evenly" and 1 as "proportionally". The table is cleared again so
    // that these words do not apply to later attributes.
    mapper->ClearEnumerations();
    mapper->AddEnumeration(0, Name("evenly"));
    mapper->AddEnumeration(1, Name("proportionally"));
    mapper->ReadWriteAttribute(Name("tablespaceallocation"), fTableSettings.fSpaceAllocation, kFalse);
    mapper->ClearEnumerations();
}

void TBTablePopulationData::ReadWrite_HTMLTABLE_Tag(ITBXMLClassMapper* mapper)
{
    fType = kHTMLTable;
    HTMLTableSettings& html = fHTMLTableSettings;
    // Read before the rest because it selects what follows: 1 brings the field, 2 the query and
    // its result type, and other values neither. The settings not selected keep their values on
    // reading.
    mapper->ReadWriteAttribute(Name("sourcetype"), html.fSourceType, kFalse);
    if (html.fSourceType == 1) mapper->ReadWriteAttribute(Name("field"), html.fField, kFalse);
    if (html.fSourceType == 2) {
        mapper->ReadWriteAttribute(Name("query"), html.fQuery, kFalse);
        mapper->ReadWriteAttribute(Name("resulttype"), html.fResultType, kFalse);
    }
    mapper->ReadWriteAttribute(Name("removeemptycolumns"), html.fRemoveEmptyColumns, kFalse);
    mapper->ReadWriteAttribute(Name("usedesignheader"), html.fUseDesignHeader, kFalse);
    mapper->ReadWriteAttribute(Name("usedesignfooter"), html.fUseDesignFooter, kFalse);
    mapper->ReadWriteAttribute(Name("startingcolumn"), html.fStartingColumn, kFalse);
    // Created on reading as well, so a label without an xsl element does not end in the error
    // below.
    ITBXMLNode* xsl = Child(mapper->GetNode(), "xsl", kTrue);
    if (!xsl) throw TBError(__FILE__, __LINE__);
    if (mapper->IsReading())
        html.fXSL = Untranslatable(xsl->GetContent());
    else
        xsl->SetCDATAContent(html.fXSL);
}

void TBTablePopulationData::ReadWrite_DesignDriven(ITBXMLClassMapper* mapper)
{
    fType = kSimpleTable;
    mapper->ClearEnumerations();
    // Filled before the transfer so that the expansion is kept in XML as a word instead of a
    // number.
    mapper->AddEnumeration(kExpandVertically, Name("vertically"));
    mapper->AddEnumeration(kExpandHorizontally, Name("horizontally"));
    mapper->AddEnumeration(kExpandNone, Name("none"));
    mapper->ReadWriteAttribute(Name("expansion"), fExpansion, kFalse);
    mapper->ClearEnumerations();
}

void TBTablePopulationData::ReadWrite_TabularField(ITBXMLClassMapper* mapper)
{
    fType = kTabularField;
    TabularFieldSettings& tabular = fTabularFieldSettings;
    const bool16 reading = mapper->IsReading();
    mapper->ReadWriteAttribute(Name("fieldname"), tabular.fFieldName, kFalse);
    mapper->ReadWriteAttribute(Name("usedesignheader"), tabular.fUseDesignHeader, kFalse);
    mapper->ReadWriteAttribute(Name("usedesignfooter"), tabular.fUseDesignFooter, kFalse);
    mapper->ReadWriteAttribute(Name("vertical"), tabular.fVertical, kFalse);
    mapper->ReadWriteAttribute(Name("updatestrategy"), tabular.fUpdateStrategy, kFalse);
    // The filter attributes are written only while the filter is on, but looked for on every read,
    // since a read cannot know beforehand whether they are there.
    if (reading || tabular.fApplyFilter) {
        mapper->ReadWriteAttribute(Name("applyfilter"), tabular.fApplyFilter, kFalse);
        mapper->ReadWriteAttribute(Name("filtercolumn"), tabular.fFilterColumn, kFalse);
        mapper->ReadWriteAttribute(Name("filtervalue"), tabular.fFilterValue, kFalse);
    }
    mapper->ReadWriteAttribute(Name("datasource"), tabular.fDataSource, kFalse);
    mapper->ReadWriteAttribute(Name("record"), tabular.fRecord, kFalse);
    // An empty rule name leaves the attribute out altogether.
    if (reading || !tabular.fRuleName.IsEmpty())
        mapper->ReadWriteAttribute(Name("rulename"), tabular.fRuleName, kFalse);
}

// Returns kFalse for a label that parses but has no celldata element; a label that does not parse
// throws.
bool16 TBTablePopulationData::ReadCellData(const PMString& label, CellData& data)
{
    // Cleared first, so nothing from an earlier cell remains, whatever the outcome.
    data = CellData();
    InterfacePtr<ITBXMLParser> parser = ParseLabel(label);
    ITBXMLNode* script = Child(parser->GetRootNode(), "tbscript", kFalse);
    ITBXMLNode* cell = Child(script, "celldata", kFalse);
    if (!cell) return kFalse;
    TBRefCountedPtr<ITBXMLClassMapper> mapper = MapperOf(cell, ITBXMLClassMapper::eRead);
    mapper->ReadWriteAttribute(Name("precleansing"), data.fPreCleansing, kFalse);
    mapper->ReadWriteAttribute(Name("formatting"), data.fFormatting, kFalse);
    mapper->ReadWriteAttribute(Name("postcleansing"), data.fPostCleansing, kFalse);
    mapper->ReadWriteAttribute(Name("cellstylecommand"), data.fCellStyleCommand, kFalse);
    // The position index is optional and has an element of its own beside celldata; without it the
    // field keeps its default.
    if (ITBXMLNode* position = Child(script, "positionindex", kFalse))
        MapperOf(position, ITBXMLClassMapper::eRead)->ReadWriteAttribute(Name("index"), data.fPositionIndex, kFalse);
    return kTrue;
}

bool16 TBTablePopulationData::WriteCellData(PMString& label, CellData& data)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    ITBXMLNode* script = Child(parser->ResetRoot(), "tbscript", kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> mapper = MapperOf(Child(script, "celldata", kTrue), ITBXMLClassMapper::eWrite);
    mapper->ReadWriteAttribute(Name("precleansing"), data.fPreCleansing, kFalse);
    mapper->ReadWriteAttribute(Name("formatting"), data.fFormatting, kFalse);
    mapper->ReadWriteAttribute(Name("postcleansing"), data.fPostCleansing, kFalse);
    mapper->ReadWriteAttribute(Name("cellstylecommand"), data.fCellStyleCommand, kFalse);
    // Written only when there is an index, which matches the optional lookup in ReadCellData.
    if (!data.fPositionIndex.IsEmpty())
        MapperOf(Child(script, "positionindex", kTrue), ITBXMLClassMapper::eWrite)
            ->ReadWriteAttribute(Name("index"), data.fPositionIndex, kFalse);
    // The caller's label is replaced only once the whole document has been built.
    label = Serialise(parser.get());
    return kTrue;
}

// Regenerates the text before labelling, so the table gets the current settings and not the label
// last read. Returns kTrue only if both steps succeed; the error text is dropped.
bool16 TBTablePopulationData::Assign(ITableModel* table)
{
    PMString error;
    if (Write(error) != 0) return kFalse;
    return TBTableUtils::SetTableScriptLabel(table, fPopulationText, PMString(IScriptLabel::kDefaultScriptLabelKey)) ==
                   kSuccess
               ? kTrue
               : kFalse;
}

int32 TBTablePopulationData::WriteToTable(ITableModel* table, const PMString& dataSource, const PMString& recordKey,
                                          const PMString& fieldName)
{
    // These three values reach the label only when fType is kTabularField, as Write leaves them
    // out for other kinds. They stay set even if writing fails.
    fTabularFieldSettings.fFieldName = fieldName;
    fTabularFieldSettings.fDataSource = dataSource;
    fTabularFieldSettings.fRecord = recordKey;
    PMString error;
    // A failed Write is reported as 1 whatever its own code was, and the table's label is not
    // touched.
    if (Write(error) != 0) return 1;
    return TBTableUtils::SetTableScriptLabel(table, fPopulationText, PMString(IScriptLabel::kDefaultScriptLabelKey));
}

