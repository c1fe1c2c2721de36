# The coverage target: runs every test with profiling on, then prints the line and branch
# coverage of src/. Information for finding untested paths, not a goal.
find_program(LLVM_PROFDATA NAMES llvm-profdata-14 llvm-profdata REQUIRED)
find_program(LLVM_COV NAMES llvm-cov-14 llvm-cov REQUIRED)

get_property(test_targets GLOBAL PROPERTY VERDICT_TEST_TARGETS)
set(objects $<TARGET_FILE:verdict>)
foreach(target IN LISTS VERDICT_PROGRAMS test_targets)
  if(target STREQUAL "verdict")
    continue()
  endif()
  list(APPEND objects -object $<TARGET_FILE:${target}>)
endforeach()

set(profiles ${CMAKE_BINARY_DIR}/profiles)
add_custom_target(coverage
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${profiles}
  COMMAND ${CMAKE_COMMAND} -E env LLVM_PROFILE_FILE=${profiles}/%p.profraw
          ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -j8 --output-on-failure
  COMMAND sh -c "${LLVM_PROFDATA} merge -sparse ${profiles}/*.profraw -o ${CMAKE_BINARY_DIR}/coverage.profdata"
  COMMAND ${LLVM_COV} report ${objects} -instr-profile=${CMAKE_BINARY_DIR}/coverage.profdata
          -show-branch-summary ${PROJECT_SOURCE_DIR}/src
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${VERDICT_PROGRAMS} ${test_targets}
  USES_TERMINAL
  COMMENT "Running the tests for coverage")
