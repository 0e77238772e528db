# The libraries of the browser build, built by scripts/web from Debian's source packages into one
# prefix (KOBARU_WEB_PREFIX), and the header-only ones copied there.
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "KOBARU_WEB needs emscripten's toolchain: run scripts/web")
endif()
set(KOBARU_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the WebAssembly libraries")
list(APPEND CMAKE_FIND_ROOT_PATH ${KOBARU_WEB_PREFIX})

find_package(tinyxml2 REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_library(KOBARU_HARFBUZZ_LIBRARY harfbuzz REQUIRED)
find_path(KOBARU_HARFBUZZ_INCLUDE hb.h PATH_SUFFIXES harfbuzz REQUIRED)
add_library(harfbuzz::harfbuzz STATIC IMPORTED)
set_target_properties(harfbuzz::harfbuzz PROPERTIES IMPORTED_LOCATION ${KOBARU_HARFBUZZ_LIBRARY}
                                                    INTERFACE_INCLUDE_DIRECTORIES ${KOBARU_HARFBUZZ_INCLUDE}
                                                    INTERFACE_LINK_LIBRARIES Freetype::Freetype)
add_library(FastFloat::fast_float INTERFACE IMPORTED)
set_target_properties(FastFloat::fast_float PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KOBARU_WEB_PREFIX}/include)
set(RAPIDJSON_INCLUDE_DIRS ${KOBARU_WEB_PREFIX}/include)

# The bridge to the app's Java side is compiled for its types only: no Java VM runs in a page and the
# stand-ins answer in its place, as on the desktop.
find_program(KOBARU_JAVAC javac REQUIRED NO_CMAKE_FIND_ROOT_PATH)
file(REAL_PATH "${KOBARU_JAVAC}" KOBARU_JAVAC_REAL)
cmake_path(GET KOBARU_JAVAC_REAL PARENT_PATH KOBARU_JAVA_BIN)
cmake_path(GET KOBARU_JAVA_BIN PARENT_PATH KOBARU_JAVA_HOME)
set(KOBARU_JNI_INCLUDE ${KOBARU_JAVA_HOME}/include)
set(JNI_INCLUDE_DIRS ${KOBARU_JNI_INCLUDE} ${KOBARU_JNI_INCLUDE}/linux)

# The engine catches a few exceptions (a thread that cannot start, a number out of range); emscripten
# would abort at the throw without this.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
