#pragma once
// Records made of real fields and definitions for the record tests: a definition per field
// name, kept alive by the fixture; fields hold their own references on them.

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"

#include <initializer_list>
#include <utility>

class RecordFixture {
public:
    struct FieldSetup {
        const char* fName;
        const char* fContent;
        bool fKey = false;
        ITBFieldDefinition::eFieldType fType = ITBFieldDefinition::kAlpha;
        bool fCustom = false;
    };

    ITBFieldDefinition* Definition(const FieldSetup& setup)
    {
        auto* definition = new TBFieldDefinition;
        definition->SetName(setup.fName);
        definition->SetKeyField(setup.fKey ? kTrue : kFalse);
        definition->SetType(setup.fType);
        definition->SetIsCustomField(setup.fCustom ? kTrue : kFalse);
        fDefinitions.Append(definition);
        return definition;
    }

    ITBField* Field(const FieldSetup& setup)
    {
        auto* field = new TBField;
        field->SetFieldDefinition(Definition(setup));
        field->SetContent_Raw(setup.fContent);
        return field;
    }

    // A record of its own type (plain or proxy), without references: the caller takes the first.
    template <class R = TBRecord>
    R* Record(const char* key, std::initializer_list<FieldSetup> fields)
    {
        auto* record = new R;
        record->SetUniqueIdentifier(key);
        for (const FieldSetup& setup : fields) record->AddField(Field(setup));
        return record;
    }

private:
    TBRefCountedList<ITBFieldDefinition> fDefinitions;
};

// Holds the first reference of a new record-family object for the length of a test.
template <class T>
TBRefCountedPtr<T> Hold(T* object)
{
    return TBRefCountedPtr<T>(object, kTrue);
}
