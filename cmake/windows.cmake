# What a build for Windows needs besides the sources: the font the picture is
# drawn in, and, when cross-built, wine to run the build-time tools and the
# tests with Qt for MinGW's libraries and MinGW's own on their path.

# Windows has no Liberation Sans, and its Arial sets the captions a pixel or
# two apart; the program brings the font (SIL Open Font License) in fonts/
# beside itself and adds it at start-up.
set(LINEPLOT_FONT_FOLDER /usr/share/fonts/truetype/liberation2 CACHE PATH "Where Liberation Sans's TTF files are")
set(LINEPLOT_FONT_LICENSE /usr/share/doc/fonts-liberation2/copyright CACHE FILEPATH "The font's licence")
set(shipped_fonts ${LINEPLOT_FONT_FOLDER}/LiberationSans-Regular.ttf ${LINEPLOT_FONT_FOLDER}/LiberationSans-Bold.ttf)
file(COPY ${shipped_fonts} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
install(FILES ${shipped_fonts} DESTINATION ${CMAKE_INSTALL_BINDIR}/fonts)
install(FILES ${LINEPLOT_FONT_LICENSE} DESTINATION ${CMAKE_INSTALL_BINDIR}/fonts RENAME LICENSE-LiberationSans.txt)

# Qt's libraries lie beside the program and its plugins in plugins/ beside
# bin/; without this file Qt looks for them elsewhere and the program stops
# with «no Qt platform plugin could be initialized».
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix=..\nPlugins=plugins\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

if(NOT CMAKE_CROSSCOMPILING)
    return()
endif()
find_program(LINEPLOT_WINE wine REQUIRED)
set(LINEPLOT_WINEPREFIX /var/cache/lineplot/wine-build CACHE PATH "The wine prefix the build runs its tools and tests in")
# Qt for MinGW keeps its libraries in bin/; MinGW's C++ and thread libraries
# lie beside its compiler.
get_filename_component(qt_bin "${Qt6_DIR}/../../../bin" ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(cxx_runtime_folder "${cxx_runtime}" DIRECTORY)
set(wine_path "")
foreach(folder IN ITEMS ${qt_bin} ${cxx_runtime_folder} ${CMAKE_FIND_ROOT_PATH}/lib)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND wine_path "${folder}")
endforeach()
set(LINEPLOT_WINEPATH "${wine_path}")
set(LINEPLOT_QT_PLUGINS "Z:${qt_bin}/../plugins")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
