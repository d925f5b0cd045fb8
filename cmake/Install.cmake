# Installation in the standard layout, so that one tree works under /usr, /usr/local,
# ~/.local or wherever a package is unpacked: the programs in bin/ (the folder civupdate
# keeps up to date), what they read in share/civora/ (found from bin/ by its relative path),
# and the desktop's files under share/.
set(CIVORA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/civora)
set(CIVORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/civora)
set(_out ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${_out})

set(_programs civdesk civctl)
if(CIVORA_UPDATER)
  list(APPEND _programs civupdate)
endif()
install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY help/ DESTINATION ${CIVORA_SHARE_DIR}/help
        FILES_MATCHING PATTERN "*.html" PATTERN "*.css")
install(FILES resources/Notice.rtf DESTINATION ${CIVORA_SHARE_DIR})
# The splash window reads its picture by this name; the picture reader goes by the content.
install(FILES resources/app/splash.png DESTINATION ${CIVORA_SHARE_DIR} RENAME cvrsplash_full.bmp)

# Desktop integration: the entry, the icon in every size, the metadata software centres
# show and the type of backup files, which the entry opens (Restore).
install(FILES resources/${CIVORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
set(CIVORA_HOMEPAGE "https://civora.org" CACHE STRING "The project's home page")
set(CIVORA_REPOSITORY_URL "https://github.com/civora/civora" CACHE STRING
    "The project's source repository (its issues and the screenshot the metadata shows)")
configure_file(resources/${CIVORA_APP_ID}.metainfo.xml.in ${_out}/${CIVORA_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${_out}/${CIVORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/${CIVORA_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${CIVORA_APP_ID}.xml)

# Manual pages, compressed as man expects them. civctl writes its own from its command table,
# so the page lists exactly the commands and options it takes.
set(_pages civdesk)
if(CIVORA_UPDATER)
  list(APPEND _pages civupdate)
endif()
set(_docs)
foreach(page IN LISTS _pages)
  add_custom_command(OUTPUT ${_out}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=cat -DARGS=${CMAKE_SOURCE_DIR}/man/${page}.1 -DGZIP=ON
            -DOUTPUT=${_out}/${page}.1.gz -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1 VERBATIM)
  list(APPEND _docs ${_out}/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${_out}/civctl.1.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:civctl> -DARGS=--man -DGZIP=ON
          -DOUTPUT=${_out}/civctl.1.gz -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
  DEPENDS civctl ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake VERBATIM)
add_custom_command(OUTPUT ${_out}/civctl.bash
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:civctl> -DARGS=--completion -DARGS2=bash
          -DOUTPUT=${_out}/civctl.bash -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
  DEPENDS civctl ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake VERBATIM)
list(APPEND _docs ${_out}/civctl.1.gz ${_out}/civctl.bash)

# The Debian changelog of this native package, compressed as the policy asks.
configure_file(packaging/changelog.in ${_out}/changelog @ONLY)
add_custom_command(OUTPUT ${_out}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=cat -DARGS=${_out}/changelog -DGZIP=ON
          -DOUTPUT=${_out}/changelog.gz -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
  DEPENDS ${_out}/changelog VERBATIM)
list(APPEND _docs ${_out}/changelog.gz)
add_custom_target(install_files ALL DEPENDS ${_docs})

list(TRANSFORM _pages APPEND .1.gz OUTPUT_VARIABLE _page_files)
list(TRANSFORM _page_files PREPEND ${_out}/)
install(FILES ${_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_out}/civctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_out}/civctl.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME civctl)

# The licence, what the programs link and under which licences, in the machine-readable form
# Debian reads; the licence text itself where the system has no common copy.
install(FILES packaging/copyright THIRD-PARTY-NOTICES ${_out}/changelog.gz DESTINATION ${CIVORA_DOC_DIR})
option(CIVORA_INSTALL_LICENSE "Install the licence text (a Debian package refers to the system's copy)" ON)
if(CIVORA_INSTALL_LICENSE)
  install(FILES LICENSE DESTINATION ${CIVORA_DOC_DIR})
endif()
