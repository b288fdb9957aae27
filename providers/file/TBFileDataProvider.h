#pragma once
// The "File" data provider: a data source read from one delimited text file, named by its
// path (the specifier). Options, from the preferences scope "File" or set by scripts:
// "Delimiter" (auto, comma, semicolon, tab), "Encoding" (auto: UTF-8 with or without its
// byte order mark, or UTF-16 by its mark) and "KeyFields" (comma-separated field names;
// empty, the first column).

#include "TBCDataProvider.h"
#include "TBDelimitedText.h"

#include <vector>

class TBFileDataProvider : public TBCDataProvider {
public:
    explicit TBFileDataProvider(IPMUnknown* boss);

    void SetOptions(int16) override {}
    // 0, or 6 with "<file>, line L, column C: <what>" or "<file>: the file cannot be read:
    // <why>" in `error`; nothing is appended then. No exception leaves it.
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType type,
                      PMString* error) override;
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    // Writing back to the file is not offered: answers 1.
    int32 SaveRecords(ITBRecordList* records, eSaveOptions options) override;
    PMString GetSpecifier() override { return fPath; }
    void SetSpecifier(const PMString& specifier) override;
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream* stream) override;
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    const char* GetName() override { return "File"; }
    void GetDisplayName(PMString& name) override;
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}
    bool16 SetOption(const WideString& key, const WideString& value) override;
    bool16 GetOption(const WideString& key, WideString& value) override;
    void GetAvailableOptions(K2Vector<Option>& options) override;
    // "<file>: key K on lines L and M" for each key, from the file as it is now.
    PMString DescribeRecordsOfKeys(const K2Vector<PMString>& keys) override;

    // Whether the file can be opened for reading; false with the error text, which names the
    // file and why.
    bool CheckReadable(PMString& error) const;
    // The field names of the file's header line, read from its beginning alone; false with the
    // error text, which names the file and why or where reading stopped.
    bool ReadHeader(std::vector<std::string>& header, PMString& error) const;
    // The key field names the options give; empty for the first column.
    std::vector<PMString> KeyFields() const;
    // The path as a file of the file system; empty when the specifier names none.
    std::string FileSystemPath() const;

private:
    char DelimiterChar() const;
    // The path followed by `text`, not translated.
    PMString FileError(const std::string& text) const;

    PMString fPath;
    WideString fDelimiter;
    WideString fEncoding;
    WideString fKeyFields;
};
