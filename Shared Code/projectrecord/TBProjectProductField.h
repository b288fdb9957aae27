#pragma once
// ITBProjectProductField: one reference held on each of project, record and field for as
// long as the value lives; copies hold references of their own.

#include "ITBProjectProductField.h"

class ITBTabularData;

class TBProjectProductField : public ITBProjectProductField {
public:
    TBProjectProductField() = default;
    TBProjectProductField(ITBProject* project, ITBRecord* record, ITBField* field);
    TBProjectProductField(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& tabularKey);
    TBProjectProductField(const TBProjectProductField& other);
    // Takes over the other's references, which it leaves empty.
    TBProjectProductField(TBProjectProductField&& other) noexcept;
    ~TBProjectProductField() override;

    ITBProject* GetProject() const override { return fProject; }
    ITBRecord* GetProduct() const override { return fProduct; }
    ITBField* GetField() const override { return fField; }
    const PMString& GetTabularKey() const override { return fTabularKey; }
    bool16 operator==(const ITBProjectProductField& other) const override;
    ITBProjectProductField& operator=(const ITBProjectProductField& other) override;
    TBProjectProductField& operator=(const TBProjectProductField& other);
    void Reset() override;

    // Nothing when the object is the one held; otherwise the held one is released and the
    // new one (if any) held with a reference.
    void SetProject(ITBProject* project);
    void SetProduct(ITBRecord* record);
    void SetField(ITBField* field);
    void ReleaseProject();
    void ReleaseProduct();
    void ReleaseField();

    // Replaces a proxy record by the backing record that owns the field; a proxy without a
    // field of that name leaves no record held.
    void ResolveToDataRecord();
    // For a tabular field: the project, record and field the cell named by `link` draws its
    // content from replace the held ones (the tabular key stays). 1 on success; 0 leaves
    // the reference as it was.
    int16 ResolveLinkedTabularField(const PMString& link);
    // For a tabular field: the command of the table's first cell; true when not empty.
    int16 ResolveTabularFieldFirstCell(PMString& command);
    // `placed` becomes 1 when the field (or, with a tabular key, that cell) is placed.
    // 0 when it could be told, 1 when not (then `placed` is 0).
    int16 GetPlaced(int16& placed);

private:
    // The referenced field's table for the referenced record, with a reference; nil unless
    // project, record and a tabular field are all set.
    ITBTabularData* QueryTabularData() const;

    ITBProject* fProject = nullptr;
    ITBRecord* fProduct = nullptr;
    ITBField* fField = nullptr;
    PMString fTabularKey;
};
