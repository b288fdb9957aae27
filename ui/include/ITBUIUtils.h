#pragma once
// Widget utilities by widget ID, on the plug-in's dialog, panel and widget bosses: every
// operation works on the panel of the boss that carries it, finding widgets at any depth.
// A missing panel, widget or widget interface changes nothing: reporting operations answer
// 2, getters their default (false, -1, 0, 1 for a check state, the empty string or none).

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

#include <string>

class IControlView;
class IDocument;

class ITBUIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIUTILS;

    // One reference for the caller, or nil.
    virtual IControlView* QueryWidget(const WidgetID& id) const = 0;
    // In the panels of the enclosing widgets, from the parent up; borrowed, or nil.
    virtual IControlView* FindWidgetInParents(const WidgetID& id) const = 0;
    virtual ErrorCode ShowWidget(const WidgetID& id, bool16 show) = 0;
    virtual bool16 IsWidgetVisible(const WidgetID& id) const = 0;
    virtual bool16 IsWidgetEnabled(const WidgetID& id) const = 0;
    // Redraws only a widget whose state changes.
    virtual void EnableWidget(const WidgetID& id, bool16 enable) = 0;
    virtual void EnableWidgetRange(const WidgetID& first, const WidgetID& last, bool16 enable) = 0;
    virtual PMString GetTextWithStraightQuotes(const WidgetID& id) const = 0;
    virtual void SetTextUTF8(const WidgetID& id, const std::string& utf8, bool16 notify) = 0;
    virtual void SetText(const WidgetID& id, const PMString& text, bool16 notify) = 0;
    virtual void SetUntranslatedText(const WidgetID& id, const PMString& text, bool16 notify) = 0;
    virtual void SetWideText(const WidgetID& id, const WideString& text, bool16 notify) = 0;
    // Not translatable.
    virtual PMString GetText(const WidgetID& id) const = 0;
    virtual PMString GetTrimmedText(const WidgetID& id, PMString::StripType kind) const = 0;
    virtual PMReal GetValue(const WidgetID& id, bool16* isBlank = nullptr, bool16* conversionError = nullptr) const = 0;
    virtual ErrorCode SetValue(const WidgetID& id, const PMReal& value, bool16 notify) = 0;
    virtual void ClearList(const WidgetID& id) = 0;
    virtual void TruncateList(const WidgetID& id, int32 count) = 0;
    // Redraws and notifies once, with the last string.
    virtual void AddStrings(const WidgetID& id, const K2Vector<PMString>& strings, bool16 notify) = 0;
    virtual void AddUTF8Strings(const WidgetID& id, const K2Vector<std::string>& strings, bool16 notify) = 0;
    virtual ErrorCode AddString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify) = 0;
    virtual ErrorCode AddWideString(const WidgetID& id, const WideString& text, bool16 redraw, bool16 notify) = 0;
    // An index past the last is ignored.
    virtual void SelectIndex(const WidgetID& id, int32 index, bool16 redraw, bool16 notify) = 0;
    virtual int32 SelectString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify) = 0;
    virtual int32 GetSelectedIndex(const WidgetID& id) const = 0;
    virtual PMString GetSelectedString(const WidgetID& id) const = 0;
    virtual int32 GetListLength(const WidgetID& id) const = 0;
    virtual int32 FindString(const WidgetID& id, const PMString& text, int32 start) const = 0;
    virtual void SetListString(const WidgetID& id, int32 index, const PMString& text) = 0;
    virtual PMString GetListString(const WidgetID& id, int32 index) const = 0;
    // 1 when the text ends up selected (added first when missing, after a separator when
    // asked), 0 when it could not be, 2 without the list.
    virtual int32 SelectOrAddString(const WidgetID& id, const PMString& text, bool16 addSeparator) = 0;
    virtual int32 SelectOrAddUTF8String(const WidgetID& id, const std::string& utf8, bool16 addSeparator) = 0;
    virtual ErrorCode SelectStringOrIndex(const WidgetID& id, const PMString& text, int32 fallback) = 0;
    virtual ErrorCode SetListItemState(const WidgetID& id, int32 index, bool16 flag) = 0;
    virtual void AddSeparator(const WidgetID& id) = 0;
    virtual bool16 IsChecked(const WidgetID& id) const = 0;
    virtual int32 GetCheckState(const WidgetID& id) const = 0;
    virtual void SetChecked(const WidgetID& id, bool16 checked, bool16 notify) = 0;
    virtual void SetCheckState(const WidgetID& id, int32 state, bool16 notify) = 0;
    // Moves a ranged value by `delta` within its limits; false when it does not move.
    virtual bool16 StepValue(const WidgetID& id, int32 delta, bool16 notify) = 0;
    virtual ErrorCode SetTextSelection(const WidgetID& id, int32 start, int32 end) = 0;
    virtual void RefreshTreeView(const WidgetID& id) = 0;
    virtual void DeselectTreeView(const WidgetID& id) = 0;
    virtual PMString GetComboText(const WidgetID& dropDown, const WidgetID& editBox) const = 0;
    // The edit box's selection replaced by `text`, which is then selected.
    virtual ErrorCode ReplaceSelectedText(const WidgetID& id, const PMString& text) = 0;
    // Hides or disables, never shows or enables, what the suppressed-UI file says.
    virtual ErrorCode ApplySuppressedUIToWidget(const WidgetID& id) = 0;
    // The same for the panel's direct children only.
    virtual ErrorCode ApplySuppressedUIToPanel() = 0;
    virtual ErrorCode SelectAllText(const WidgetID& id) = 0;
    // The enclosing dialog's controller (one reference), or nil.
    virtual IPMUnknown* QueryParentDialog() const = 0;
    virtual void SetHyperlinkURL(const WidgetID& id, const PMString& url) = 0;
    // Appends the names of the document's visible layers, sorted without regard to case.
    virtual void FillWithLayerNames(const WidgetID& id, IDocument* document) = 0;
    // Where the dialog's swatches come from (one reference): the front document's workspace,
    // else the application's workspace; nil without either.
    virtual IPMUnknown* QueryDialogContext() const = 0;
};
