#pragma once
// The data the field options dialog shares between its frame and its tabs, on the dialog's
// object: a scratch field definition of its own (made with the data, numeric at first,
// released with it) that most operations forward to, and the context the tabs read: the
// project, a sample record and its field, the project's definition list. Forwarded setters
// keep the definition's change tracking: an equal value marks nothing.

#include "ITBFieldDefinition.h"
#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBFieldDefinitionList;
class ITBRecord;
class ITBTextOptions;
class TBDatabaseOptions;
class TBNumericOptions;
class TBPictureOptions;
class TBTextOptions;

class ITBUIFieldFormatDlgData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIFIELDFORMATDLGDATA;

    // Context, borrowed; null until the opener sets it.
    virtual void SetProject(IPMUnknown* project) = 0;
    virtual IPMUnknown* GetProject() const = 0;
    virtual void SetRecord(ITBRecord* record) = 0;
    virtual ITBRecord* GetRecord() const = 0;
    virtual void SetField(ITBField* field) = 0;
    virtual ITBField* GetField() const = 0;

    virtual void SetNumericOptions(const TBNumericOptions& options) = 0;
    virtual const TBNumericOptions& GetNumericOptions() const = 0;
    virtual void SetTextOptions(const TBTextOptions& options) = 0;
    virtual void SetTextOptions(const ITBTextOptions* options) = 0;
    virtual const ITBTextOptions& GetTextOptions() const = 0;
    virtual ITBTextOptions* GetTextOptionsPtr() = 0;
    virtual void SetPictureOptions(const TBPictureOptions& options) = 0;
    virtual const TBPictureOptions& GetPictureOptions() const = 0;
    virtual void SetDatabaseOptions(const TBDatabaseOptions& options) = 0;
    virtual const TBDatabaseOptions& GetDatabaseOptions() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetName() const = 0;
    virtual void SetStripWhiteSpace(int16 strip) = 0;
    virtual int16 GetStripWhiteSpace() const = 0;
    virtual ITBFieldDefinition::eFieldType GetType() const = 0;
    virtual void SetType(ITBFieldDefinition::eFieldType type) = 0;
    virtual void SetHyperlinkLegend(const PMString& legend) = 0;
    virtual const PMString& GetHyperlinkLegend() const = 0;
    virtual void SetHyperlinkDestination(const PMString& destination) = 0;
    virtual const PMString& GetHyperlinkDestination() const = 0;
    virtual void SetImportedTextPath(const PMString& path) = 0;
    virtual const PMString& GetImportedTextPath() const = 0;
    virtual void SetImportedTextExtensions(const PMString& extensions) = 0;
    virtual const PMString& GetImportedTextExtensions() const = 0;
    virtual void SetImportDecimalSeparator(const PMString& separator) = 0;
    virtual const PMString& GetImportDecimalSeparator() const = 0;
    virtual void SetImportThousandsSeparator(const PMString& separator) = 0;
    virtual const PMString& GetImportThousandsSeparator() const = 0;
    virtual int16 GetFillDownOnSynchronize() const = 0;
    virtual void SetFillDownOnSynchronize(int16 fillDown) = 0;
    // Context, borrowed.
    virtual ITBFieldDefinitionList* GetFieldDefinitionList() const = 0;
    virtual void SetFieldDefinitionList(ITBFieldDefinitionList* definitions) = 0;
    virtual int16 GetUsesPageLevelFormattingRules() const = 0;
    virtual void SetUsesPageLevelFormattingRules(int16 uses) = 0;
    virtual int16 GetImportTextFromField() const = 0;
    virtual void SetImportTextFromField(int16 import) = 0;
    virtual int16 GetExcludeDocUpdate() const = 0;
    virtual void SetExcludeDocUpdate(int16 exclude) = 0;
    virtual int16 GetExcludeStatusFlagging() const = 0;
    virtual void SetExcludeStatusFlagging(int16 exclude) = 0;
    virtual int16 GetExcludedSynchronize() const = 0;
    virtual void SetExcludedSynchronize(int16 exclude) = 0;
    virtual int16 GetExcludeDataSourceUpdate() const = 0;
    virtual void SetExcludeDataSourceUpdate(int16 exclude) = 0;
    virtual int16 GetExcludeSyncWithDoc() const = 0;
    virtual void SetExcludeSyncWithDoc(int16 exclude) = 0;
    virtual void SetIsCustomField(int16 custom) = 0;
    virtual int16 GetIsCustomField() const = 0;
    virtual const PMString& GetCustomFieldContent() const = 0;
    virtual void SetCustomFieldContent(const PMString& content) = 0;
    virtual const PMString& GetFieldGroupName() const = 0;
    virtual void SetFieldGroupName(const PMString& name) = 0;
    virtual const PMString& GetFieldGroupMatch() const = 0;
    virtual void SetFieldGroupMatch(const PMString& match) = 0;
    virtual const PMString& GetDocumentLanguage() const = 0;
    virtual void SetDocumentLanguage(const PMString& language) = 0;
    virtual int16 GetMissingImageContentIsError() const = 0;
    virtual void SetMissingImageContentIsError(int16 isError) = 0;
    virtual void SetCustomFieldUpdateType(int16 type) = 0;
    virtual int16 GetCustomFieldUpdateType() const = 0;
    virtual void SetIsRecordTimestamp(int16 isTimestamp) = 0;
    virtual int16 GetIsRecordTimestamp() const = 0;
    virtual void SetDateTimeInputFormat(const PMString& format) = 0;
    virtual const PMString& GetDateTimeInputFormat() const = 0;
    virtual void SetDateTimeOutputFormat(const PMString& format) = 0;
    virtual const PMString& GetDateTimeOutputFormat() const = 0;
    virtual void SetRuleName(const PMString& name) = 0;
    virtual const PMString& GetRuleName() const = 0;
    virtual void SetRuleDependencies(const PMString& dependencies) = 0;
    virtual const PMString& GetRuleDependencies() const = 0;
    // Kept by the data itself; the opener copies it in and out.
    virtual void SetCheckForOvermatter(int16 check) = 0;
    virtual int16 GetCheckForOvermatter() const = 0;
    virtual void SetRuleMultiples(int16 multiples) = 0;
    virtual int16 GetRuleMultiples() const = 0;
    // The scratch definition itself, no new reference; valid while the dialog exists. The
    // settings without an operation above are read and written on it directly.
    virtual ITBFieldDefinition* GetFieldDefinition() const = 0;
};
