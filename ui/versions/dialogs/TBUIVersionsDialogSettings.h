/*
 * Declares the static routines behind the versions set-up dialog together with its widget IDs.
 * They keep no state of their own: what they work on comes in as the dialog, the versions data or
 * a list, so calls are linked only through those objects. Settings pass through the Widgets
 * struct, which ReadWidgets returns and WriteScratch takes, so reading the dialog and changing the
 * scratch data stay separate steps. Export and import use flat lists of texts instead.
 */
#pragma once
// The versions set-up dialog's routines, shared by its controller and observer: they work on
// the dialog object through its interfaces (UI utilities, scratch versions data, script text)
// and on the groups table's rows.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

#include <memory>
#include <vector>

// Forward declarations are enough here because these types appear only behind pointers or as the
// argument of a shared_ptr. A source file that calls into them needs their own headers.
class IPMUnknown;
class ITBTableController;
class ITBUIUtils;
class ITBVersionData;
class TBUIVersionGroupRow;
class VersionGroup;

class TBUIVersionsDialogSettings {
public:
    // Widgets of the dialog.
    static constexpr WidgetID kMethodList{0xe548f};
    // Version field, common layer and ignored names each have a Field and a Frame widget, for
    // example 0x146c95 and 0x146c99, but a single member in Widgets. Code that moves such a value
    // has to pick the right one of the two.
    static constexpr WidgetID kFieldVersionField{0x146c95};
    static constexpr WidgetID kFrameVersionField{0x146c99};
    static constexpr WidgetID kFieldCommonLayer{0x8cc5e};
    static constexpr WidgetID kFrameCommonLayer{0x8cc5d};
    static constexpr WidgetID kFrameCommonLayerCompanion{0xa42a1};
    static constexpr WidgetID kFieldIgnored{0xa4297};
    static constexpr WidgetID kFrameIgnored{0xa42a4};
    static constexpr WidgetID kCommonFields{0x146c96};
    static constexpr WidgetID kScriptButton{0xa42ab};
    static constexpr WidgetID kMorphList{0x8ccb2};
    static constexpr WidgetID kEnableCommonLayer{0x8cc9d};
    static constexpr WidgetID kPageField{0x8cc9e};
    static constexpr WidgetID kPositionField{0x8cc9f};
    static constexpr WidgetID kAssetField{0x8cca0};
    static constexpr WidgetID kAssetFolder{0x8ccc6};
    static constexpr WidgetID kChooseFolder{0x8ccc7};
    static constexpr WidgetID kPaginateList{0xa4231};
    static constexpr WidgetID kEnablePosition{0xe548d};
    static constexpr WidgetID kPositionX{0xe5486};
    static constexpr WidgetID kPositionY{0xe5492};
    static constexpr WidgetID kPositionXCompanion{0xe548e};
    static constexpr WidgetID kPositionYCompanion{0xe5490};
    static constexpr WidgetID kMasterField{0xe549a};
    static constexpr WidgetID kFieldPanel{0x146c08};
    static constexpr WidgetID kFramePanel{0x146c09};
    static constexpr WidgetID kSettingsArea{0x146c07};
    static constexpr WidgetID kLowerArea{0x146c0a};
    static constexpr WidgetID kAssetGroup{0x146c00};
    static constexpr WidgetID kNewGroup{0xa425f};
    static constexpr WidgetID kEditGroup{0xa425e};
    static constexpr WidgetID kDeleteGroup{0xa4260};
    static constexpr WidgetID kExport{0xa4204};
    static constexpr WidgetID kImport{0xa4205};
    static constexpr WidgetID kGroupTable{0xa4216};
    static constexpr WidgetID kGroupScrollBar{0x8cc04};

    // The settings the dialog shows, as the user edited them.
    struct Widgets {
        int32 fMethod = 0;
        PMString fVersionField;
        K2Vector<PMString> fCommonFields;
        PMString fCommonLayer;
        K2Vector<PMString> fIgnored;
        int32 fMorph = 0;
        bool16 fEnableCommonLayer = 0;
        PMString fPageField;
        PMString fPositionField;
        PMString fMasterField;
        PMString fAssetField;
        PMString fAssetPath;
        // The one switch that starts on: a Widgets built without reading the dialog has pagination
        // set, while the common layer and the position are off.
        bool16 fPaginate = 1;
        bool16 fEnablePosition = 0;
        // Positions are held as text, so an entry that is no number can be carried here; code that
        // needs a number has to convert it.
        PMString fPositionX;
        PMString fPositionY;
    };

    static bool IsFieldBased(ITBUIUtils* utils);
    // The edited settings into the scratch versions data.
    static void WriteScratch(ITBVersionData* scratch, const Widgets& w);
    // The result is a snapshot by value. Edits made in the dialog afterwards do not reach it, so
    // read again before relying on it.
    static Widgets ReadWidgets(ITBUIUtils* utils);
    // Texts cut at ",": parts kept untrimmed, empty ones between commas kept, an empty last
    // one dropped.
    static K2Vector<PMString> SplitAtCommas(const PMString& text);
    // By the cutting rule above, "a, b,,c," gives "a", " b", "" and "c". The space stays part of "
    // b", so names joined with a space after the comma would not come back equal.
    static PMString JoinWithCommas(const K2Vector<PMString>& names);

    static void Load(IPMUnknown* dialog);
    static void UpdateAllWidgetStates(IPMUnknown* dialog);
    static bool UpdateMethodLayout(IPMUnknown* dialog);
    static void UpdateCommonLayerWidgets(IPMUnknown* dialog);
    static void UpdateAssetGroup(IPMUnknown* dialog);
    static void UpdatePositionWidgets(IPMUnknown* dialog);
    static void UpdateGroupButtons(IPMUnknown* dialog);

    // The groups table.
    static ITBTableController* QueryGroupTable(IPMUnknown* dialog);
    static void SetUpGroupTable(IPMUnknown* dialog, ITBVersionData* versions);
    static void FillGroupTable(IPMUnknown* dialog, const PMString& records);
    // The vector shares ownership of the groups, so they stay alive as long as the caller holds
    // it.
    static std::vector<std::shared_ptr<VersionGroup>> CollectVersionGroups(IPMUnknown* dialog);
    // Shift and Option clicks in the table can leave several rows selected, yet this gives a
    // single row.
    static TBUIVersionGroupRow* GetSelectedGroupRow(IPMUnknown* dialog);
    static bool EditGroupRow(TBUIVersionGroupRow* row);
    static void EditSelectedGroup(IPMUnknown* dialog);
    static void NewGroup(IPMUnknown* dialog);
    static void DeleteSelectedGroup(IPMUnknown* dialog);
    static void RefreshGroupTable(IPMUnknown* dialog);

    static void ChooseAssetFolder(IPMUnknown* dialog);
    // The 17 settings, the flattened groups and the common fields of the widgets.
    static void BuildExportLists(IPMUnknown* dialog, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                                 K2Vector<PMString>& fields);
    // Takes the three lists in the order BuildExportLists fills them. They have the same type, so
    // the compiler does not notice two swapped arguments.
    static void ApplyImportLists(IPMUnknown* dialog, const K2Vector<PMString>& settings,
                                 const K2Vector<PMString>& groups, const K2Vector<PMString>& fields);
    static void Export(IPMUnknown* dialog, ITBVersionData* versions);
    static void Import(IPMUnknown* dialog, ITBVersionData* versions);
};
