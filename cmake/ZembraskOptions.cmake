# Warning and sanitizer flags, applied to every target of the project through
# the interface target zembrask_options (link it; it carries no code).
add_library(zembrask_options INTERFACE)
target_compile_options(zembrask_options INTERFACE -Wall -Wextra
                                                 $<$<COMPILE_LANGUAGE:CXX>:-Wshadow>
                                                 $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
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

# Each folder's headers are its own unless it declares them public. A library compiles
# against its own folder (build/own/NAME/NAME -> the folder) and the public headers of what it
# links (build/include/NAME/NAME/HEADER -> the header); including another folder's private
# header, or a folder it does not link, fails to compile.
function(zembrask_own_tree name folder)
    set(own ${CMAKE_BINARY_DIR}/own/${name})
    file(MAKE_DIRECTORY ${own})
    file(CREATE_LINK ${folder} ${own}/${name} SYMBOLIC)
    # Before the public trees, so that a header of its own is reached by one path only.
    target_include_directories(${name} BEFORE PRIVATE ${own})
    add_library(${name}_internals INTERFACE)
    target_include_directories(${name}_internals INTERFACE ${own})
    target_link_libraries(${name}_internals INTERFACE ${name})
endfunction()

function(zembrask_public_headers name folder)
    set(tree ${CMAKE_BINARY_DIR}/include/${name})
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree}/${name})
    foreach(header IN LISTS ARGN)
        if(NOT EXISTS ${folder}/${header})
            message(FATAL_ERROR "${name}: public header ${header} does not exist")
        endif()
        file(CREATE_LINK ${folder}/${header} ${tree}/${name}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${tree}>)
endfunction()

# zembrask_library(NAME SOURCES...): a static library of one folder; its own headers are
# included as "folder/header.h".
function(zembrask_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC zembrask_options)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# zembrask_folder_library(NAME [PUBLIC headers...] [USES libs...] [LIBS libs...]): the library
# of the current folder, made of every .cpp file in it. PUBLIC: the headers other folders may
# include; USES: what those headers need (linked publicly); LIBS: what only its sources need.
function(zembrask_folder_library name)
    cmake_parse_arguments(L "" "" "PUBLIC;USES;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    zembrask_library(${name} ${sources})
    zembrask_own_tree(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    zembrask_public_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${L_PUBLIC})
    target_link_libraries(${name} PUBLIC ${L_USES} PRIVATE ${L_LIBS})
    # Its tests reach what its sources reach.
    target_link_libraries(${name}_internals INTERFACE ${L_LIBS})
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
