# Per-target header staging: the build holds the layers.
#
# There is no repository-wide include folder. Each library names the headers
# it owns; they are linked (symlinks, so edits show at once) into
#   ${JEWELRY_STAGING}/include/<target>/<path as in the source tree>          PUBLIC
#   ${JEWELRY_STAGING}/include-private/<target>/<path as in the source tree>  PRIVATE
# so includes keep their spelling ("platform/engine.h", "flow/game_controller.h",
# "platform/core/engine_internal.h") and a target sees only its own headers and
# the public headers of what it links.
#
#   jewelry_headers(<target>
#     [PUBLIC  <glob or file>...]
#     [PRIVATE <glob or file>...]
#     [EXCLUDE <glob or file>...])
#
# Paths are relative to the repository root. Globs are re-read whenever the
# build runs (CONFIGURE_DEPENDS), so a new header joins without touching CMake.
# Where both sides match a header, a file named without wildcards keeps its
# side, else PRIVATE wins (public by default, implementation headers carved
# out). EXCLUDE drops headers another target owns. A header has one owner; a second claim stops the configure.

set(JEWELRY_STAGING ${PROJECT_BINARY_DIR})

function(_jewelry_expand out)
  set(files "")
  set(named "")
  foreach(pattern IN LISTS ARGN)
    if(pattern MATCHES "[*?[]")
      file(GLOB matched CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
      list(APPEND files ${matched})
    elseif(EXISTS ${PROJECT_SOURCE_DIR}/${pattern})
      list(APPEND files ${pattern})
      list(APPEND named ${pattern})
    else()
      message(FATAL_ERROR "jewelry_headers: no header ${pattern}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
  set(${out}_NAMED ${named} PARENT_SCOPE)
endfunction()

# Links each header into folder (keeping its relative path) and removes links
# there that no longer stand for a header of the list.
function(_jewelry_stage folder)
  file(GLOB_RECURSE old LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
  foreach(header IN LISTS ARGN)
    set(link ${folder}/${header})
    set(current "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
    endif()
    if(NOT current STREQUAL ${PROJECT_SOURCE_DIR}/${header})
      get_filename_component(dir ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(REMOVE ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${link} SYMBOLIC)
    endif()
  endforeach()
  foreach(stale IN LISTS old)
    if(NOT stale IN_LIST ARGN)
      file(REMOVE ${folder}/${stale})
    endif()
  endforeach()
endfunction()

function(_jewelry_claim target)
  foreach(header IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "${header}" key)
    get_property(owner GLOBAL PROPERTY JEWELRY_HEADER_OWNER_${key})
    if(owner AND NOT owner STREQUAL target)
      message(FATAL_ERROR "jewelry_headers: ${header} is claimed by ${target} and by ${owner}")
    endif()
    set_property(GLOBAL PROPERTY JEWELRY_HEADER_OWNER_${key} ${target})
  endforeach()
endfunction()

function(jewelry_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;EXCLUDE")
  _jewelry_expand(public ${arg_PUBLIC})
  _jewelry_expand(private ${arg_PRIVATE})
  _jewelry_expand(excluded ${arg_EXCLUDE})
  if(excluded)
    list(REMOVE_ITEM public ${excluded})
    list(REMOVE_ITEM private ${excluded})
  endif()
  # Overlaps: a file named without wildcards keeps its side; between two
  # globs the PRIVATE one is the exception carved out of the PUBLIC one.
  foreach(header IN LISTS public)
    if(header IN_LIST private)
      if(header IN_LIST public_NAMED AND header IN_LIST private_NAMED)
        message(FATAL_ERROR "jewelry_headers(${target}): ${header} is named both public and private")
      elseif(header IN_LIST public_NAMED)
        list(REMOVE_ITEM private ${header})
      else()
        list(REMOVE_ITEM public ${header})
      endif()
    endif()
  endforeach()
  _jewelry_claim(${target} ${public} ${private})

  get_target_property(type ${target} TYPE)
  set(public_dir ${JEWELRY_STAGING}/include/${target})
  set(private_dir ${JEWELRY_STAGING}/include-private/${target})
  _jewelry_stage(${public_dir} ${public})
  if(type STREQUAL "INTERFACE_LIBRARY")
    if(private)
      message(FATAL_ERROR "jewelry_headers(${target}): an interface library has no private headers")
    endif()
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${public_dir}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${public_dir}>)
    if(private)
      _jewelry_stage(${private_dir} ${private})
      target_include_directories(${target} PRIVATE ${private_dir})
    endif()
  endif()
  set_property(TARGET ${target} PROPERTY JEWELRY_PRIVATE_INCLUDE ${private_dir})
endfunction()

# <target>_internals: the target's private headers for its white-box tests.
function(jewelry_internals target)
  add_library(${target}_internals INTERFACE)
  get_target_property(dir ${target} JEWELRY_PRIVATE_INCLUDE)
  target_include_directories(${target}_internals INTERFACE ${dir})
  target_link_libraries(${target}_internals INTERFACE ${target})
endfunction()

# The headers of a test or benchmark folder, seen by every executable built
# there (they include each other as "tests/flow/flow_screen_fixture.h").
function(jewelry_folder_headers dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${dir}/*.h)
  # Headers of a helper library there come through linking it.
  set(headers "")
  foreach(header IN LISTS found)
    string(MAKE_C_IDENTIFIER "${header}" key)
    get_property(owner GLOBAL PROPERTY JEWELRY_HEADER_OWNER_${key})
    if(NOT owner)
      list(APPEND headers ${header})
    endif()
  endforeach()
  if(NOT headers)
    return()
  endif()
  set(folder ${JEWELRY_STAGING}/include-folder/${rel})
  _jewelry_stage(${folder} ${headers})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_include_directories(${t} PRIVATE ${folder})
    endif()
  endforeach()
endfunction()

# Writes every target of the build with its source folder and the project
# targets it links (LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES), one JSON
# object, for the layer check (tests/layers).
function(_jewelry_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _jewelry_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(jewelry_write_link_graph file)
  _jewelry_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(entries "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(lib IN_LIST targets AND NOT "\"${lib}\"" IN_LIST links)
          list(APPEND links "\"${lib}\"")
        endif()
      endforeach()
    endforeach()
    list(JOIN links ", " links)
    list(APPEND entries "  \"${t}\": {\"dir\": \"${dir}\", \"type\": \"${type}\", \"links\": [${links}]}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(CONFIGURE OUTPUT ${file} CONTENT "{\n${body}\n}\n" @ONLY)
endfunction()
