# What `cmake --install` puts in place and the Debian package made from it. Debian wants the
# manual page and the changelog gzipped at the highest level, with no name or time stamp in the
# gzip header, and the licence as the package's copyright file.
include(GNUInstallDirs)

set(package_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/prompt-designer)

function(gzip_for_package source output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
endfunction()

gzip_for_package(${PROJECT_SOURCE_DIR}/doc/prompt-designer.1
                 ${PROJECT_BINARY_DIR}/prompt-designer.1.gz)
gzip_for_package(${PROJECT_SOURCE_DIR}/doc/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(packaged_docs ALL
    DEPENDS ${PROJECT_BINARY_DIR}/prompt-designer.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)

install(TARGETS prompt-designer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/prompt-designer.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${package_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${package_doc_dir} RENAME copyright)
if(NOT PROMPT_DESIGNER_SANITIZE)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/prompt-designer.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME prompt-designer)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prompt-designer)
set(CPACK_PACKAGE_CONTACT "prompt-designer maintainers <maintainers@prompt-designer.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design a DOS PROMPT line one key at a time")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen 80x25 colour text program that builds the PROMPT command of a DOS
command interpreter from a lettered menu, without learning its $ codes: cursor
moves and colours through ANSI escape sequences, time, date, path, drive,
version, the characters > < | = and $, line breaks and free text. Every choice
is echoed as it is made.

The line is saved to a new batch file or appended to AUTOEXEC.BAT, as DOS text,
ready for DOSBox-X, FreeDOS, an emulator or old hardware.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
