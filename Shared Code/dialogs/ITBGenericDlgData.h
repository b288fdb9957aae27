#pragma once
// The controls of a dialog that a script builds at run time: plain data, filled by the model's
// DIALOG object and read by the user interface's dialog service. Both plug-ins compile this one
// definition, so the two agree on it field by field.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include <string>

class IControlView;
class IDialog;
class IGenericDlgData;
class TBUIWidgetClass;
struct lua_State;

constexpr PMIID IID_ITBGENERICDLGDATA{0x535c0};  // ITBGenericDlgData: a shown script dialog's own description

class ITBGenericDlgData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBGENERICDLGDATA;

    // The kind every control carries.
    enum eKind : int32 {
        kEditKind = 1,
        kButtonKind = 2,
        kOKButtonKind = 3,
        kCancelButtonKind = 4,
        kStaticKind = 5,
        kDropDownMenuKind = 6,
        kCheckBoxKind = 7,
        kGroupKind = 8,
        kSeparatorKind = 9,
        kEditPasswordKind = 10,
        kHyperLinkKind = 11,
        kCustomKind = 12,
        kCustomDrawKind = 14,
        kCustomDrawRemoveKind = 15,
        kCustomDrawEmptyKind = 16,
        kUpdateKind = 17,
    };

    // What an update request changes of the widget it names.
    enum eChange : int32 {
        kVisibleChange = 0x2,
        kEnabledChange = 0x4,
        kStateChange = 0x8,
        kSelectionChange = 0x10,
        kContentChange = 0x20,
        kMenuItemsChange = 0x40,
        kSelectedRowsChange = 0x80,
    };

    // One widget description of a script, collected before a control is made of it. Bounds
    // start at (-1, -1, 0, 0) so that a widget without "left" or "top" is refused.
    struct TBUIControlSpec {
        PMString fTitle;
        std::string fID;
        std::string fOwnerID;
        PMRect fBounds{-1, -1, 0, 0};
        K2Vector<PMString> fMenuItems;
        int32 fButtonKind = 0;
        PMString fText;
        PMString fContent;
        PMString fSelectedText;
        PMString fCallbackScript;
        int32 fCallback = 0;
        int32 fRowTable = 0;
        int32 fClickCallback = 0;
        PMString fClickScript;
        int32 fDoubleClickCallback = 0;
        PMString fDoubleClickScript;
        bool16 fState = kFalse;
        std::string fParentID;
        bool16 fEnabled = kTrue;
        bool16 fVisible = kTrue;
        std::string fAlignment;
        PMString fURL;
        int32 fChangeMask = 0;
        int32 fSelectedIndex = 0;
        bool16 fVerticalScrollBar = kFalse;
        int32 fRowIndex = 0;
        bool16 fMultipleSelection = kFalse;
        bool16 fSingleSelection = kTrue;
        int32 fStepAmount = 0;
        K2Vector<int32> fSelectedRows;
    };

    class TBUIControl {
    public:
        virtual ~TBUIControl() = default;
        // The type word: "button" for all three button kinds, "custom" for the list and its rows.
        virtual std::string GetType() const = 0;

        int32 fKind = 0;
        std::string fID;
        std::string fOwnerID;
        PMString fTitle;
        PMRect fBounds;
        std::string fAlignment;
        PMString fCallbackScript;
        int32 fCallback = 0;
        PMString fClickScript;
        int32 fClickCallback = 0;
        PMString fDoubleClickScript;
        int32 fDoubleClickCallback = 0;
        int32 fRowTable = 0;
        std::string fParentID;
        bool16 fEnabled = kTrue;
        bool16 fVisible = kTrue;
        int32 fRowIndex = 0;

    protected:
        TBUIControl() = default;
        TBUIControl(const TBUIControl&) = default;
        TBUIControl& operator=(const TBUIControl&) = default;
    };

    class TBUIEditControl : public TBUIControl {
    public:
        explicit TBUIEditControl(const TBUIControlSpec& params, int32 kind = kEditKind);
        std::string GetType() const override { return "editbox"; }
        PMString fContent;
    };

    class TBUIEditPasswordControl : public TBUIEditControl {
    public:
        explicit TBUIEditPasswordControl(const TBUIControlSpec& params) : TBUIEditControl(params, kEditPasswordKind) {}
        std::string GetType() const override { return "editboxpassword"; }
    };

    // Kind 2, 3 or 4 from the description's button kind.
    class TBUIButtonControl : public TBUIControl {
    public:
        explicit TBUIButtonControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "button"; }
    };

    class TBUIStaticControl : public TBUIControl {
    public:
        explicit TBUIStaticControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "statictext"; }
    };

    class TBUIDropDownMenuControl : public TBUIControl {
    public:
        explicit TBUIDropDownMenuControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "menu"; }
        K2Vector<PMString> fItems;
        PMString fSelectedText;
        int32 fSelectedIndex = 0;
    };

    class TBUICheckBoxControl : public TBUIControl {
    public:
        explicit TBUICheckBoxControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "checkbox"; }
        bool16 fState = kFalse;
    };

    // A group holds widgets and is never held itself: it takes no parent.
    class TBUIGroupControl : public TBUIControl {
    public:
        explicit TBUIGroupControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "group"; }
    };

    class TBUISeparatorControl : public TBUIControl {
    public:
        explicit TBUISeparatorControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "separator"; }
    };

    class TBUIHyperLinkStaticControl : public TBUIControl {
    public:
        explicit TBUIHyperLinkStaticControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "hyperlink"; }
        PMString fURL;
    };

    // A scrolling list of rows the script draws itself.
    class TBUICustomControl : public TBUIControl {
    public:
        explicit TBUICustomControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "custom"; }
        int32 fReserved = 0;
        bool16 fVerticalScrollBar = kFalse;
        bool16 fMultipleSelection = kFalse;
        bool16 fSingleSelection = kFalse;
        int32 fStepAmount = 0;
        K2Vector<int32> fSelectedRows;
    };

    // A row of a custom list added before the dialog is shown; fOwnerID names the list.
    class TBUICustomDrawControl : public TBUIControl {
    public:
        explicit TBUICustomDrawControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "custom"; }
    };

    // A row added while the dialog is shown, at fRowIndex (1-based; 0 appends).
    class TBUICustomDrawAddControl : public TBUICustomDrawControl {
    public:
        explicit TBUICustomDrawAddControl(const TBUIControlSpec& params);
    };

    // Removes the row at fRowIndex when it is 1 or more, else the row fID.
    class TBUICustomDrawRemoveControl : public TBUIControl {
    public:
        explicit TBUICustomDrawRemoveControl(const TBUIControlSpec& params, int32 kind = kCustomDrawRemoveKind);
        std::string GetType() const override { return "custom"; }
    };

    // Removes every row of the list fOwnerID.
    class TBUICustomDrawEmptyControl : public TBUICustomDrawRemoveControl {
    public:
        explicit TBUICustomDrawEmptyControl(const TBUIControlSpec& params)
            : TBUICustomDrawRemoveControl(params, kCustomDrawEmptyKind)
        {
        }
    };

    // A change to the shown widget fID: only the members named by fChangeMask apply.
    class TBUIUpdateControl : public TBUIControl {
    public:
        explicit TBUIUpdateControl(const TBUIControlSpec& params);
        std::string GetType() const override { return "update"; }
        bool16 fState = kFalse;
        K2Vector<PMString> fMenuItems;
        PMString fText;
        int32 fChangeMask = 0;
        int32 fSelectedIndex = 0;
        K2Vector<int32> fSelectedRows;
    };

    // A new control of the same class carrying what that class's constructor sets, or nil for a
    // kind the list does not hold. Widgets: kinds 1 to 12. Rows: 14 (as a row addition), 15, 16.
    static TBUIControl* CopyWidget(const TBUIControl& control);
    static TBUIControl* CopyRow(const TBUIControl& control);
    // Changes 14 to 17, as a shown dialog takes them.
    static TBUIControl* CopyUpdate(const TBUIControl& control);

    // The user interface's side, on a shown script dialog's boss: the description it owns.
    // Indexed access answers nil past the end: scripts change the lists while it is shown.
    using Controls = K2Vector<TBUIControl*>;
    using Widgets = K2Vector<TBUIWidgetClass*>;
    virtual Controls* GetControls() = 0;
    virtual Controls* GetCustomDraws() = 0;
    virtual Controls* GetUpdates() = 0;
    virtual Widgets* GetWidgets() = 0;
    virtual TBUIControl* GetControl(int32 index) const = 0;
    virtual int32 GetControlCount() const = 0;
    virtual TBUIControl* GetUpdate(int32 index) const = 0;
    virtual int32 GetUpdateCount() const = 0;
    virtual void ClearUpdates() = 0;
    virtual TBUIControl* GetCustomDraw(int32 index) const = 0;
    virtual int32 GetCustomDrawCount() const = 0;
    virtual void ClearCustomDraws() = 0;
    // The widget stays the caller's.
    virtual void AddWidget(TBUIWidgetClass* widget) = 0;
    virtual TBUIWidgetClass* GetWidget(int32 index) const = 0;
    virtual int32 GetWidgetCount() const = 0;
    virtual void ClearWidgets() = 0;
    virtual void SetUpdates(const IGenericDlgData* source) = 0;
    virtual void AppendUpdates(const IGenericDlgData* source) = 0;
    virtual void AppendCustomDraws(const IGenericDlgData* source) = 0;
    virtual void CopyFrom(const IGenericDlgData* source) = 0;
    virtual IGenericDlgData* GetDlgData() = 0;
    virtual lua_State* GetLuaState() const = 0;
    virtual void SetResult(int16 result) = 0;
    virtual int16 GetResult() const = 0;
    virtual PMPoint GetSize() const = 0;
    virtual PMString GetTitle() const = 0;
    virtual PMString GetValidateScript() const = 0;
    virtual int32 GetValidateRef() const = 0;
    virtual int16 IsOpen() const = 0;
    virtual void SetOpen(int16 open) = 0;
    virtual void SetDialogPanel(IControlView* panel) = 0;
    virtual IControlView* GetDialogPanel() const = 0;
    virtual void SetDialog(IDialog* dialog) = 0;
    virtual IDialog* GetDialog() const = 0;
};
