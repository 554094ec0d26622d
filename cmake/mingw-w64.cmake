# Builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread model,
# which std::thread and Qt need). Qt for MinGW is found through
# CMAKE_PREFIX_PATH; the programs the build runs on this machine are the
# machine's own, and the build-time tools the tree makes run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages come from the MinGW root or from CMAKE_PREFIX_PATH (Qt for MinGW,
# which lies outside that root); Qt finds its host tools by QT_HOST_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(LINEPLOT_WINE NAMES wine64 wine)
if(LINEPLOT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LINEPLOT_WINE})
endif()
