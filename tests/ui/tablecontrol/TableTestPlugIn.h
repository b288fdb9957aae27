#pragma once
// A test plug-in with a dialog holding one table of the user interface's dialog table class
// (its own model table controller, the data provider renderer) or of a class whose renderer
// records its calls, with the two scroll bars, and rows a test makes.

#include "TBTableRow.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

#include <functional>
#include <string>
#include <vector>

class IControlView;
class IDialog;
class ITBRecord;
class ITBTableController;
class ITBUITableController;
class PlugIn;
class PMRect;

constexpr WidgetID kTestTableID{0x79a02};
constexpr WidgetID kTestVerticalBarID{0x79a04};
constexpr WidgetID kTestHorizontalBarID{0x79a05};
// A dialog of the data source panel's hierarchy browser beside its bar.
constexpr RsrcID kHierarchyTestDialogRsrc{710};
PluginID TableTestPlugInID();
// An action component whose state is asked while a menu holding its action shows: the hook
// runs then (empty: nothing).
constexpr ClassID kMenuProbeBoss{0x79a14};
std::function<void()>& MenuProbeHook();

PlugIn* TableTestPlugIn();

// The calls the recording renderer heard, one line each: "attach", "row <index> <top>
// <bottom>", "end".
std::vector<std::string>& RendererCalls();
// What the recording renderer does besides recording each row it draws, as a renderer
// does for the cells it draws (placing their image previews); empty for nothing.
using RowDrawHook = std::function<void(ITBUITableController* controller, int32 index, const PMRect& rect)>;
RowDrawHook& RecordingRowHook();

// A row of the test's own, of a record or of none.
class TestRow : public TBTableRow {
public:
    explicit TestRow(ITBRecord* record = nullptr) : fRecord(record) {}
    ITBRecord* GetRowRecord() const override { return fRecord; }

private:
    ITBRecord* fRecord;
};

// The test dialog, open, its table `width` by `height`; `recording` chooses the class whose
// renderer records.
struct TableUnderTest {
    // The table's renderer: the data provider tables', one that records its calls, or the
    // one of a dialog that lists a view's fields.
    // kOptions and kMultiSelect: the option tables of dialogs, with their scroll bar observer.
    enum class Kind { kPlain, kRecording, kFieldList, kOptions, kMultiSelect };
    explicit TableUnderTest(bool recording = false, double width = 300, double height = 220);
    TableUnderTest(Kind kind, double width, double height);
    ~TableUnderTest();
    TableUnderTest(const TableUnderTest&) = delete;
    TableUnderTest& operator=(const TableUnderTest&) = delete;

    // `count` rows, `columns` columns of `width`, rows of `cellHeight`, the scroll bars named.
    void Fill(int32 count, int32 columns, int32 width, int32 cellHeight);
    // Draws the table now; its window's last draw.
    std::string Paint();

    IDialog* fDialog = nullptr;
    IControlView* fView = nullptr;
    ITBTableController* fModel = nullptr;
    ITBUITableController* fController = nullptr;
};
