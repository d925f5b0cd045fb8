# The Debian package (cpack -G DEB, or scripts/package): civora_<version>_<arch>.deb. Its
# libraries come from the programs themselves (dpkg-shlibdeps); what they load at run time
# without linking it is named here: the database drivers and the fonts the reports are set in.
# The description is the metadata's, so the package and the software centre say the same.
set(CPACK_PACKAGE_NAME civora)
set(CPACK_PACKAGE_VENDOR "The Civora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Civora Maintainers <maintainers@civora.org>" CACHE STRING
    "The package's maintainer")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CIVORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation2")
# Under Wayland the window uses Qt's own plugin for it; XWayland serves without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Directories the system owns must not be claimed with other permissions.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The synopsis is the metadata's summary, the long description its paragraphs, wrapped.
file(READ ${CMAKE_SOURCE_DIR}/resources/${CIVORA_APP_ID}.metainfo.xml.in _meta)
string(REGEX MATCH "<summary>([^<]*)</summary>" _ ${_meta})
set(_summary ${CMAKE_MATCH_1})
string(REGEX MATCHALL "<p>[^<]*</p>" _paragraphs ${_meta})
# CPack puts the summary on the first line itself.
set(_description "")
set(_first TRUE)
foreach(p IN LISTS _paragraphs)
  string(REGEX REPLACE "</?p>" "" p "${p}")
  string(REGEX REPLACE "[ \n]+" " " p "${p}")
  if(NOT _first)
    string(APPEND _description "\n.")
  endif()
  set(_first FALSE)
  # Lines of at most 79 characters with the leading space Debian adds.
  string(REPLACE " " ";" _words "${p}")
  set(_line "")
  foreach(w IN LISTS _words)
    string(LENGTH "${_line} ${w}" _len)
    if(_line AND _len GREATER 78)
      string(APPEND _description "\n${_line}")
      set(_line "${w}")
    elseif(_line)
      set(_line "${_line} ${w}")
    else()
      set(_line "${w}")
    endif()
  endforeach()
  string(APPEND _description "\n${_line}")
endforeach()
string(REGEX REPLACE "^\n" "" _description "${_description}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION ${_description})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${_summary})

include(CPack)
