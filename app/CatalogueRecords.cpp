/*
 * Turns a table of strings into the model plug-in's records and collects the text it formats for
 * them. The first row becomes one field definition per column, and each later row becomes a record
 * whose fields point at those definitions. The definitions are held until the function returns, so
 * they outlast the records, which are made and released one per pass of the loop. The record
 * builds its key and formats its fields only once all of them have been added.
 */
#include "CatalogueRecords.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTextOptions.h"
#include "TBNumericOptions.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/Utils.h"

#include <memory>
#include <ostream>

namespace {

using DefinitionPtr = std::unique_ptr<TBRefCountedPtr<ITBFieldDefinition>>;

// The example's settings for one column: the key, the price mask and the cleansing pairs
// are what the catalogue's data source would carry in its field definitions.
DefinitionPtr MakeDefinition(ITBClassFactory* factory, const std::string& name)
{
    // The outer unique_ptr lets the vector of definitions grow by moving plain pointers, without
    // copying the counted ones.
    auto definition = std::make_unique<TBRefCountedPtr<ITBFieldDefinition>>(factory->NewFieldDefinition(), kTrue);
    ITBFieldDefinition* d = definition->get();
    d->SetName(PMString(name.c_str()));
    d->SetType(name == "Price" ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
    d->SetKeyField(name == "SKU" ? kTrue : kFalse);
    if (name == "Price") {
        // Only the options' own (virtual) operations are called: the definition's copy
        // prepares the mask inside the plug-in.
        std::unique_ptr<TBNumericOptions> price(factory->NewNumericOptions());
        price->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
        price->SetMask(PMString("$###,###.##;-$###,###.##"));
        d->SetNumericOptions(*price);
    }
    // Both sides of a pair start with the space before the unit, so the replacement keeps the gap
    // after the number.
    if (name == "Description") d->GetTextOptionsPtr()->SetCleansingOptions(PMString(" cm= centimetres; ml= millilitres;"));
    return definition;
}

}  // namespace

bool FormatCatalogueRecords(const std::vector<std::vector<std::string>>& rows, std::vector<CatalogueRecord>& records,
                            std::ostream& out)
{
    Utils<ITBClassFactory> factory;
    // The test for empty rows also guards the reading of rows[0] below. A table with column names
    // alone passes and gives no records.
    if (!factory || rows.empty()) {
        out << "The model plug-in's class factory is not available.\n";
        return false;
    }
    std::vector<DefinitionPtr> definitions;
    out << "Field definitions:";
    for (const std::string& name : rows[0]) {
        definitions.push_back(MakeDefinition(factory.get(), name));
        const ITBFieldDefinition* d = definitions.back()->get();
        out << " " << name << (d->IsKeyField() ? " (key)" : "")
            << (d->GetType() == ITBFieldDefinition::kNumeric ? " (numeric)" : "");
    }
    out << "\nRecords formatted by the model plug-in:\n";

    for (size_t r = 1; r < rows.size(); ++r) {
        TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
        // The count of definitions drives the loop, not the length of the row. With four columns,
        // a row of three cells gets an empty fourth field, and a fifth cell would be ignored.
        for (size_t c = 0; c < definitions.size(); ++c) {
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(definitions[c]->get());
            field->SetContent(PMString(c < rows[r].size() ? rows[r][c].c_str() : ""), ITBField::kContentSourceDefault,
                              nullptr);
            record->AddField(field);
        }
        // The key is built from the key fields' content, here SKU, so it has to wait until the
        // fields are in the record.
        record->BuildUniqueIdentifier();
        CatalogueRecord formatted{record->GetUniqueIdentifier().GetUTF8String(), {}};
        out << "  " << formatted.fKey << ":";
        for (int32 c = 0; c < record->GetNumberOfFields(); ++c) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(c));
            // Formatting is given the whole record and must come before the formatted content is
            // read.
            field->CreateFormattedContent(record.get());
            formatted.fFormatted.push_back(field->GetFormattedContent().GetUTF8String());
            out << (c ? " | " : " ") << formatted.fFormatted.back();
        }
        out << "\n";
        // The record was printed above, before the move empties it.
        records.push_back(std::move(formatted));
    }
    out << "\n";
    return true;
}
