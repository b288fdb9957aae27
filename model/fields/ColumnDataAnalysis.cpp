/*
 * Works out what kind of values a column holds and builds a field definition to match.
 * BuildFromRecordList has to come first to collect the fields; AnalyseData then takes off the
 * header row and has the definition built and handed to the remaining fields. On the way the
 * values may be sorted to look for duplicates, and they are classified through one shared
 * PriceField unless the column is to be text. The counters, the currency symbol and the unique
 * flag pass between these steps as members, so the order of the calls matters.
 */
#include "ColumnDataAnalysis.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldFormatList.h"
#include "ITBRecordList.h"
#include "PriceField.h"
#include "TBNumericOptions.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The recogniser reads bytes: the symbols it knows keep their 8-bit form, ASCII stays as
// it is, and every other character becomes a byte that matches nothing.
std::string ToPriceBytes(const PMString& text)
{
    // Each character gives exactly one byte. 0x1A is no digit, sign or blank and starts no
    // currency symbol, so a yen sign before a 5 makes the recogniser refuse the value.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.CharCount()));
    for (textchar c : text.Units()) {
        if (c < 0x80)
            bytes.push_back(static_cast<char>(c));
        else if (c == 0x00A3)
            bytes.push_back('\xA3');
        else if (c == 0x20AC)
            bytes.push_back('\x80');
        else
            bytes.push_back('\x1A');
    }
    return bytes;
}

// Turns the recogniser's symbol back into text. Both euro bytes give the same character, so the
// format lookup sees a single euro sign.
PMString FromPriceBytes(const char* bytes)
{
    PMString text;
    text.SetTranslatable(kFalse);
    for (; *bytes; ++bytes) {
        const auto byte = static_cast<unsigned char>(*bytes);
        if (byte == 0xA3)
            text.AppendW(textchar(0x00A3));
        else if (byte == 0x80 || byte == 0xDB)
            text.AppendW(textchar(0x20AC));
        else
            text.AppendW(textchar(byte));
    }
    return text;
}

// One recogniser serves all analyses and holds the state of the last text only, so its symbol must
// be read before the next value is tested.
PriceField& ThePriceField()
{
    static PriceField priceField;
    return priceField;
}

ITBFieldFormatList* QueryFormatList()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBFieldFormatList> formats(workspace, IID_ITBFIELDFORMATLIST);
    // The reference passes to the caller, who must release it; UpdateDefinition does so through
    // its InterfacePtr.
    return formats.forget();
}

}  // namespace

ColumnDataAnalysis::ColumnDataAnalysis(int16 firstRowIsHeader, int16 textOnly, int16 checkUniqueness)
    : fFirstRowIsHeader(firstRowIsHeader), fTextOnly(textOnly), fCheckUniqueness(checkUniqueness)
{
}

ColumnDataAnalysis::~ColumnDataAnalysis()
{
    ReleaseDefinition();
}

// Gives back the one reference taken in UpdateDefinition. Clearing the pointer makes a second call
// do nothing.
void ColumnDataAnalysis::ReleaseDefinition()
{
    if (!fDefinition) return;
    fDefinition->Release();
    fDefinition = nullptr;
}

// Adds to what earlier calls collected, since fValues is not cleared. Short records are changed in
// the list itself: for column 2, a record with one field gets two new ones, because index 2 needs
// three fields.
void ColumnDataAnalysis::BuildFromRecordList(ITBRecordList* list, int16 column)
{
    fColumn = column;
    if (!list || column < 0) return;
    fValues.reserve(fValues.size() + static_cast<size_t>(list->Length()));
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBRecord* record = list->GetAt(i);
        if (!record) continue;
        while (record->GetNumberOfFields() <= column) record->AddNewField();
        fValues.push_back(record->GetFieldByIndex(column));
    }
}

ITBFieldDefinition* ColumnDataAnalysis::AnalyseData()
{
    ReleaseDefinition();
    if (fValues.empty()) return nullptr;
    // A repeated run must not take the first data row for a second header.
    if (fFirstRowIsHeader == 1 && !fHeaderTaken) {
        // The name has to be read before the erase, which drops the header field from the values
        // to be classified.
        fName = fValues.front()->GetContent();
        fValues.erase(fValues.begin());
        fHeaderTaken = true;
    }
    PopulateFieldsWithColumnType();
    // Has to follow PopulateFieldsWithColumnType, which makes a new definition and names it from
    // fName, empty when there is no header. Default names count from 1: column 0 passes 1.
    if (fFirstRowIsHeader == 0 && fDefinition) fDefinition->GenerateDefaultName(fColumn + 1);
    return fDefinition;
}

void ColumnDataAnalysis::PopulateFieldsWithColumnType()
{
    UpdateDefinition();
    // When no definition could be made, the fields are given nil.
    for (ITBField* field : fValues) field->SetFieldDefinition(fDefinition);
}

void ColumnDataAnalysis::UpdateDefinition()
{
    ReleaseDefinition();
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    fDefinition = factory->NewFieldDefinition();
    if (!fDefinition) return;
    fDefinition->AddRef();

    ITBFieldDefinition::eFieldType type = ITBFieldDefinition::kNumeric;
    // Without this check fUnique keeps its value, so one given through SetUnique decides the key
    // flag below.
    if (fCheckUniqueness) _DetermineUniqueness();
    if (fTextOnly) {
        type = ITBFieldDefinition::kAlpha;
    } else {
        _DetermineType();
        InterfacePtr<ITBFieldFormatList> formats(QueryFormatList());
        if (!formats) return;
        std::unique_ptr<TBNumericOptions> options(factory->NewNumericOptions());
        formats->ApplyDefaults(*options);
        fDefinition->SetNumericOptions(*options);

        // When the count is 0, no value stood in the way of a numeric column. Three whole numbers
        // and one price then take the number format, but two of each take a currency format,
        // because a tie is not "less than". Prices keep the numeric type; only their options
        // differ.
        if (fNonNumericCount != 0) {
            type = ITBFieldDefinition::kAlpha;
        } else if (fPriceCount < fIntegerCount) {
            fDefinition->SetNumericOptions(formats->GetDefaultForThisCategory(TBNumericOptions::kFormatCategoryNumber));
        } else {
            // The symbol was noted by IsPrice during _DetermineType, so this lookup can only come
            // after it.
            TBNumericOptions matched;
            if (formats->FindMatch(fCurrencySymbol, matched))
                fDefinition->SetNumericOptions(matched);
            else
                fDefinition->SetNumericOptions(
                    formats->GetDefaultForThisCategory(TBNumericOptions::kFormatCategoryCurrency));
        }
    }
    fDefinition->SetName(fName);
    fDefinition->SetType(type);
    fDefinition->SetKeyField(fUnique != 0 ? kTrue : kFalse);
    fDefinition->SetLogicalPosition(fColumn);
}

bool ColumnDataAnalysis::FieldListCompareProc(ITBField* a, ITBField* b)
{
    return a->GetContent().Compare(kFalse, b->GetContent()) < 0;
}

void ColumnDataAnalysis::_DetermineUniqueness()
{
    if (fValues.size() <= 1) {
        fUnique = fValues.empty() ? 0 : 1;
        return;
    }
    // Sorting a copy keeps fValues in record order, which AnalyseData needs to find the header at
    // the front.
    K2Vector<ITBField*> sorted(fValues);
    // Values equal but for case are ordered among themselves too, so that two identical
    // values always end up next to each other.
    std::sort(sorted.begin(), sorted.end(), [](ITBField* a, ITBField* b) {
        if (FieldListCompareProc(a, b)) return true;
        if (FieldListCompareProc(b, a)) return false;
        return a->GetContent() < b->GetContent();
    });
    // Stands until two neighbours turn out equal or the lengths spread too far: a difference of 10
    // characters keeps the flag, 11 clears it.
    fUnique = 1;
    int32 shortest = sorted.front()->GetContent().CharCount();
    int32 longest = shortest;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const PMString& content = sorted[i]->GetContent();
        shortest = std::min(shortest, content.CharCount());
        longest = std::max(longest, content.CharCount());
        if (content == sorted[i + 1]->GetContent()) {
            fUnique = 0;
            return;
        }
    }
    // Values of very different lengths look like descriptions rather than keys.
    if (longest - shortest > 10) fUnique = 0;
}

void ColumnDataAnalysis::_DetermineType()
{
    // Starting from zero keeps a repeated run from adding to the counts of the previous one.
    fNonNumericCount = 0;
    fPriceCount = 0;
    fIntegerCount = 0;
    for (ITBField* field : fValues) {
        const int16 content = field->GetContent().IsEmpty() ? 0 : DetermineContent(field);
        if (content == 0) {
            // A single empty or unrecognised value makes the whole column text, so the count is
            // set to the full size and the remaining values are not read.
            fNonNumericCount = fValues.size();
            return;
        }
        if (content == 1) ++fIntegerCount;
        if (content == 3) ++fPriceCount;
    }
}

int16 ColumnDataAnalysis::IsInteger(ITBField* field)
{
    // Blanks are stripped from a copy; the field keeps its content as it was.
    PMString content = field->GetContent();
    content.StripWhiteSpace();
    for (textchar c : content.Units())
        if (c < u'0' || c > u'9') return 0;
    return 2;
}

int16 ColumnDataAnalysis::IsPrice(ITBField* field)
{
    PriceField& recogniser = ThePriceField();
    const std::string bytes = ToPriceBytes(field->GetContent());
    const int16 price = recogniser.IsPrice(bytes.c_str()) ? 2 : 0;
    // The symbol points into PriceField's static table, not into bytes, and is the empty text when
    // the value had none.
    PMString symbol = FromPriceBytes(recogniser.GetCurrencySymbol());
    if (symbol != fCurrencySymbol) fCurrencySymbol = symbol;
    return price;
}

// The order matters: a plain "12" also reads as a price, so testing for prices first would leave
// no whole numbers to count. "-5" and "3.14" fail the digits-only test and come out as 3.
int16 ColumnDataAnalysis::DetermineContent(ITBField* field)
{
    if (IsInteger(field)) return 1;
    if (IsPrice(field)) return 3;
    return 0;
}
