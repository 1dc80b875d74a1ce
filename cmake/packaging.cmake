# The Debian package: `cpack` in the build folder writes
# sektorix_VERSION_ARCH.deb with everything `cmake --install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sektorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sektorix-Team")
set(CPACK_PACKAGE_CONTACT "Sektorix-Team <sektorix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Datenaustausch zwischen PC und AC1/LLC2 über DiskOnModule")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # sektorix_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sektorix-Team <sektorix@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the summary above; CPack indents these lines and turns the
# empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sektorix öffnet ein DiskOnModule der Z80-Rechner AC1 und LLC2 (Gerät oder
Imagedatei), erkennt es an seinem DiskID-Sektor und verwaltet den
DVHD-Bereich und die drei CP/M-Laufwerke C:, D: und E:. Es sichert Bereiche
oder das ganze Modul als LCI-Imagedatei und schreibt sie zurück.

Das Paket enthält das Programm mit Fenster (sektorix) und das
Kommandozeilenprogramm (sektorix-cli).")
# The library packages the programs link against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window loads Qt's German translation (qtbase_de.qm) for the choosers,
# the edit fields' context menus and the standard buttons; shlibdeps cannot
# see that file. CPack adds the library packages to this list.
if(SEKTORIX_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS shared-mime-info)

include(CPack)
