#pragma once
// What the file and folder choosers share: a title, filters, the folder the dialog opens in,
// showing the dialog and the choice. Showing asks the headless user for the next scripted
// chooser answer (a path, cancel, or OK on what the dialog offers: the start folder, with
// the default file name for a file); with nothing scripted the dialog is cancelled. Filters
// are recorded; the headless user's answer is taken as given, a bare name (no ":" or "/") as
// one typed into the dialog: an item of the folder it opens in. Only a file an open-file
// chooser's extension filters would not show is refused.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"

#include <string>
#include <vector>

class SDKFileChooser {
public:
    virtual ~SDKFileChooser() = default;

    // A string key or text, translated when the dialog is shown.
    void SetTitle(const PMString& title) { fTitle = title; }
    // The folder the dialog opens in. Without one, or when it is not an existing folder,
    // the dialog opens in the documents folder.
    void SetStartFolder(const IDFile& folder) { fStartFolder = folder; }
    // Asks and records; afterwards IsChosen and GetPath tell the outcome.
    void ShowDialog();
    bool16 IsChosen() const { return fChosen ? kTrue : kFalse; }
    // The chosen path as answered; empty before showing or after a cancel.
    const PMString& GetPath() const { return fPath; }
    // The chosen path as a file (host or POSIX form accepted); empty when none was chosen.
    IDFile GetIDFile() const;

protected:
    enum class Kind { kOpenFile, kSaveFile, kFolder };
    explicit SDKFileChooser(Kind kind) : fKind(kind) {}

    // Files of a four-character type (a second code may be 0), an extension without the dot
    // and the filter's name (a string key).
    void AddFilter(uint32 typeCode, uint32 otherTypeCode, const PMString& extension, const PMString& description);
    // Files of one of the host's file types.
    void AddFilter(int32 hostFileType, const PMString& description);
    // Every file, under the name "All Documents".
    void AddAllFiles();
    void SetDefaultName(const PMString& name) { fDefaultName = name; }

private:
    struct Filter {
        uint32 fTypeCode = 0;
        uint32 fOtherTypeCode = 0;
        int32 fHostFileType = 0;
        bool fAllFiles = false;
        PMString fExtension;
        PMString fDescription;
    };
    static std::string DescribeFilter(const Filter& filter, const PMString& shownName);

    // An open-file chooser of extension and type-code families shows no file of another
    // extension: a scripted answer of such a file is refused (recorded, the chooser cancelled).
    bool IsOutsideFilters(const PMString& path) const;
    // The folder the dialog opens in, as ShowDialog finds it.
    IDFile OpeningFolder() const;
    // What OK on the dialog as it opens gives; empty when OK is not possible (a file
    // chooser without a default name).
    PMString OfferedPath() const;

    Kind fKind;
    PMString fTitle;
    IDFile fStartFolder;
    PMString fDefaultName;
    std::vector<Filter> fFilters;
    bool fChosen = false;
    PMString fPath;
};
