myRecord.Name + "!";
