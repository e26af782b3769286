# Third-party libraries, gathered into one interface target cv5_deps that only platform/ links publicly.
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_library(IMGUI_LIB imgui REQUIRED)
find_path(IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui REQUIRED)

# Dear ImGui with its SDL platform backend (in libimgui); the SDL_Renderer drawing is platform/'s own.
add_library(cv5_imgui INTERFACE)
target_include_directories(cv5_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE} ${IMGUI_INCLUDE}/backends)
target_link_libraries(cv5_imgui INTERFACE ${IMGUI_LIB} SDL2::SDL2 Freetype::Freetype PkgConfig::STB)

# FFmpeg is opened with dlopen when the movie first plays (platform/ffmpeg_lib.cpp): only its headers
# are used at build time, so start-up does not wait for its libraries to load.
add_library(cv5_deps INTERFACE)
target_include_directories(cv5_deps SYSTEM INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_link_libraries(cv5_deps INTERFACE cv5_imgui SDL2::SDL2 Freetype::Freetype PNG::PNG JPEG::JPEG ZLIB::ZLIB
                      PkgConfig::FONTCONFIG PkgConfig::STB ${CMAKE_DL_LIBS})
