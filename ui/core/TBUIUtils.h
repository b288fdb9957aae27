/*
 * Declares one object that a dialog's or panel's boss carries and that reaches widgets by their
 * IDs, so a caller needs neither a widget pointer nor the control-data interface behind it. The
 * text, value, list, check-box and tree calls take a WidgetID and leave the lookup to the class;
 * the private Query template turns such an ID into a typed interface. No data member is declared,
 * so nothing has to be kept in step between calls.
 */
#pragma once
// The widget utilities of the plug-in's dialogs and panels (see ITBUIUtils). No state: the
// panel is that of the boss that carries it.

#include "ITBUIUtils.h"
#include "objectmodel/CPMUnknown.h"

class IPanelControlData;
class ISuppressedUI;

class TBUIUtils : public CPMUnknown<ITBUIUtils> {
public:
    explicit TBUIUtils(IPMUnknown* boss) : CPMUnknown<ITBUIUtils>(boss) {}

    IControlView* QueryWidget(const WidgetID& id) const override;
    IControlView* FindWidgetInParents(const WidgetID& id) const override;
    ErrorCode ShowWidget(const WidgetID& id, bool16 show) override;
    bool16 IsWidgetVisible(const WidgetID& id) const override;
    bool16 IsWidgetEnabled(const WidgetID& id) const override;
    void EnableWidget(const WidgetID& id, bool16 enable) override;
    void EnableWidgetRange(const WidgetID& first, const WidgetID& last, bool16 enable) override;
    PMString GetTextWithStraightQuotes(const WidgetID& id) const override;
    // With notify kTrue a set reaches the widget's observers like a user's change. The
    // merged-document observer passes kFalse where it corrects the page box or the radio pair
    // itself, so that those sets do not run its Update again.
    void SetTextUTF8(const WidgetID& id, const std::string& utf8, bool16 notify) override;
    void SetText(const WidgetID& id, const PMString& text, bool16 notify) override;
    void SetUntranslatedText(const WidgetID& id, const PMString& text, bool16 notify) override;
    void SetWideText(const WidgetID& id, const WideString& text, bool16 notify) override;
    PMString GetText(const WidgetID& id) const override;
    PMString GetTrimmedText(const WidgetID& id, PMString::StripType kind) const override;
    // The number counts only when both flags come back kFalse. MergedNumber and MergedWholeNumber
    // start them at kFalse and use 0 when either is set, because the returned value alone cannot
    // tell a typed 0 from a blank box.
    PMReal GetValue(const WidgetID& id, bool16* isBlank, bool16* conversionError) const override;
    ErrorCode SetValue(const WidgetID& id, const PMReal& value, bool16 notify) override;
    void ClearList(const WidgetID& id) override;
    void TruncateList(const WidgetID& id, int32 count) override;
    void AddStrings(const WidgetID& id, const K2Vector<PMString>& strings, bool16 notify) override;
    void AddUTF8Strings(const WidgetID& id, const K2Vector<std::string>& strings, bool16 notify) override;
    ErrorCode AddString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify) override;
    ErrorCode AddWideString(const WidgetID& id, const WideString& text, bool16 redraw, bool16 notify) override;
    void SelectIndex(const WidgetID& id, int32 index, bool16 redraw, bool16 notify) override;
    int32 SelectString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify) override;
    int32 GetSelectedIndex(const WidgetID& id) const override;
    PMString GetSelectedString(const WidgetID& id) const override;
    int32 GetListLength(const WidgetID& id) const override;
    int32 FindString(const WidgetID& id, const PMString& text, int32 start) const override;
    void SetListString(const WidgetID& id, int32 index, const PMString& text) override;
    PMString GetListString(const WidgetID& id, int32 index) const override;
    int32 SelectOrAddString(const WidgetID& id, const PMString& text, bool16 addSeparator) override;
    int32 SelectOrAddUTF8String(const WidgetID& id, const std::string& utf8, bool16 addSeparator) override;
    ErrorCode SelectStringOrIndex(const WidgetID& id, const PMString& text, int32 fallback) override;
    ErrorCode SetListItemState(const WidgetID& id, int32 index, bool16 flag) override;
    void AddSeparator(const WidgetID& id) override;
    bool16 IsChecked(const WidgetID& id) const override;
    int32 GetCheckState(const WidgetID& id) const override;
    void SetChecked(const WidgetID& id, bool16 checked, bool16 notify) override;
    void SetCheckState(const WidgetID& id, int32 state, bool16 notify) override;
    bool16 StepValue(const WidgetID& id, int32 delta, bool16 notify) override;
    ErrorCode SetTextSelection(const WidgetID& id, int32 start, int32 end) override;
    void RefreshTreeView(const WidgetID& id) override;
    void DeselectTreeView(const WidgetID& id) override;
    PMString GetComboText(const WidgetID& dropDown, const WidgetID& editBox) const override;
    ErrorCode ReplaceSelectedText(const WidgetID& id, const PMString& text) override;
    ErrorCode ApplySuppressedUIToWidget(const WidgetID& id) override;
    ErrorCode ApplySuppressedUIToPanel() override;
    ErrorCode SelectAllText(const WidgetID& id) override;
    IPMUnknown* QueryParentDialog() const override;
    void SetHyperlinkURL(const WidgetID& id, const PMString& url) override;
    void FillWithLayerNames(const WidgetID& id, IDocument* document) override;
    IPMUnknown* QueryDialogContext() const override;

private:
    // The interface `iid` of the widget `id` (one reference), or nil.
    IPMUnknown* QueryWidgetInterface(const WidgetID& id, PMIID iid) const;
    // Typed front of QueryWidgetInterface. The returned InterfacePtr takes over the one reference
    // and releases it when it goes out of scope, so callers must not release it themselves. They
    // must test it before use, since a nil result passes through as an empty pointer.
    template <class I>
    InterfacePtr<I> Query(const WidgetID& id) const
    {
        // The cast is unchecked. It holds because the ID asked for is I's own kDefaultIID; asking
        // for another interface here would yield a wrongly typed pointer.
        return InterfacePtr<I>(static_cast<I*>(QueryWidgetInterface(id, I::kDefaultIID)));
    }
    // The answers come in as a parameter, so one ISuppressedUI can serve several widgets in a row.
    // QueryTBUISuppressedUI can yield nil, which has to be reckoned with on this path.
    void ApplySuppressedUI(ISuppressedUI* suppressed, IControlView* widget);
};

// The plug-in's suppressed-UI boss's answers (one reference), or nil.
ISuppressedUI* QueryTBUISuppressedUI();
