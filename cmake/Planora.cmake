# planora_library(<name> [DEPS lib...] [EXCLUDE_DIRS dir...])
# (A main.cpp belongs to an executable, never to the library.)
# One static library per top-level folder: every .cpp below the folder that is
# not a test (<Name>Test.cpp) goes into it. Subfolders named in EXCLUDE_DIRS
# build their own library (the Qt layers, so that Qt-free code never links Qt).
function(planora_exclude_dirs var)
  set(files ${${var}})
  foreach(dir ${ARGN})
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/.*")
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

function(planora_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  planora_exclude_dirs(srcs ${ARG_EXCLUDE_DIRS})
  list(FILTER srcs EXCLUDE REGEX ".*Test\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX ".*/testdata/.*")
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
endfunction()

# planora_tests(<library> [EXCLUDE_DIRS dir...] [extra link libraries...]):
# one test executable per library, made of every <Name>Test.cpp below its
# folder.
function(planora_tests lib)
  if(NOT PLANORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  planora_exclude_dirs(tests ${ARG_EXCLUDE_DIRS})
  if(NOT tests)
    return()
  endif()
  add_executable(${lib}_tests ${tests})
  target_link_libraries(${lib}_tests PRIVATE ${lib} GTest::gtest GTest::gtest_main ${ARG_UNPARSED_ARGUMENTS})
  target_compile_definitions(${lib}_tests PRIVATE
    PLANORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLANORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${lib}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
