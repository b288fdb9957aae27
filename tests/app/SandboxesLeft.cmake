# With FRESH set, empties FOLDER (made when missing). Otherwise fails unless FOLDER holds
# EXPECTED sandboxes of the host program ("tabrova-host-*"), each with the demo's saved
# document in it.
if(FRESH)
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
  return()
endif()
file(GLOB sandboxes LIST_DIRECTORIES true "${FOLDER}/tabrova-host-*")
list(LENGTH sandboxes count)
if(NOT count EQUAL EXPECTED)
  message(FATAL_ERROR "${count} sandboxes left in ${FOLDER}, expected ${EXPECTED}: ${sandboxes}")
endif()
foreach(sandbox ${sandboxes})
  if(NOT EXISTS "${sandbox}/Documents/Catalogue.tzdoc")
    message(FATAL_ERROR "${sandbox} does not hold the demo's document")
  endif()
endforeach()
