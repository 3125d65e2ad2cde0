# quib_add_gtest_suites(TARGET FILTER LABEL ENVIRONMENT)
#
# Registers one ctest test per GoogleTest suite of TARGET, running in one
# process the suite's tests that FILTER (a --gtest_filter) selects, labelled
# LABEL. A process per test case (gtest_discover_tests) costs more than most
# quick tests do; this is for those, and tests that need a process of their
# own (signals, limits, a child) keep gtest_discover_tests. The suites are
# listed from the test program after each build, as gtest_discover_tests
# lists its tests.
set(QUIB_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

if(CMAKE_SCRIPT_MODE_FILE)
  # Run after the build: writes OUTPUT, the ctest file registering the suites.
  execute_process(COMMAND "${BINARY}" --gtest_list_tests "--gtest_filter=${FILTER}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BINARY} cannot list its tests: ${status}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set("tests_${suite}" "")
    elseif(line MATCHES "^  ([^ #]+)")
      list(APPEND "tests_${suite}" "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    list(JOIN "tests_${suite}" ":" names)
    string(APPEND script
      "add_test([==[${PREFIX}${suite}]==] [==[${BINARY}]==] [==[--gtest_filter=${names}]==])\n"
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES LABELS [==[${LABEL}]==] "
      "ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  endforeach()
  file(WRITE "${OUTPUT}" "${script}")
  return()
endif()

function(quib_add_gtest_suites target filter label environment)
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_${label}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "BINARY=$<TARGET_FILE:${target}>" -D "FILTER=${filter}" -D "LABEL=${label}"
            -D "ENVIRONMENT=${environment}" -D "PREFIX=${target}:" -D "OUTPUT=${listed}"
            -P "${QUIB_GTEST_SUITES_SCRIPT}"
    BYPRODUCTS "${listed}"
    VERBATIM)
  # A build that has not made the program yet registers a test that says so.
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_${label}_include.cmake")
  file(WRITE "${include}"
    "if(EXISTS [==[${listed}]==])\n  include([==[${listed}]==])\nelse()\n"
    "  add_test([==[${target}_${label}_NOT_BUILT]==] [==[${target}_${label}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
