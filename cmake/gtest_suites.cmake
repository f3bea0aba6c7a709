# Run after a test program is built: lists its GoogleTest suites and writes
# one ctest test per suite into OUT (see porom_gtest_suites in
# tests/CMakeLists.txt).
#   cmake -D EXE=... -D OUT=... -D WORKDIR=... -D NAME_PREFIX=... -P gtest_suites.cmake
# The tests take the environment the including file sets in porom_suite_env.
execute_process(COMMAND "${EXE}" --gtest_list_tests WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 60
                OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listed}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(script "")
foreach(line IN LISTS lines)
  # A suite line is the name and a dot at the start of the line; the cases
  # below it are indented.
  if(line MATCHES "^([^ ]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${NAME_PREFIX}${suite}")
    string(APPEND script "add_test([==[${test}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
                       " ENVIRONMENT \"\${porom_suite_env}\")\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
