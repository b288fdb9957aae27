// PDF export: the export commands (with a preset's settings 0x2505, with the defaults
// 0x25E8), their pages, settings and result, and the application's presets. The pages are
// drawn by the layout draw pass and written through the display list renderer's PDF surface.

#include "drawing/IOutputPages.h"
#include "drawing/IPDFExportPrefs.h"
#include "drawing/IPDFExportResult.h"
#include "drawing/IPDFExportStyleList.h"
#include "drawing/LayoutDrawing.h"
#include "text/OversetFrames.h"
#include "drawing/PDFExportTesting.h"

#include "base/IDFile.h"
#include "base/UIFlags.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

// An export command finds its pages, file, settings and UI flag as interfaces on its own boss, so
// they must be filled in before it runs. It draws the pages through a draw session, collects what
// could not be drawn and which text does not fit, and stores page count and warnings in the
// result. Failure is reported through the global error code. Presets reach a command's settings
// through the same setters a caller would use. The countdown to a forced failure is shared by all
// export commands in the process.
constexpr double kDefaultResolution = 300.0;
// Below this an EPS barcode no longer reads back.
constexpr double kLeastResolution = 36.0;
// How many more exports may write before they fail; negative: all.
int32 gExportsBeforeFailure = -1;

// Pages are kept as bare UIDs, which mean something only together with the database held beside
// them.
class OutputPages : public CPMUnknown<IOutputPages> {
public:
    explicit OutputPages(IPMUnknown* boss) : CPMUnknown<IOutputPages>(boss) {}

    void Clear() override
    {
        // The database must go as well: InitializeFrom keeps one that is already set, so reuse for
        // another document needs this call or SetMasterDataBase first.
        fDataBase = nullptr;
        fPages.clear();
        fSpreads = kFalse;
        fName = PMString();
    }
    void SetMasterDataBase(IDataBase* db) override { fDataBase = db; }
    IDataBase* GetMasterDataBase() const override { return fDataBase; }
    void InitializeFrom(const UIDList& pages, bool16 asSpreads) override
    {
        fPages.clear();
        for (int32 i = 0; i < pages.Length(); ++i) fPages.push_back(pages[i]);
        // A database set beforehand wins over that of the list.
        if (!fDataBase) fDataBase = pages.GetDataBase();
        fSpreads = asSpreads;
    }
    int32 GetOutputPageEntryCount() const override { return static_cast<int32>(fPages.size()); }
    UID GetNthOutputPage(int32 index) const override
    {
        // Any index outside the list gives the invalid UID instead of reading past the end.
        return index >= 0 && index < GetOutputPageEntryCount() ? fPages[static_cast<size_t>(index)] : kInvalidUID;
    }
    bool16 IsSpreads() const override { return fSpreads; }
    void SetName(const PMString& name) override { fName = name; }
    const PMString& GetName() const override { return fName; }

private:
    // Not owned; the database has to outlive the use of these pages.
    IDataBase* fDataBase = nullptr;
    std::vector<UID> fPages;
    bool16 fSpreads = kFalse;
    PMString fName;
};

class PDFExportPrefs : public CPMUnknown<IPDFExportPrefs> {
public:
    explicit PDFExportPrefs(IPMUnknown* boss) : CPMUnknown<IPDFExportPrefs>(boss) {}

    void CopyPrefs(const IPDFExportPrefs* other) override
    {
        // Null leaves the current settings as they are.
        if (!other) return;
        fReaderSpreads = other->GetPDFExReaderSpreads();
        fResolution = other->GetImageResolution();
    }
    int32 GetPDFExReaderSpreads() const override { return fReaderSpreads; }
    // Any value other than 0 is stored as 1, so 2 and -1 both read back as 1.
    void SetPDFExReaderSpreads(int32 spreads) override { fReaderSpreads = spreads ? 1 : 0; }
    PMReal GetImageResolution() const override { return fResolution; }
    // Values that are too low are raised rather than refused: 20 becomes 36, 100 stays 100. There
    // is no upper limit.
    void SetImageResolution(const PMReal& dpi) override { fResolution = std::max(dpi, PMReal(kLeastResolution)); }

private:
    int32 fReaderSpreads = 0;
    PMReal fResolution = kDefaultResolution;
};

class PDFExportResult : public CPMUnknown<IPDFExportResult> {
public:
    explicit PDFExportResult(IPMUnknown* boss) : CPMUnknown<IPDFExportResult>(boss) {}

    int32 GetPageCount() const override { return fPages; }
    // The reference stays good until the next Set replaces the list.
    const std::vector<PMString>& GetWarnings() const override { return fWarnings; }
    // Replaces the previous outcome as a whole. The export command calls it only after a
    // successful write, so a refused export leaves the result as it was.
    void Set(int32 pages, std::vector<PMString> warnings) override
    {
        fPages = pages;
        fWarnings = std::move(warnings);
    }

private:
    int32 fPages = 0;
    std::vector<PMString> fWarnings;
};

// The presets the host ships; nothing changes them, so nothing of them is stored.
class PDFExportStyleList : public CPMUnknown<IPDFExportStyleList> {
public:
    explicit PDFExportStyleList(IPMUnknown* boss) : CPMUnknown<IPDFExportStyleList>(boss) {}

    int32 GetNumStyles() const override { return static_cast<int32>(std::size(kPresets)); }
    bool16 GetNthStyleName(int32 index, PMString* name) const override
    {
        // On failure the name passed in is not touched.
        if (index < 0 || index >= GetNumStyles() || !name) return kFalse;
        *name = PMString(kPresets[index].fName, PMString::kDontTranslateDuringCall);
        return kTrue;
    }
    int32 FindStyle(const PMString& name) const override
    {
        // The whole name has to match, square brackets included; -1 means there is none.
        for (int32 i = 0; i < GetNumStyles(); ++i)
            if (name == PMString(kPresets[i].fName, PMString::kDontTranslateDuringCall)) return i;
        return -1;
    }
    bool16 GetNthStylePrefs(int32 index, IPDFExportPrefs* prefs) const override
    {
        if (index < 0 || index >= GetNumStyles() || !prefs) return kFalse;
        // Going through the setters puts preset values under the same limits as any others.
        prefs->SetPDFExReaderSpreads(kPresets[index].fReaderSpreads);
        prefs->SetImageResolution(kPresets[index].fResolution);
        return kTrue;
    }

private:
    struct Preset {
        const char* fName;
        int32 fReaderSpreads;
        double fResolution;
    };
    // The position in this table is the index that FindStyle returns and the other methods take,
    // so reordering it changes what a remembered index means.
    static constexpr Preset kPresets[] = {
        {"[High Quality Print]", 0, 300},
        {"[Press Quality]", 0, 400},
        {"[Smallest File Size]", 0, 100},
        {"[Reader Spreads]", 1, 300},
    };
};

// For text put together at run time, such as paths and item names, which must not be looked up as
// translation keys.
PMString Plain(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Exports the output pages to the file; a page item that cannot be drawn as it is becomes a
// placeholder and a warning, and the export goes on. Writes no document: no undo step.
class PDFExportCmd : public Command {
public:
    explicit PDFExportCmd(IPMUnknown* boss) : Command(boss)
    {
        SetUndoability(kAutoUndo);
        // The command runs against the session workspace, not the document whose pages it reads.
        SetTarget(kSessionWorkspaceTarget);
    }

protected:
    PMString CreateName() override { return FixedName("Export PDF"); }
    void Do() override
    {
        InterfacePtr<IOutputPages> pages(this, IID_IOUTPUTPAGES);
        InterfacePtr<IFileData> file(this, IID_IFILEDATA);
        InterfacePtr<IPDFExportPrefs> prefs(this, IID_IPDFEXPORTPREFS);
        InterfacePtr<IPDFExportResult> result(this, IID_IPDFEXPORTRESULT);
        InterfacePtr<IIntData> ui(this, IID_IUIFLAGDATA);
        // Stays null when the pages interface is missing, so the test of db below also guards the
        // calls on pages.
        IDataBase* db = pages ? pages->GetMasterDataBase() : nullptr;
        if (!db || !file || pages->GetOutputPageEntryCount() == 0)
            return Refuse("The PDF export has no pages to write.");
        if (file->Get().GetPath().empty()) return Refuse("The PDF export has no file to write.");
        // With the countdown set to 2, two exports go through and the third is refused, as are
        // those after it, since 0 is never counted down further.
        if (gExportsBeforeFailure == 0)
            return Refuse("The PDF file " + file->Get().GetPath().string() +
                          " could not be written: the disk is full.");
        // Counted before the write, so an export that fails later uses one up; those refused above
        // for lack of pages or file do not. A negative value never changes.
        if (gExportsBeforeFailure > 0) --gExportsBeforeFailure;
        LayoutDrawing::DrawSession session;
        // Dots per inch become pixels per point, with 72 points to the inch: 300 gives about 4.17.
        session.SetImageResolution(ToDouble(prefs ? prefs->GetImageResolution() : PMReal(kDefaultResolution)) / 72.0);
        UIDList list(db);
        for (int32 i = 0; i < pages->GetOutputPageEntryCount(); ++i) list.Append(pages->GetNthOutputPage(i));
        std::string error;
        int32 written = 0;
        if (!LayoutDrawing::WritePDF(UIDRef(db, db->GetRootUID()), list, pages->IsSpreads(), file->Get().GetPath(),
                                     session, error, &written))
            return Refuse("The PDF file " + file->Get().GetPath().string() + " could not be written: " + error);
        std::vector<PMString> warnings;
        // Read only now, because the session gathers its problems while WritePDF draws.
        for (const LayoutDrawing::Problem& problem : session.GetProblems()) warnings.push_back(Plain(problem.fText));
        // Text that does not fit is not on paper either: the frames hiding it are named.
        std::vector<std::string> overset;
        // The search is given the document, not the list of exported pages.
        for (const OversetFrames::Frame& frame : OversetFrames::Find(UIDRef(db, db->GetRootUID())))
            overset.push_back(OversetFrames::Describe(frame));
        for (const std::string& frame : overset) warnings.push_back(Plain(std::string(kPDFOversetWarning) + frame));
        // Set before the UI flag is looked at, so a silent export still passes its warnings to the
        // caller, drawing problems first and then text that does not fit.
        if (result) result->Set(written, warnings);
        // A missing flag counts as suppressed: alerts need an explicit setting.
        if (!ui || ui->Get() == K2::kSuppressUI) return;
        if (!session.GetProblems().empty()) {
            std::string message = "The PDF was written, but not everything could be drawn:";
            for (const LayoutDrawing::Problem& problem : session.GetProblems()) message += "\n" + problem.fText;
            CAlert::WarningAlert(Plain(message));
        }
        if (!overset.empty()) {
            std::string message = "The PDF was written, but text does not fit its frames:";
            for (const std::string& frame : overset) message += "\n" + frame;
            CAlert::WarningAlert(Plain(message));
        }
    }

private:
    // Do returns nothing, so the global error code is how the failure and its text reach whoever
    // processed the command.
    static void Refuse(const std::string& message)
    {
        const PMString text = Plain(message);
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &text);
    }
};

}  // namespace

// Applies to all later exports until it is called again; a negative number lifts the limit.
void PDFExportTesting::FailAfter(int32 written)
{
    gExportsBeforeFailure = written;
}

// The command asks for the other objects by interface ID instead of using these classes directly,
// so each is registered under an ID of its own.
REGISTER_HOST_IMPLEMENTATION(OutputPages, kOutputPagesImpl)
REGISTER_HOST_IMPLEMENTATION(PDFExportPrefs, kPDFExportPrefsImpl)
REGISTER_HOST_IMPLEMENTATION(PDFExportResult, kPDFExportResultImpl)
REGISTER_HOST_IMPLEMENTATION(PDFExportStyleList, kPDFExportStyleListImpl)
REGISTER_HOST_IMPLEMENTATION(PDFExportCmd, kPDFExportCmdImpl)
