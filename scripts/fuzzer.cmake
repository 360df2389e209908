# libFuzzer targets beside the main build. Each parser of outside data keeps a
# target in a fuzz/ folder of its own, with a small seed corpus there. The
# targets are built with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), whatever compiler the main build uses: every
# source is compiled on its own through ccache, so the parser sources shared by
# several targets cost one compile.
#
#   diskferry_fuzzer(<name> SOURCES <files> [INCLUDES <dirs>] [DEFINES <defs>]
#                    [QT] [LIBS <files>] [LINK_TARGETS <targets>] [CORPUS <seed folder>]
#                    [MAX_LEN <n>] [RUNS <n>])
#
# QT compiles against Qt's Core, Gui and Widgets and links them (Debian's Qt,
# built with gcc, links with clang's objects). LINK_TARGETS are static
# libraries of the main build that supply what the target does not compile
# itself (the layers of the program): they are linked as built, without
# coverage, and so stay outside what is fuzzed. CTest gets <name>_smoke: RUNS inputs (1000 by
# default) from a fixed seed, so a target that stops building or fails at
# once is seen in the normal suite. `./test.sh --fuzz SECONDS` runs every
# target listed in <build>/fuzz-targets.txt for longer.
find_program(DISKFERRY_CLANGXX NAMES clang++ clang++-14)
set(DISKFERRY_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${DISKFERRY_FUZZ_LIST} "")

function(diskferry_fuzzer name)
  if(NOT DISKFERRY_CLANGXX)
    return()
  endif()
  cmake_parse_arguments(F "QT" "CORPUS;MAX_LEN;RUNS" "SOURCES;INCLUDES;DEFINES;LIBS;LINK_TARGETS" ${ARGN})
  # The sanitizer build's libraries carry gcc's AddressSanitizer, which does
  # not mix with clang's in one program: targets that link them are left out.
  if(F_LINK_TARGETS AND DISKFERRY_SANITIZE)
    return()
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 1000)
  endif()
  set(flags -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
            -fno-sanitize-recover=undefined -Wno-unused-command-line-argument)
  foreach(dir ${F_INCLUDES})
    list(APPEND flags -I${dir})
  endforeach()
  foreach(def ${F_DEFINES})
    list(APPEND flags -D${def})
  endforeach()
  set(link_files)
  foreach(target ${F_LINK_TARGETS})
    list(APPEND link_files $<TARGET_LINKER_FILE:${target}>)
  endforeach()
  list(APPEND link_files ${F_LIBS})
  if(F_QT)
    list(APPEND flags -fPIC -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_NO_DEBUG)
    foreach(qt Core Gui Widgets)
      get_target_property(dirs Qt6::${qt} INTERFACE_INCLUDE_DIRECTORIES)
      foreach(dir ${dirs})
        list(APPEND flags -I${dir})
      endforeach()
    endforeach()
    list(APPEND link_files $<TARGET_LINKER_FILE:Qt6::Widgets> $<TARGET_LINKER_FILE:Qt6::Gui>
                           $<TARGET_LINKER_FILE:Qt6::Core>)
  endif()
  set(launcher)
  if(CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  endif()
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/${name}.objects)
  file(MAKE_DIRECTORY ${objdir})
  set(objects)
  foreach(src ${F_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(obj ${objdir}/${id}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${launcher} ${DISKFERRY_CLANGXX} ${flags} -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPFILE ${obj}.d
      DEPENDS ${src}
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${DISKFERRY_CLANGXX} -fsanitize=fuzzer,address,undefined ${objects} ${link_files} -o ${fuzzer}
    DEPENDS ${objects} ${F_LINK_TARGETS}
    COMMENT "Linking the fuzz target ${name} with clang"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${fuzzer})

  # The work corpus and the findings stay in the build tree; the seeds in
  # the source tree are only read.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/${name}-findings)
  file(MAKE_DIRECTORY ${work} ${artifacts})
  add_test(NAME ${name}_smoke
           COMMAND ${CMAKE_COMMAND} -DFUZZER=${fuzzer} -DSEEDS=${F_CORPUS} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-smoke
                   -DRUNS=${F_RUNS} -DMAX_LEN=${F_MAX_LEN} -P ${PROJECT_SOURCE_DIR}/scripts/fuzzsmoke.cmake)
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz TIMEOUT 120)
  file(APPEND ${DISKFERRY_FUZZ_LIST} "${name}\t${fuzzer}\t${F_CORPUS}\t${work}\t${artifacts}\t${F_MAX_LEN}\n")
endfunction()
