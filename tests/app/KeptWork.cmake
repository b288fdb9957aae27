# The panels and dialogs keep what the user confirmed and say what they did: each case runs
# the panel job through the user's lines, most twice on one sandbox (RunPanelJobAgain.sh),
# the second run showing what survived the restart.
set(TZ_RUN_PANEL_AGAIN sh ${CMAKE_CURRENT_SOURCE_DIR}/RunPanelJobAgain.sh)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-nothing.txt "hover 40 30\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-scrolled.txt "wheel -40 0\n")

#   tz_kept_work_test(<name> <first user file> <second user file> <pass expression> [panel option]...)
function(tz_kept_work_test name first second expression)
  add_test(NAME HostProgram.${name}
    COMMAND ${TZ_RUN_PANEL_AGAIN} $<TARGET_FILE:tabrova-host> ${TZ_DEMO_EXAMPLE} ${first} ${second} ${ARGN})
  set_tests_properties(HostProgram.${name} PROPERTIES ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}"
    FAIL_REGULAR_EXPRESSION "${TZ_SANITIZER_REPORT};RunPanelJobAgain.sh:;The script stopped"
    PASS_REGULAR_EXPRESSION "${expression}")
endfunction()

# A name edited through the panel menu's "Edit Field Content..." is in the record after a
# restart; a word typed into the numeric Price is refused by name and changes nothing.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-edited-content.txt
  "dialog 360: set 0xe54a3 \"Wool Cushion\"; ok\nright-click 120 50\nmenu \"Edit Field Content...\"\n"
  "dialog 360: set 0xe54a3 \"cheap\"; ok\nright-click 250 50\nmenu \"Edit Field Content...\"\n")
tz_kept_work_test(EditedFieldContentIsThereAfterARestart ${CMAKE_CURRENT_BINARY_DIR}/kept-edited-content.txt
  ${CMAKE_CURRENT_BINARY_DIR}/kept-nothing.txt
  "alert warning [^\n]*\"The text [\\]\"cheap[\\]\" is not a number for the numeric field [\\]\"Price[\\]\": nothing was changed[.]\".*Second run:\n.*  TB-200 [|] Wool Cushion [|] [$]24[.]50 [|]")

# A custom field made from the panel menu's "New Custom Field..." and its copy from
# "Duplicate Custom Field" are computed, shown as columns and, after a restart, still there
# with their content (the panel scrolled to its end).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-custom-fields.txt
  "dialog 292: choose 0x607 \"Custom Field\"; set 0xe5486 \"Shout\"; set 0xe5488 \"UPPER(Name)\"; ok\n"
  "right-click 120 10\nmenu \"New Custom Field...\"\nwheel -40 0\n"
  "dialog 292: ok\nright-click 550 10\nmenu \"Duplicate Custom Field\"\n")
tz_kept_work_test(NewAndDuplicatedCustomFieldsAreThereAfterARestart
  ${CMAKE_CURRENT_BINARY_DIR}/kept-custom-fields.txt ${CMAKE_CURRENT_BINARY_DIR}/kept-scrolled.txt
  "dialog wait 292 \"Field Options\" script of 4 step[(]s[)]\n.*dialog wait 292 \"Field Options [(]Shout Copy[)]\".*Second run:\n.*  columns: [^\n]*[|] Shout [|] Shout Copy\n  [^\n]*[|] OAK DESK LAMP [|] OAK DESK LAMP\n")

# A combined data source whose data source field is "origin" keeps its members and field over
# a restart; its relationship edited through the panel information joins the rows anew at
# once and after a restart; a member leading back to it is refused by the way round; a
# member deleted is named as not found (RunCombinedSourceKept.sh).
add_test(NAME HostProgram.CombinedSourceKeepsItsMembersAndEditedJoinAcrossRestarts
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/RunCombinedSourceKept.sh $<TARGET_FILE:tabrova-host> ${TZ_DEMO_EXAMPLE})
set_tests_properties(HostProgram.CombinedSourceKeepsItsMembersAndEditedJoinAcrossRestarts PROPERTIES
  ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}" FAIL_REGULAR_EXPRESSION "FAILED|${TZ_SANITIZER_REPORT}"
  PASS_REGULAR_EXPRESSION "combined source: its field, members and edited join kept, a cycle refused, a deleted member named")

# Page items dropped onto the rows of records "K/1" and "K-1", and onto the groups of two long
# names that differ in their last character, are kept apart: a file and a folder each
# (RunGeometryDrops.sh).
add_test(NAME HostProgram.GeometryDropsKeepAFilePerKeyAndAFolderPerGroup
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/RunGeometryDrops.sh $<TARGET_FILE:tabrova-host>)
set_tests_properties(HostProgram.GeometryDropsKeepAFilePerKeyAndAFolderPerGroup PROPERTIES
  ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}" FAIL_REGULAR_EXPRESSION "FAILED|${TZ_SANITIZER_REPORT}"
  PASS_REGULAR_EXPRESSION "geometry drops: a file per record key and a folder per group value")

# Undo brings the panel's columns and rows back with its view: the Name column hidden from the
# panel menu and undone has its header over it again; a sort by Name descending undone leaves
# the rows in ascending order, as the view's sort says.
function(tz_undo_test name lines expression)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/undo-${name}.txt "${lines}")
  add_test(NAME HostProgram.${name}
    COMMAND ${TZ_IN_WORKSPACE} $<TARGET_FILE:tabrova-host> - --trace --user ${CMAKE_CURRENT_BINARY_DIR}/undo-${name}.txt panel WORKSPACE ${TZ_CATALOGUE} ${ARGN})
  set_tests_properties(HostProgram.${name} PROPERTIES ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}"
    FAIL_REGULAR_EXPRESSION "${TZ_SANITIZER_REPORT};The script stopped" PASS_REGULAR_EXPRESSION "${expression}")
endfunction()
tz_undo_test(UndoOfAHiddenColumnPutsItsHeaderBackOverIt "right-click 120 50\nmenu \"Hide Column\"\nundo 1\n"
  "After line 3 [(]undo 1[)]:\n  columns: SKU [|] Name [|] Price [|][^\n]*\n  TB-100 [|] Oak Desk Lamp [|] [$]49[.]90 [|]")
tz_undo_test(UndoOfASortOrdersTheRowsAsTheRestoredSortSays "click 150 10\nclick 150 10\nundo 1\n"
  "After line 3 [(]undo 1[)]:\n  columns: [^\n]*\n  TB-300 [|] Ceramic Mug[^\n]*\n  TB-200 [|] Linen Cushion[^\n]*\n  TB-100 [|] Oak Desk Lamp[^\n]*\n.*  sort: Name ascending\n")
# A row copied onto a second panel the user opened and emptied, the drop undone in one step:
# the first panel keeps its rows, the second is empty again.
tz_undo_test(UndoOfARowDroppedOntoASecondPanelIsOneStep
  "menu \"Main:File:New:New Data Source:Catalogue\"\npanel Catalogue(1): flyout\nmenu \"Empty Panel\"\npanel Catalogue: flyout\nmenu \"Lock Panel\"\nclick 20 48\ndrag 20 48 to panel 2 20 30 alt\nhold none\nundo 1\n"
  "The first panel after the lines, 3 rows:\n  0: TB-100\n  1: TB-200\n  2: TB-300\nPanel 2, Catalogue[(]1[)], 0 rows:\n.*  drag end dropped\n.*  line undo 9 the session: \"Drop\"\n")

# What the user is shown is text, never a string key: the filter dialog's title, the File >
# New submenu's package import as its rebuild puts it in.
tz_undo_test(TheFilterDialogAndTheImportItemShowTheirTexts
  "dialog 250: cancel\npanel Catalogue: click 0x8cc3b\nchooser cancel\nmenu \"Main:File:New:New Data Source:Import Workspace from Package...\"\n"
  "dialog wait 250 \"Filter\" script of 1 step[(]s[)]\n.*  rebuild item \"Import Workspace from Package[.][.][.]\" ")
# A panel made from File > New for the catalogue and undone goes with its view; the first panel
# closed beside a second one the user opened, and undone, shows again beside it.
tz_undo_test(UndoOfANewPanelTakesItAway "menu \"Main:File:New:New Data Source:Catalogue\"\nundo 1\n"
  "After line 1 [^\n]*\n  columns: SKU [^\n]* EAN [|] SKU [^\n]*\n.*After line 2 [(]undo 1[)]:\n  columns: SKU [|] Name [|] Price [|] Description [|] Category [|] EAN\n")
tz_undo_test(UndoOfAClosedPanelShowsItAgain
  "menu \"Main:File:New:New Data Source:Catalogue\"\npanel Catalogue: flyout\nmenu \"Close Panel\"\nundo 1\n"
  "After line 3 [^\n]*\n  columns: SKU [|] Name [|] Price [|] Description [|] Category [|] EAN\n.*After line 4 [(]undo 1[)]:\n  columns: SKU [^\n]* EAN [|] SKU [^\n]*\n")

# Export Rule Set writes the set's rules, a rule file each, into the folder of the file the
# save chooser was answered with (RunRuleSetExport.sh).
add_test(NAME HostProgram.ExportRuleSetWritesTheSetsRuleFilesIntoTheChosenFolder
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/RunRuleSetExport.sh $<TARGET_FILE:tabrova-host> ${TZ_DEMO_EXAMPLE})
set_tests_properties(HostProgram.ExportRuleSetWritesTheSetsRuleFilesIntoTheChosenFolder PROPERTIES
  ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}" FAIL_REGULAR_EXPRESSION "FAILED|${TZ_SANITIZER_REPORT}"
  PASS_REGULAR_EXPRESSION "rule set exported: Kitchen Card[.]rule,Price Tag[.]rule,Totals[.]rule,")

# A data source made from the versions panel's drop-down is the versions' data source at once:
# "Versions Set-Up..." opens on it (the document of examples/versions, its versions not set up).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-versions-new-source.txt
  "chooser \"${TZ_DEMO_EXAMPLE}/versions.csv\"\npanel Versions: choose 0x8cc83 \"New Delimited text file Data Source...\"\n"
  "dialog 450: cancel\npanel Versions: flyout\nmenu \"Versions Set-Up...\"\n")
add_test(NAME HostProgram.ADataSourceMadeFromTheVersionsPanelIsItsDataSource
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/RunVersionsExample.sh --instead $<TARGET_FILE:tabrova-host> ${TZ_EXAMPLES}
    ${CMAKE_CURRENT_BINARY_DIR}/kept-versions-new-source.txt)
set_tests_properties(HostProgram.ADataSourceMadeFromTheVersionsPanelIsItsDataSource PROPERTIES
  ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}" FAIL_REGULAR_EXPRESSION "${TZ_SANITIZER_REPORT};The script stopped;menu refused;RunVersionsExample[.]sh:"
  PASS_REGULAR_EXPRESSION "menu choose \"Versions Set-Up[.][.][.]\" action 0x146c83\n  dialog made 450 \"Versions Set-Up\"")

# A subset saved under the name "-" is an item of the Saved Subsets submenu, not a separator.
tz_undo_test(ASubsetNamedDashIsAnItemOfItsSubmenu
  "dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; click 0x8cc3d; cancel\ndialog 252: set 0x8cc3e \"-\"; ok\npanel Catalogue: click 0x8cc3b\npanel Catalogue: flyout\nmenu \"\"\n"
  "rebuild item \"-[^\"]*\" 0x15ff00 path \"0x53500kTBPopupMenuNameKey:0x53500kTBSavedSubsetMenuName\"")

# The cleansing options list confirmed without a change reports none: "a=b" is not changed
# into "a=b;".
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kept-cleansing-unchanged.txt "dialog 498: ok\n")
add_test(NAME HostProgram.CleansingOptionsConfirmedUnchangedReportNoChange
  COMMAND ${TZ_IN_WORKSPACE} $<TARGET_FILE:tabrova-host> - --user ${CMAKE_CURRENT_BINARY_DIR}/kept-cleansing-unchanged.txt
    dialog WORKSPACE ${TZ_CATALOGUE} EditCleansingOptions a=b sample)
set_tests_properties(HostProgram.CleansingOptionsConfirmedUnchangedReportNoChange PROPERTIES
  ENVIRONMENT "TMPDIR=${TZ_TEST_TMPDIR}" FAIL_REGULAR_EXPRESSION "${TZ_SANITIZER_REPORT}"
  PASS_REGULAR_EXPRESSION "Result: false\n  options: \"a=b\" [(]unchanged[)]\n")

# The information dialog's Synchronise, a forced refresh, takes the data source's name back
# over the one edited from the panel menu, and says so by record and field.
tz_undo_test(TheInformationSynchroniseNamesTheEditsItTakesBack
  "dialog 360: set 0xe54a3 \"Wool Cushion\"; ok\nright-click 120 50\nmenu \"Edit Field Content...\"\ndialog 278: click 0x8cc72; ok\npanel Catalogue: click 0x8cc77\n"
  "alert information [^\n]*\"The synchronisation took the data source's values over these edits of yours: TB-200 Name\"")
