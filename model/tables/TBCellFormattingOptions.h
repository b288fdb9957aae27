#pragma once
// The formatting of one table cell (see ITBCellFormattingOptions); nothing set at first.

#include "ITBCellFormattingOptions.h"
#include "TBProjectProductFieldString.h"
#include "TTBRefCountedObject.h"

#include <utility>
#include <vector>

class TBCellFormattingOptions : public TTBRefCountedObject<ITBCellFormattingOptions> {
public:
    TBCellFormattingOptions() = default;

    void SetCellStyleName(const PMString& name) override { fCellStyleName = name; }
    const PMString& GetCellStyleName() const override { return fCellStyleName; }
    void SetCellWidth(const PMReal& width) override { fCellWidth = width; }
    PMReal GetCellWidth() const override { return fCellWidth; }
    void SetCellHeight(const PMReal& height) override { fCellHeight = height; }
    PMReal GetCellHeight() const override { return fCellHeight; }
    void SetFill(const PMString& fill) override { fFill = fill; }
    const PMString& GetFill() const override { return fFill; }
    void SetCellColor(const PMString& color) override { fCellColor = color; }
    const PMString& GetCellColor() const override { return fCellColor; }

    bool16 AddRegExReplacement(const PMString& pattern, const PMString& replacement) override;
    int32 GetRegExReplacementCount() const override { return static_cast<int32>(fReplacements.size()); }
    bool16 GetRegExReplacement(int32 index, PMString& pattern, PMString& replacement) const override;
    void ClearRegExReplacements() override { fReplacements.clear(); }

    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetLinkedField(const TBProjectProductFieldString& field) override { fLinkedField = field; }
    const TBProjectProductFieldString& GetLinkedField() const override { return fLinkedField; }
    const TBProjectProductFieldString* GetLinkedFieldReference() const override { return &fLinkedField; }

    void ReadWrite_ToFormattedContentFile(IPMStream* stream) override;

private:
    PMString fCellStyleName;
    PMReal fCellWidth = 0.0;
    PMReal fCellHeight = 0.0;
    PMString fFill;
    PMString fCellColor;
    std::vector<std::pair<PMString, PMString>> fReplacements;
    PMString fScriptLabel;
    TBProjectProductFieldString fLinkedField;
};
