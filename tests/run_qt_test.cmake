# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt Test program (under EMULATOR, when there is one) with its plain
# log written to LOG, then prints the log and fails when the program did.
#   cmake -DEMULATOR=wine -DTEST=program.exe -DLOG=program.txt -P run_qt_test.cmake
file(REMOVE ${LOG})
# Its output goes to files, not pipes: Wine's helper processes (its desktop
# window) inherit them and would hold a pipe open long after the test ends.
execute_process(COMMAND ${EMULATOR} ${TEST} -o ${LOG},txt RESULT_VARIABLE result OUTPUT_FILE ${LOG}.out
                ERROR_FILE ${LOG}.err)
if(EXISTS ${LOG})
  file(READ ${LOG} log)
  message("${log}")
else()
  message("${TEST} wrote no log")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} ended with ${result}")
endif()
