# The Windows program (host/windows) is a project of its own, cross-compiled with mingw-w64 as an
# external project of this build into build/windows/out. Its tests run under wine in a wine prefix
# inside this build folder: the set-up test makes it fresh (wineboot) once per test run, the wine
# tests then run one at a time on private Xvfb displays, and the clean-up test stops wine.
option(QUILLORA_WINDOWS_HOST "Cross-compile the Windows program and test it under wine" ON)
set(QUILLORA_LEGAL_NOTICE "Copyright (C) 2026 com.velmora. All rights reserved." CACHE STRING
    "Legal notice in the Windows program's version block")
if(NOT QUILLORA_WINDOWS_HOST)
  return()
endif()

find_program(QUILLORA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(QUILLORA_WINE wine)
find_program(QUILLORA_XVFB Xvfb)
if(NOT QUILLORA_MINGW_CXX OR NOT QUILLORA_WINE OR NOT QUILLORA_XVFB)
  message(FATAL_ERROR "The Windows program needs g++-mingw-w64-x86-64-posix, wine and xvfb: "
                      "run scripts/install-deps.sh, or configure with -DQUILLORA_WINDOWS_HOST=OFF")
endif()

include(ExternalProject)
set(QUILLORA_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(windows_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/host/windows
    BINARY_DIR ${QUILLORA_WINDOWS_BUILD}
    CMAKE_GENERATOR Ninja
    CMAKE_CACHE_ARGS
        -DCMAKE_TOOLCHAIN_FILE:FILEPATH=${CMAKE_SOURCE_DIR}/host/windows/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE:STRING=Release
        -DQUILLORA_LEGAL_NOTICE:STRING=${QUILLORA_LEGAL_NOTICE}
        -DQUILLORA_BUILD_NUMBER:STRING=${QUILLORA_BUILD_NUMBER}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

set(wine_prefix ${CMAKE_BINARY_DIR}/wine/prefix)
set(wine_scripts ${CMAKE_SOURCE_DIR}/tests/wine)
set(wine_tests ${QUILLORA_WINDOWS_BUILD}/out/winhost_tests.exe)

add_test(NAME winhost_wine_prefix COMMAND ${wine_scripts}/make_prefix.sh ${wine_prefix})
set_tests_properties(winhost_wine_prefix PROPERTIES
    FIXTURES_SETUP wine RESOURCE_LOCK wine TIMEOUT 300)

# name -> GoogleTest suites of winhost_tests.exe
set(wine_groups
    "program=Program.*"
    "main_window=MainWindow.*:SystemTheme.*"
    "startup=DebugConsole.*:WideToUtf8.*:Resources.*")
foreach(group ${wine_groups})
  string(REPLACE "=" ";" parts ${group})
  list(GET parts 0 name)
  list(GET parts 1 filter)
  add_test(NAME winhost_wine_${name}
           COMMAND ${wine_scripts}/run_in_wine.sh ${wine_prefix} 120 ${wine_tests} --gtest_filter=${filter})
  set_tests_properties(winhost_wine_${name} PROPERTIES
      FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 180)
endforeach()

add_test(NAME winhost_wine_stop COMMAND ${wine_scripts}/stop_wine.sh ${wine_prefix})
set_tests_properties(winhost_wine_stop PROPERTIES FIXTURES_CLEANUP wine RESOURCE_LOCK wine TIMEOUT 60)
