#pragma once
// Writers of query results: each turns the rows of a result into one text form on the host's
// XML output stream, which the writer borrows.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/WideString.h"

class IXMLOutStream;

class SelectWriter {
public:
    explicit SelectWriter(IXMLOutStream* stream) : fStream(stream) {}
    virtual ~SelectWriter() = default;
    SelectWriter(const SelectWriter&) = delete;
    SelectWriter& operator=(const SelectWriter&) = delete;

    virtual void BeginQuery() = 0;
    virtual void EndQuery() = 0;
    virtual void Headers(const K2Vector<WideString>& names) = 0;
    virtual void BeginRow() = 0;
    virtual void EndRow() = 0;
    virtual void Column(uint32 index, const WideString& content, const K2Vector<WideString>& names) = 0;

protected:
    void Put(const char* markup, bool16 lineEnd);
    void Put(const WideString& text, bool16 lineEnd, bool16 escape);

private:
    IXMLOutStream* fStream;
};

// <query><row><name>content</name>...</row></query>; a content that is an XML document
// goes in as markup. A column's name ("COUNT(*)", "Part Name") becomes an element name as a
// record field's does, "_" where nothing of it can stand in one.
class XMLSelectWriter : public SelectWriter {
public:
    using SelectWriter::SelectWriter;
    void BeginQuery() override;
    void EndQuery() override;
    void Headers(const K2Vector<WideString>& names) override;
    void BeginRow() override;
    void EndRow() override;
    void Column(uint32 index, const WideString& content, const K2Vector<WideString>& names) override;

private:
    K2Vector<WideString> fElementNames;
};

// <table>, a row of <th> names, then <tr><td> rows.
class HTMLSelectWriter : public SelectWriter {
public:
    using SelectWriter::SelectWriter;
    void BeginQuery() override;
    void EndQuery() override;
    void Headers(const K2Vector<WideString>& names) override;
    void BeginRow() override;
    void EndRow() override;
    void Column(uint32 index, const WideString& content, const K2Vector<WideString>& names) override;
};

class HTMLNOHEADERSelectWriter : public HTMLSelectWriter {
public:
    using HTMLSelectWriter::HTMLSelectWriter;
    void Headers(const K2Vector<WideString>&) override {}
};

// Tab-separated lines, the names first.
class TEXTSelectWriter : public SelectWriter {
public:
    using SelectWriter::SelectWriter;
    void BeginQuery() override {}
    void EndQuery() override {}
    void Headers(const K2Vector<WideString>& names) override;
    void BeginRow() override {}
    void EndRow() override {}
    void Column(uint32 index, const WideString& content, const K2Vector<WideString>& names) override;
};
