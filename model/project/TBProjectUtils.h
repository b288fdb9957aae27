#pragma once
// ITBProjectUtils on the project boss: a facade over the project's views, commands, document
// updates and definition files. Its one state is what the last ClearUpdateFlagOnSelected
// changed, kept so that it can be put back.

#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class ICommand;
class ITBProject;

class TBProjectUtils : public CPMUnknown<ITBProjectUtils> {
public:
    explicit TBProjectUtils(IPMUnknown* boss);

    // Views are those of the workspace's view list that name this project.
    int32 CountDSVs() const override;
    UIDRef GetNthDSV(int32 n) const override;
    void CloseOpenDSVs(bool16 confirm, bool16 closeProject) override;
    UIDRef NewDSV(const PMString& name, bool16 populate, int16 panelFlag) override;
    // The reasons add up on the project until its flush at the next idle time.
    void RedrawDSVs(int16 flag) override;
    void RebuildDSVs() override;
    bool16 ProcessPurgeDeletedCommand() override;
    bool16 ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16 showAlert) override;
    void UpdateFromDocumentAll(const UIDRef& document, bool16 showErrors) override;
    void UpdateFromDocumentSelection(const UIDRef& document) override;
    void UpdateDocumentAll(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                           eApplyFormattingRulesPrefs formattingRules, bool16 showStatistics, bool16 unused,
                           bool16 checkImageMetadata) override;
    void UpdateDocumentSelection(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                                 bool16 showStatistics, bool16 unused, bool16 checkImageMetadata) override;
    void UpdateDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper, bool16 checkImageMetadata,
                        bool16 showStatistics) override;
    void UpdateDocument(const UIDRef& document, ITBRecord* record, ITBField* field, bool16 checkImageMetadata,
                        bool16 showStatistics) override;
    bool16 LoadFieldDefinitions(const IDFile& file, int32& count) override;
    int16 SaveFieldDefinitions(const IDFile& file) override;
    bool16 IsSubProject() const override;
    void SetSpecifier(const PMString& specifier) override;
    void NewSynchroniseWithDocument(const UIDRef& document) override;
    void AdoptFields(const UIDRef& document, bool16 skipUnmatchedFields, bool16 allLayers, bool16 ask, bool16 create,
                     ITBProductGroupWrapper* wrapper) const override;
    int32 UpdateDataSource(bool16 allowProviderInterface, PMString& error) override;
    void UpdateSnapshot(const UIDRef& document) override;
    void ReportRecords() override;
    bool16 HasURLBasedImageContent() override;
    bool16 DoesDSVExist(const PMString& name) override;
    void UndoClearUpdateFlagOnSelected(const UIDRef& view) override;
    void ClearUpdateFlagOnSelected(const UIDRef& view) override;
    bool16 CanUndoClearUpdateFlagOnSelected() override;
    int32 SynchronizeDependancies() override;
    void DoNotifyConfigurationChange() override;
    eApplyFormattingRulesPrefs GetApplyFormattingRulesPrefs() const override;
    bool16 GetSuppressedUIFile(IDFile& file) override;
    void UpdateTableController_DrawCommands(ITBFieldDefinition* definition) override;
    void AdoptXMLTags(const UIDRef& document, bool16 allLayers, bool16 unused, ITBProductGroupWrapper* wrapper,
                      const IDFile& file) const override;
    int32 UpdateTabularFields(const UIDRef& document, const K2Vector<TBTabularFieldUpdateCriteria>& criteria,
                              const PMString& unused) override;

    // Empties `records` and fills it with the project's records whose content differs from
    // what the document shows; their number.
    int32 GetContentDiffersProductList(ITBRecordList* records) const;

private:
    std::vector<UIDRef> Views() const;
    // Processes `command` (one reference taken over); true when it set no error.
    static bool16 Process(ICommand* command, int16 showAlert);
    // Saves the snapshot; a failure is shown. True when saved.
    bool16 SaveSnapshot(ITBProject* project);

    // What the last clear changed: the records (held, so a synchronise that drops them
    // from the project leaves them readable here), the status each had before, and the
    // names of the fields whose updated-by-synchronise flag it took off. Fields are found
    // again by name: a synchronise replaces a record's fields.
    TBRefCountedList<ITBRecord> fClearedRecords;
    std::vector<ITBRecord::eSynchroniseStatus> fClearedStatuses;
    std::vector<std::vector<PMString>> fClearedFields;
    // The SuppressedUI.xml path last composed and the file it names: menus ask for the file
    // on every display, and the path's conversion costs more than the rest of the question.
    PMString fSuppressedUIPath;
    IDFile fSuppressedUIFile;
};
