# Run by CTest before the tests: adds one test for each suite of a Google Test
# program, which runs the suite's tests in one process, in their order.
#
# Set by the caller:
#   VM_SUITE_EXE       the test program
#   VM_SUITE_RESOURCE  its RESOURCE_GROUPS value (may be empty)
#
# A suite's time-out grows with its number of tests; it only ends a suite that
# hangs.

execute_process(COMMAND "${VM_SUITE_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_rc
  TIMEOUT 60)
get_filename_component(program "${VM_SUITE_EXE}" NAME)
if(NOT listing_rc EQUAL 0)
  # Shown as a failing test, so that a program that cannot list its tests
  # never passes by running none.
  add_test("${program}_lists_its_tests" "${VM_SUITE_EXE}" --gtest_list_tests)
  return()
endif()

# The seconds a longer suite took in a whole run: it starts before the
# shorter ones. Others count a second a test.
set(known_seconds "")
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/../tests/test-seconds.txt")
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tests/test-seconds.txt" known_seconds REGEX "^[A-Za-z_]")
endif()

string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(count 0)
macro(vm_add_suite)
  if(NOT suite STREQUAL "")
    math(EXPR timeout "300 + 30 * ${count}")
    add_test("${suite}" "${VM_SUITE_EXE}" "--gtest_filter=${suite}.*")
    # Longer suites start first, so that none is left running alone at the end.
    set(cost ${count})
    set(known ${known_seconds})
    list(FILTER known INCLUDE REGEX "^${suite} ")
    if(known)
      string(REGEX REPLACE "^[^ ]+ ([0-9]+).*" "\\1" cost "${known}")
    endif()
    set_tests_properties("${suite}" PROPERTIES TIMEOUT ${timeout} COST ${cost})
    if(NOT VM_SUITE_RESOURCE STREQUAL "")
      set_tests_properties("${suite}" PROPERTIES RESOURCE_GROUPS "${VM_SUITE_RESOURCE}")
    endif()
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    vm_add_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(count 0)
  elseif(line MATCHES "^  [A-Za-z_]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
vm_add_suite()
