# Warning and sanitizer flags, applied to every target of the project through
# the interface target zembrask_options (link it; it carries no code).
add_library(zembrask_options INTERFACE)
target_compile_options(zembrask_options INTERFACE -Wall -Wextra)
if(ZEMBRASK_WERROR)
    target_compile_options(zembrask_options INTERFACE -Werror)
endif()

if(ZEMBRASK_SANITIZE)
    set(ZEMBRASK_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_compile_options(zembrask_options INTERFACE ${ZEMBRASK_SAN_FLAGS})
    target_link_options(zembrask_options INTERFACE ${ZEMBRASK_SAN_FLAGS})
endif()

if(ZEMBRASK_TSAN)
    if(ZEMBRASK_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer does not combine with AddressSanitizer")
    endif()
    set(ZEMBRASK_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(zembrask_options INTERFACE ${ZEMBRASK_TSAN_FLAGS})
    target_link_options(zembrask_options INTERFACE ${ZEMBRASK_TSAN_FLAGS})
endif()

if(ZEMBRASK_FUZZ)
    # Instrument the libraries for coverage; the fuzz targets add -fsanitize=fuzzer themselves.
    # Undefined behaviour stops the run like a crash, so every finding is kept.
    set(ZEMBRASK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined)
    target_compile_options(zembrask_options INTERFACE ${ZEMBRASK_FUZZ_FLAGS})
    target_link_options(zembrask_options INTERFACE -fsanitize=address,undefined
                                                   -fno-sanitize-recover=undefined)
    # Lets fuzzing-only relaxations in (such as ignoring PNG checksums); never in a product.
    target_compile_definitions(zembrask_options INTERFACE ZEMBRASK_FUZZING)
endif()

# zembrask_library(NAME SOURCES...): a static library of one folder, its public headers in
# the folder itself (included as "folder/header.h" from the project root).
function(zembrask_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC zembrask_options)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# zembrask_folder_library(NAME [LIBS...]): the library of the current folder, made of every
# .cpp file in it (a folder of headers only gives an interface target that links the same).
function(zembrask_folder_library name)
    cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        zembrask_library(${name} ${sources})
        target_link_libraries(${name} PUBLIC ${L_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE zembrask_options ${L_LIBS})
    endif()
endfunction()

# zembrask_executables_need_codec_modules(DIR): every executable under DIR builds the codec
# modules (and the decoder process that runs them) first, since any of them may read a file
# that needs one.
function(zembrask_executables_need_codec_modules dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(kind ${target} TYPE)
        if(kind STREQUAL "EXECUTABLE" AND NOT target STREQUAL "zembrask-decode")
            add_dependencies(${target} codec_modules)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        zembrask_executables_need_codec_modules(${subdir})
    endforeach()
endfunction()
