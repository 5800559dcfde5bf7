# The program's version lives in one place, the file VERSION ("2.4d"): the
# code, the Windows resources and the scripts all read it from there.
#
# Sets HERDCALLER_VERSION (the text, "2.4d") and HERDCALLER_VERSION_NUMBERS
# (the numeric form the Windows version resource needs, "2.4.0.4"). A numeric
# version cannot carry a letter, so the letter becomes the fourth number, the
# revision: a = 1, b = 2 ... and no letter is 0.
file(READ "${CMAKE_CURRENT_LIST_DIR}/../VERSION" HERDCALLER_VERSION)
string(STRIP "${HERDCALLER_VERSION}" HERDCALLER_VERSION)
if(NOT HERDCALLER_VERSION MATCHES "^([0-9]+)\\.([0-9]+)([a-z]?)$")
  message(FATAL_ERROR "VERSION holds '${HERDCALLER_VERSION}', not <major>.<minor>[letter]")
endif()
set(HERDCALLER_VERSION_MAJOR ${CMAKE_MATCH_1})
set(HERDCALLER_VERSION_MINOR ${CMAKE_MATCH_2})
set(HERDCALLER_VERSION_REVISION 0)
if(CMAKE_MATCH_3)
  string(FIND "abcdefghijklmnopqrstuvwxyz" "${CMAKE_MATCH_3}" letter_index)
  math(EXPR HERDCALLER_VERSION_REVISION "${letter_index} + 1")
endif()
set(HERDCALLER_VERSION_NUMBERS
  "${HERDCALLER_VERSION_MAJOR}.${HERDCALLER_VERSION_MINOR}.0.${HERDCALLER_VERSION_REVISION}")

# herdcaller_version.h for the C++ code and the resource script alike, in a
# folder every target of the build searches.
function(herdcaller_generate_version_header)
  # An edited VERSION configures the build again.
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/VERSION")
  set(dir "${PROJECT_BINARY_DIR}/generated")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/herdcaller_version.h.in" "${dir}/herdcaller_version.h" @ONLY)
  include_directories("${dir}")
endfunction()
