# The libraries of the Android mode. Every third-party library is a static archive from the prefix the
# app gives (scripts/third-party builds it); the targets keep the names the desktop build's find
# modules give them, so the engine's and the game's link lines stay the same in both modes. The
# system libraries come from the NDK on Android and are their Mesa and glibc stand-ins on this machine.
# Under the NDK each ABI has its own, where scripts/third-party builds it by default.
if(ANDROID)
    set(KOBARU_THIRD_PARTY_PREFIX_DEFAULT "${PROJECT_SOURCE_DIR}/build/android-${ANDROID_ABI}/third-party/prefix")
else()
    set(KOBARU_THIRD_PARTY_PREFIX_DEFAULT "")
endif()
set(KOBARU_THIRD_PARTY_PREFIX "${KOBARU_THIRD_PARTY_PREFIX_DEFAULT}" CACHE PATH
    "Folder with include/ and lib/ of the static third-party libraries")
if(NOT IS_DIRECTORY "${KOBARU_THIRD_PARTY_PREFIX}/lib")
    message(FATAL_ERROR "KOBARU_THIRD_PARTY_PREFIX (\"${KOBARU_THIRD_PARTY_PREFIX}\") has no lib/: "
                        "build it with scripts/third-party (docs/android-build.md)")
endif()
set(KOBARU_THIRD_PARTY_INCLUDE "${KOBARU_THIRD_PARTY_PREFIX}/include")

# kobaru_static_library(TARGET NAME [INCLUDE subfolder] [LINK item...]): the archive lib<NAME>.a, from
# the prefix first and, on this machine only, from Debian's archives.
function(kobaru_static_library target name)
    cmake_parse_arguments(ARCHIVE "" "INCLUDE" "LINK" ${ARGN})
    set(variable KOBARU_ARCHIVE_${name})
    find_library(${variable} NAMES lib${name}.a PATHS "${KOBARU_THIRD_PARTY_PREFIX}/lib"
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${variable} AND NOT ANDROID)
        find_library(${variable} NAMES lib${name}.a)
    endif()
    if(NOT ${variable})
        message(FATAL_ERROR "no static lib${name}.a in ${KOBARU_THIRD_PARTY_PREFIX}/lib")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set(includes "${KOBARU_THIRD_PARTY_INCLUDE}")
    if(ARCHIVE_INCLUDE)
        list(APPEND includes "${KOBARU_THIRD_PARTY_INCLUDE}/${ARCHIVE_INCLUDE}")
    endif()
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${${variable}}"
                                               INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                               INTERFACE_LINK_LIBRARIES "${ARCHIVE_LINK}")
endfunction()

# Header-only libraries: from the prefix, or this machine's.
find_path(RAPIDJSON_INCLUDE_DIRS rapidjson/document.h HINTS "${KOBARU_THIRD_PARTY_INCLUDE}" REQUIRED)
find_path(KOBARU_FAST_FLOAT_INCLUDE fast_float/fast_float.h HINTS "${KOBARU_THIRD_PARTY_INCLUDE}" REQUIRED)
add_library(FastFloat::fast_float INTERFACE IMPORTED GLOBAL)
set_target_properties(FastFloat::fast_float PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${KOBARU_FAST_FLOAT_INCLUDE}")

find_package(Threads REQUIRED)
kobaru_static_library(ZLIB::ZLIB z)
kobaru_static_library(PNG::PNG png16 LINK ZLIB::ZLIB m)
kobaru_static_library(Freetype::Freetype freetype INCLUDE freetype2 LINK PNG::PNG ZLIB::ZLIB)
kobaru_static_library(PkgConfig::HARFBUZZ harfbuzz INCLUDE harfbuzz LINK Freetype::Freetype m)
kobaru_static_library(PkgConfig::LIBZIP zip LINK ZLIB::ZLIB)
kobaru_static_library(tinyxml2::tinyxml2 tinyxml2)
kobaru_static_library(OpenSSL::Crypto crypto LINK ${CMAKE_DL_LIBS} Threads::Threads)
kobaru_static_library(OpenSSL::SSL ssl LINK OpenSSL::Crypto)
kobaru_static_library(CURL::libcurl curl LINK OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
# The headers say how the archive was built.
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)

# OpenGL ES 2 and EGL are the only graphics libraries: the NDK's, or Mesa's here.
function(kobaru_system_library target name header)
    find_library(KOBARU_${name}_LIBRARY ${name} REQUIRED)
    find_path(KOBARU_${name}_INCLUDE ${header} REQUIRED)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${KOBARU_${name}_LIBRARY}"
                                               INTERFACE_INCLUDE_DIRECTORIES "${KOBARU_${name}_INCLUDE}")
endfunction()
kobaru_system_library(PkgConfig::GLESV2 GLESv2 GLES2/gl2.h)
kobaru_system_library(PkgConfig::KOBARU_ENGINE_EGL EGL EGL/egl.h)

# jni.h only: the NDK's sysroot has it on the include path; here the JDK's. The library never links a VM.
if(ANDROID)
    set(JNI_INCLUDE_DIRS "")
else()
    find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
endif()
