#pragma once
// A field that also keeps the tabular data of a tabular field in serialised form, so that
// the table can be rebuilt without asking the data source again. Its own stream form
// carries only that data; the raw content travels in the plain form.

#include "TBField.h"

#include <string>

class ITBTabularData;

class TBDataField : public TBField {
public:
    TBDataField();

    // Data fields compare and copy their tabular data only, and only with data fields.
    bool16 ContentIsSame(const ITBField* other) const override;
    void CopyContent(const ITBField* other) override;
    // Format, extra value, byte count and bytes.
    void ReadWrite(IPMStream* stream) override;
    void Clone(ITBField* target) const override;
    ITBField* Duplicate() const override;

    // Keeps the table in its formatted content stream form (format 0).
    void SetTabularData(ITBTabularData* data);
    // A new table read back from the stored form, without a reference; nil when the stored
    // form is not format 0 or cannot be read.
    ITBTabularData* GetTabularData() const;
    // A memory stream over a copy of the stored bytes, one reference for the caller.
    IPMStream* QueryReadStream() const;

    virtual const std::string& GetTabularDataStream() const { return fTabularData; }
    virtual void SetTabularDataStream(const std::string& bytes) { fTabularData = bytes; }
    virtual int32 GetTabularDataFormat() const { return fTabularDataFormat; }
    virtual void SetTabularDataFormat(int32 format) { fTabularDataFormat = format; }
    virtual int32 GetTabularDataExtra() const { return fTabularDataExtra; }
    virtual void SetTabularDataExtra(int32 extra) { fTabularDataExtra = extra; }

private:
    void CopyDataFrom(const TBDataField& other);

    int32 fTabularDataFormat = 0;
    int32 fTabularDataExtra = 0;
    std::string fTabularData;
};
