#pragma once
// The plug-in's XML class mapper: one element of a tree, a mode and, while an enumerated
// member is mapped, the names of its values. The mapper does not own its element: the
// parser (or whoever built the tree) does, and the mapper must not outlive it.

#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TTBRefCountedObject.h"

#include <utility>

class ITBXMLParser;

class TBXMLClassMapper : public TTBRefCountedObject<ITBXMLClassMapper> {
public:
    // Every structural problem of a read or write; the message is not translatable.
    class RuleViolationException {
    public:
        explicit RuleViolationException(const PMString& message);
        const PMString& GetMessage() const { return fMessage; }

    private:
        PMString fMessage;
    };

    // The built-in key of encrypted attributes: 128 printable ASCII characters, the same for
    // every file written and read. The setting "XMLAttributeKey" of the scope "Tabrova",
    // read at every use, replaces it (TBTabrovaSettings).
    static const PMString fKey;

    // A mapper without an element, in read mode.
    TBXMLClassMapper() = default;
    // A mapper on a given element; no checks.
    TBXMLClassMapper(ITBXMLNode* node, eMode mode);
    // The root mapper of a parser's document: the "tabrova" element below the parser's
    // root, or its child `elementName` when that is not empty; created in write mode, where
    // the document element also gets the version attributes.
    TBXMLClassMapper(ITBXMLParser* parser, const PMString& elementName, eMode mode);
    // A mapper on the parent's (mandatory) child `elementName`, in the parent's mode.
    TBXMLClassMapper(ITBXMLClassMapper* parent, const PMString& elementName);

    void ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& containerName,
                          const PMString& itemName, bool16 mandatory, int32 minimum, int32 maximum) override;
    void ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& itemName, int32 minimum,
                          int32 maximum) override;
    void ReadWriteAttributeEncoded(const PMString& name, std::string& utf8, bool16 mandatory) override;
    void ReadWriteAttributeEncoded(const PMString& name, PMString& value, bool16 mandatory) override;
    void ReadWriteAttribute(const PMString& name, PMString& value, bool16 mandatory,
                            bool16 translatable = kFalse) override;
    void ReadWriteAttribute(const PMString& name, WideString& value, bool16 mandatory,
                            bool16 translatable = kFalse) override;
    void ReadWriteAttribute(const PMString& name, bool16& value, bool16 mandatory) override;
    void ReadWriteAttribute(const PMString& name, PMReal& value, bool16 mandatory) override;
    void ReadWriteAttribute(const PMString& name, int32& value, bool16 mandatory) override;
    void ReadWriteAttribute(const PMString& name, uint64& value, bool16 mandatory) override;
    void ReadWriteStringArray(const PMString& name, K2Vector<PMString>& values) override;
    void ReadWriteWideStringArray(const PMString& name, K2Vector<WideString>& values) override;
    void ReadWriteContent(PMString& content) override;
    void ReadWriteContent(std::string& utf8) override;
    void ReadWriteContent(WideString& content) override;
    void ReadWriteAttributeEncrypted(const PMString& name, PMString& value, bool16 mandatory) override;
    bool16 DoesAttributeExist(const PMString& name) const override;
    ITBXMLClassMapper* CreateChildNodeMapper(const PMString& name) override;
    ITBXMLClassMapper* GetChildNodeMapper(const PMString& name, bool16 mandatory) override;
    void ClearEnumerations() override { fEnumerations.clear(); }
    void AddEnumeration(int32 value, const PMString& name) override;
    bool16 IsReading() const override { return fMode == eRead ? kTrue : kFalse; }
    bool16 IsWriting() const override { return fMode == eWrite ? kTrue : kFalse; }
    bool16 IsDumping() const override { return fMode == eDump ? kTrue : kFalse; }
    void SetReadMode() override { fMode = eRead; }
    ITBXMLNode* GetNode() const override { return fNode; }
    PMString Normalize(const char* memberName) const override;
    void SetAttributeByName(const PMString& name, const PMString& value) override;

    // Exclusive-or of each code point with the key character at the same position (modulo
    // the key's length); its own inverse.
    static PMString EncryptDecrypt(const PMString& text);
    // Deletes the dump file of dump mode, when there is one.
    static void DeleteDumpLog();

private:
    [[noreturn]] void ThrowMissingMandatoryAttributeError(const PMString& name) const;
    ITBXMLNode* RequireNode(const char* message) const;
    void AppendDumpLine(const PMString& name, const PMString& value, bool16 mandatory) const;

    ITBXMLNode* fNode = nullptr;
    eMode fMode = eRead;
    PMString fName;
    K2Vector<std::pair<int32, PMString>> fEnumerations;
};
