# The Windows build (cross-compiled with cmake/mingw-w64.cmake): GoogleTest
# from the sources Debian installs, and the tests run under Wine. Included by
# the top CMakeLists.txt when building for Windows.

# GoogleTest built with the same compiler; its own targets give the
# GTest::gtest and GTest::gtest_main the tests link.
set(SEKTORIX_GTEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources for the Windows build")
if(SEKTORIX_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SEKTORIX_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# CLI11, nlohmann-json and stb are header-only. Debian's packages describe
# them with /usr/include, which must not reach the cross compiler (it would
# see the host's C library headers); their own folders are copied into the
# build tree instead and named by the targets that link them.
set(SEKTORIX_HOST_INCLUDE /usr/include CACHE PATH
    "Where the host's CLI/ and nlohmann/ header folders are")
set(sektorix_header_only ${PROJECT_BINARY_DIR}/header-only/include)
foreach(folder CLI nlohmann stb)
  if(NOT EXISTS ${SEKTORIX_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${SEKTORIX_HOST_INCLUDE}/${folder} fehlt "
                        "(Debian-Pakete libcli11-dev, nlohmann-json3-dev, libstb-dev)")
  endif()
  file(COPY ${SEKTORIX_HOST_INCLUDE}/${folder} DESTINATION ${sektorix_header_only})
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(stb::stb INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 nlohmann_json::nlohmann_json stb::stb PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${sektorix_header_only})

# CTest starts every test program, and the listing of its tests, through
# Wine in a prefix of this build folder's own (see cmake/wine-run.in).
find_program(SEKTORIX_WINE NAMES wine wine64 REQUIRED)
find_program(SEKTORIX_WINESERVER NAMES wineserver wineserver64 REQUIRED)
set(SEKTORIX_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
               GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

# The Windows programs this build makes, for the zip and the installer
# (win/installer/pack, scripts/build-windows, the installer test): one line
# NAME.exe=PATH each in windows-programs.txt. Written once the whole tree is
# read, so that it sees targets of every folder; sektorix-cli.exe and the
# window sektorix.exe join by their target names as they come to build.
function(sektorix_windows_program_list)
  set(lines "")
  foreach(target sektorix-cli sektorix)
    if(TARGET ${target})
      string(APPEND lines "$<TARGET_FILE_NAME:${target}>=$<TARGET_FILE:${target}>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/windows-programs.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER CALL sektorix_windows_program_list)
