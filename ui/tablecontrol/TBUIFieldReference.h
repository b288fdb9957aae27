#pragma once
// The user interface's own holder of a field reference (project, record, field and a cell
// key), each object held with a reference for as long as the holder keeps it.

#include "ITBProjectProductField.h"

class TBUIFieldReference final : public ITBProjectProductField {
public:
    TBUIFieldReference() = default;
    TBUIFieldReference(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& key);
    TBUIFieldReference(const TBUIFieldReference& other) : TBUIFieldReference() { *this = other; }
    ~TBUIFieldReference() override { Reset(); }

    ITBProject* GetProject() const override { return fProject; }
    ITBRecord* GetProduct() const override { return fRecord; }
    ITBField* GetField() const override { return fField; }
    const PMString& GetTabularKey() const override { return fKey; }
    bool16 operator==(const ITBProjectProductField& other) const override;
    ITBProjectProductField& operator=(const ITBProjectProductField& other) override;
    TBUIFieldReference& operator=(const TBUIFieldReference& other)
    {
        *this = static_cast<const ITBProjectProductField&>(other);
        return *this;
    }
    void Reset() override;

    // The record becomes the one that owns the field's data when the record is a proxy.
    void ResolveToDataRecord();

private:
    void Hold(ITBProject* project, ITBRecord* record, ITBField* field);

    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    PMString fKey;
};
