cmake_minimum_required(VERSION 3.22)
# Writes a manual page from a program's own --help and --version (help2man),
# run by the build:
#   cmake -DHELP2MAN=... -DPROGRAM=... -DVERSION=... -DSUMMARY=... -DEXTRA=<sections file>
#         -DOUTPUT=... [-DCOMMANDS=ON] -P man_page.cmake
# EXTRA holds further sections in help2man's include format. With
# COMMANDS=ON the page gets a section with every command's own --help, the
# command list coming from the program (--completion-data).
set(include_file "${OUTPUT}.include")

# roff takes a backslash as an escape and a leading dot or quote as a request.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(include "")
if(COMMANDS)
  execute_process(COMMAND "${PROGRAM}" --completion-data OUTPUT_VARIABLE data RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --completion-data failed (${rc})")
  endif()
  string(APPEND include "[COMMANDS]\n")
  string(REPLACE "\n" ";" lines "${data}")
  list(REMOVE_AT lines 0)  # the program's own options
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE " .*" "" command "${line}")
    execute_process(COMMAND "${PROGRAM}" ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${command} --help failed (${rc})")
    endif()
    string(STRIP "${help}" help)
    roff_text("${help}" help)
    string(APPEND include ".SS ${command}\n.nf\n${help}\n.fi\n")
  endforeach()
endif()
file(READ "${EXTRA}" extra)
string(APPEND include "${extra}")
file(WRITE "${include_file}" "${include}")

set(ENV{LC_ALL} C)
# The version comes from the build: the program's --version line is a
# sentence, not "name version" as help2man reads it.
execute_process(COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${SUMMARY}" "--include=${include_file}"
                        "--version-string=${VERSION}" --no-discard-stderr
                        "--output=${OUTPUT}.tmp" "${PROGRAM}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${err}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${include_file}")
