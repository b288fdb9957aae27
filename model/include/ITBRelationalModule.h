#pragma once
// SQL over the data sources, offered by the companion relational module when it is
// installed (an object of kTBRelationalModuleBoss). One statement per call; the result is
// written to the stream as UTF-8.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IXMLOutStream;

class ITBRelationalModule : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRELATIONALMODULE;
    enum eFormat : int32 { kXML = 0, kHTML = 1, kHTMLNoHeader = 2, kText = 3, kTextNoHeader = 4 };

    // Runs `statement` for the data source `dataSourceName` and writes its result in
    // `format`; 0, or the module's error code with `error` set.
    virtual int32 ExecuteSQL(const PMString& dataSourceName, const PMString& statement, PMString& error,
                             IXMLOutStream* output, int32 format) = 0;
};
