#pragma once
// The hierarchy browser: a hierarchy shown as side-by-side columns. Each column is a level
// of members; selecting a member with children opens a column of its children to the right,
// filled by the browser's adaptor. One member of the whole browser is selected at a time; the
// members from the first column down to it are the selected path. On the browser's widget
// object, with the adaptor, the drawing and the event handler.

#include "ITBRefCountedObject.h"
#include "TBUIID.h"
#include "TTBRefCountedObject.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIHierarchyData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIHIERARCHYDATA;

    class ILevelMember : public ITBRefCountedObject {};
    class ILevel : public ITBRefCountedObject {};

    // One row of a column.
    class LevelMember : public TTBRefCountedObject<ILevelMember> {
    public:
        LevelMember(const WideString& path, const WideString& name, bool16 hasChildren)
            : fPath(path), fName(name), fHasChildren(hasChildren)
        {
        }
        // What the adaptor needs to list the member's children.
        const WideString& GetPath() const { return fPath; }
        const WideString& GetName() const { return fName; }
        bool16 IsSelected() const { return fSelected; }
        void SetSelected(bool16 selected) { fSelected = selected; }
        bool16 HasChildren() const { return fHasChildren; }
        // The row as the last drawing pass laid it out.
        const PMRect& GetFrame() const { return fFrame; }
        void SetFrame(const PMRect& frame) { fFrame = frame; }

    private:
        WideString fPath;
        WideString fName;
        bool16 fSelected = kFalse;
        bool16 fHasChildren = kFalse;
        PMRect fFrame;
    };

    // One column; it keeps one reference to each of its members.
    class Level : public TTBRefCountedObject<ILevel> {
    public:
        Level() = default;
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() override
        {
            for (LevelMember* member : fMembers) member->Release();
        }
        int32 GetMemberCount() const { return static_cast<int32>(fMembers.size()); }
        LevelMember* GetMember(int32 index) const
        {
            return index >= 0 && index < GetMemberCount() ? fMembers[index] : nullptr;
        }
        void AddMember(LevelMember* member)
        {
            member->AddRef();
            fMembers.push_back(member);
        }
        int32 IndexOfMember(const LevelMember* member) const
        {
            for (int32 i = 0; i < GetMemberCount(); ++i)
                if (fMembers[i] == member) return i;
            return -1;
        }
        // The member whose children the next column shows.
        int32 GetCurrentMemberIndex() const { return fCurrentMemberIndex; }
        void SetCurrentMemberIndex(int32 index) { fCurrentMemberIndex = index; }
        // Vertical scroll in pixels, 0 or negative; a 16-bit value.
        int32 GetScrollOffset() const { return fScrollOffset; }
        // Rows are 20 high: a long column scrolls further than 16 bits reach.
        void SetScrollOffset(int32 offset) { fScrollOffset = offset; }
        const PMRect& GetFrame() const { return fFrame; }
        void SetFrame(const PMRect& frame) { fFrame = frame; }

    private:
        K2Vector<LevelMember*> fMembers;
        int32 fCurrentMemberIndex = -1;
        PMRect fFrame;
        int32 fScrollOffset = 0;
    };

    static constexpr int32 kRowHeight = 20;
    static constexpr int32 kDefaultColumnWidth = 120;

    // The path from the first column to the selection, one reference each for the caller;
    // nothing when nothing is selected.
    virtual void GetSelectedPath(K2Vector<LevelMember*>& path) const = 0;
    virtual int32 GetLevelCount() const = 0;
    // The selected member and, when there is one, its column's index.
    virtual LevelMember* GetSelectedMember(int32& levelIndex) const = 0;
    virtual Level* GetLevel(int32 index) const = 0;
    // A new column filled by the adaptor, appended; nil without an adaptor or when it fails
    // (its code in `error`). A parent level's current member becomes the parent member.
    virtual Level* AddLevelFromAdaptor(Level* parentLevel, LevelMember* parentMember, int32& error,
                                       PMString& errorText) = 0;
    virtual void ResetFrames() = 0;
    // Selects the member (nil clears the selection), drops the columns right of its own and
    // opens its children; the adaptor hears of it.
    virtual void SelectMember(LevelMember* member) = 0;
    virtual int32 GetSelectedLevelIndex() const = 0;
    virtual void ScrollLevel(Level* level, int32 delta) = 0;
    // Horizontal scroll, kept between the total column width and the bounds; with `update`
    // the browser is redrawn and its scroll bar follows.
    virtual void ScrollHorizontally(int32 delta, bool16 update) = 0;
    virtual int32 GetHorizontalOffset() const = 0;
    virtual void SetBounds(const PMRect& bounds) = 0;
    virtual const PMRect& GetBounds() const = 0;
    // Redraws the widget at once.
    virtual void Redraw(int32 unused = 0) = 0;
    virtual void UpdateScrollBarValue() = 0;
    virtual void UpdateScrollBarRange() = 0;
    virtual int32 GetTotalWidth() const = 0;
    virtual void SetHorizontalOffset(int32 offset) = 0;
    // Column widths are shared by every browser of the process.
    virtual void SetColumnWidth(int32 index, int32 width) = 0;
    virtual int32 GetColumnWidth(int32 index) const = 0;
    virtual void SelectPreviousMember() = 0;
    virtual void SelectNextMember() = 0;
    virtual void SelectParentMember() = 0;
    virtual void SelectFirstChildMember() = 0;
    virtual void SetHasFocus(bool16 focus) = 0;
    virtual bool16 HasFocus() const = 0;
    virtual void ScrollSelectionIntoView() = 0;
    virtual void PageDown() = 0;
    virtual void PageUp() = 0;
    virtual Level* AddEmptyLevel(Level* parentLevel, LevelMember* parentMember) = 0;
    virtual void RemoveAllLevels() = 0;
    // The adaptor's first column; 1 without an adaptor.
    virtual int32 PopulateRoot(PMString& errorText) = 0;
};

// Where the browser's content comes from. On the browser's widget object.
class ITBUIHierarchyDataAdaptor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIHIERARCHYDATAADAPTOR;

    // Lists the children of `parent` (nil: the first column) into `level`; 0 on success.
    virtual int32 FillLevel(ITBUIHierarchyData::LevelMember* parent, ITBUIHierarchyData::Level* level,
                            PMString& errorText) = 0;
    // The browser's horizontal scroll bar in the enclosing panel.
    virtual WidgetID GetScrollBarWidgetID() const = 0;
    virtual void MemberSelected(ITBUIHierarchyData::LevelMember* member) = 0;
    // Makes the first column when the browser has none.
    virtual int32 PopulateRoot(PMString& errorText) = 0;
};
