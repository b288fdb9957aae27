#pragma once
// One column of a data source view (see ITBDSVFieldView): 100 wide, visible and unnamed
// until told otherwise.

#include "ITBDSVFieldView.h"

class TBDSVFieldView : public ITBDSVFieldView {
public:
    static constexpr int32 kDefaultWidth = 100;

    TBDSVFieldView() = default;
    // A visible column for the named field.
    explicit TBDSVFieldView(const PMString& name) { SetName(name); }

    void SetName(const PMString& name) override;
    const PMString& GetName() const override { return fName; }
    void SetVisible(bool16 visible) override { fVisible = visible ? kTrue : kFalse; }
    bool16 GetVisible() const override { return (fVisible && !fForceInvisible) ? kTrue : kFalse; }
    bool16 GetVisibleFlag() const override { return fVisible; }
    void SetForceInvisible(bool16 invisible) override { fForceInvisible = invisible ? kTrue : kFalse; }
    bool16 GetForceInvisible() const override { return fForceInvisible; }
    void SetWidth(int32 width) override { fWidth = width; }
    int32 GetWidth() const override { return fWidth; }

    ITBDSVFieldView* AddRef() override;
    void Release() override;
    int32 GetRefCount() const override { return fRefCount; }

    void Clone(const ITBDSVFieldView* other) override;
    bool16 Compare(const ITBDSVFieldView* other, bool16 compareWidths) const override;
    void ReadWrite(IPMStream* stream) override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;

private:
    int32 fRefCount = 0;
    int32 fWidth = kDefaultWidth;
    PMString fName;
    bool16 fVisible = kTrue;
    // Exists only in the stream form; kept so that reading and writing it round-trips.
    int16 fReserved = 0;
    bool16 fForceInvisible = kFalse;
};
