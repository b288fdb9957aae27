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
    struct FieldSpec {
        const char* fName;
        const char* fContent;
        bool fKey = false;
        ITBFieldDefinition::eFieldType fType = ITBFieldDefinition::kAlpha;
        bool fCustom = false;
    };

    ITBFieldDefinition* Definition(const FieldSpec& spec)
    {
        auto* definition = new TBFieldDefinition;
        definition->SetName(spec.fName);
        definition->SetKeyField(spec.fKey ? kTrue : kFalse);
        definition->SetType(spec.fType);
        definition->SetIsCustomField(spec.fCustom ? kTrue : kFalse);
        fDefinitions.Append(definition);
        return definition;
    }

    ITBField* Field(const FieldSpec& spec)
    {
        auto* field = new TBField;
        field->SetFieldDefinition(Definition(spec));
        field->SetContent_Raw(spec.fContent);
        return field;
    }

    // A record of its own type (plain or proxy), without references: the caller takes the first.
    template <class R = TBRecord>
    R* Record(const char* key, std::initializer_list<FieldSpec> fields)
    {
        auto* record = new R;
        record->SetUniqueIdentifier(key);
        for (const FieldSpec& spec : fields) record->AddField(Field(spec));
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
