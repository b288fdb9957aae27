#pragma once
// The field settings a job's --data option gives the data source it makes: passed to the
// model as field definitions files, which the data source loads as its panel's "Load Field
// Definitions" does. The words and what they do are the model's; the job only hands them on.

#include "Jobs.h"

#include <iosfwd>
#include <string>

// Every --fields file of `data`, then its --field settings written as one more such file,
// loaded into the data source `data.fName`. False, with the file or option and the reason on
// `err`, when one cannot be taken.
bool ApplyFieldSettings(const DataSourceOption& data, std::ostream& err);

// One --field "NAME: SETTING=VALUE ..." as the "field" element of a field definitions file
// (a VALUE in double quotes may hold spaces); false, with the reason in `error`, for a text of
// another form.
bool FieldSettingsElement(const std::string& option, std::string& name, std::string& element, std::string& error);
