# Writes the exercise's problem package in the ICPC problem package format, from the built
# programs: cmake -DSOURCE=<packaging/problem> -DEXAMPLES=<examples> -DBUILD=<build folder>
#   -DGENERATE=<verdict-generate> -DSOLVE=<verdict-solve> -DOUT=<package folder>
#   [-DKINDS=--kinds-any-size] [-DFULL=ON] -P this file
# The secret tests are those of SOURCE/tests.plan (see its first lines), numbered in its order;
# every .ans is the reference solver's answer. KINDS names the generator's list that each-kind
# takes (the exercise's kinds by default); FULL makes the plan's "full:" entries too.
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE EXAMPLES BUILD GENERATE SOLVE OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "problem_package.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data/sample ${OUT}/data/secret)
file(COPY ${SOURCE}/problem_statement ${SOURCE}/submissions DESTINATION ${OUT})
file(COPY ${BUILD}/input_validators ${BUILD}/output_validators DESTINATION ${OUT}
     USE_SOURCE_PERMISSIONS)

function(solve input)
  string(REGEX REPLACE "\\.in$" ".ans" answer ${input})
  # Bounded: a fault in the solver fails the build instead of holding it up for ever. The
  # largest planned test is solved in well under a second.
  execute_process(COMMAND ${SOLVE} ${input} OUTPUT_VARIABLE text RESULT_VARIABLE failed
                  TIMEOUT 120)
  if(failed)
    message(FATAL_ERROR "verdict-solve failed on ${input}: ${failed}")
  endif()
  # The judgement never reads the jury's answer; LF is what the package tools expect of it.
  string(REPLACE "\r\n" "\n" text "${text}")
  file(WRITE ${answer} "${text}")
endfunction()

set(number 1)
foreach(example square bridge)
  file(COPY_FILE ${EXAMPLES}/${example}.dat ${OUT}/data/sample/${number}.in)
  solve(${OUT}/data/sample/${number}.in)
  math(EXPR number "${number} + 1")
endforeach()

# The kinds come from the generator itself, so that a new kind is in the package's plan at once.
if(NOT DEFINED KINDS)
  set(KINDS --kinds)
endif()
execute_process(COMMAND ${GENERATE} ${KINDS} OUTPUT_VARIABLE kinds RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "verdict-generate --kinds failed")
endif()
string(STRIP "${kinds}" kinds)
string(REPLACE "\n" ";" kinds "${kinds}")

file(STRINGS ${SOURCE}/tests.plan plan REGEX "^[^#]")
set(number 1)
function(add_test_file name)
  if(number LESS 10)
    set(prefix "0${number}")
  else()
    set(prefix "${number}")
  endif()
  set(path ${OUT}/data/secret/${prefix}-${name}.in)
  if(ARGC GREATER 1)
    execute_process(COMMAND ${GENERATE} ${ARGN} OUTPUT_FILE ${path} RESULT_VARIABLE failed
                    TIMEOUT 120)
    if(failed)
      message(FATAL_ERROR "tests.plan: verdict-generate ${ARGN} failed")
    endif()
  else()
    file(COPY_FILE ${SOURCE}/tests/${name}.in ${path})
  endif()
  solve(${path})
  math(EXPR number "${number} + 1")
  set(number ${number} PARENT_SCOPE)
endfunction()
foreach(entry IN LISTS plan)
  string(STRIP "${entry}" entry)
  if(entry MATCHES "^full:")
    if(NOT FULL)
      continue()
    endif()
    string(REGEX REPLACE "^full: *" "" entry "${entry}")
  endif()
  string(REGEX REPLACE " +" ";" words "${entry}")
  list(POP_FRONT words what)
  if(what STREQUAL "each-kind")
    foreach(kind IN LISTS kinds)
      add_test_file(${kind} ${kind} ${words})
    endforeach()
  elseif(what STREQUAL "file")
    string(REGEX REPLACE "\\.in$" "" name "${words}")
    if(NOT EXISTS ${SOURCE}/tests/${name}.in)
      message(FATAL_ERROR "tests.plan: no hand-made test tests/${name}.in")
    endif()
    add_test_file(${name})
  elseif(what IN_LIST kinds)
    add_test_file(${what} ${what} ${words})
  else()
    message(FATAL_ERROR "tests.plan: '${what}' is no kind of the generator's, nor each-kind or file")
  endif()
endforeach()

# The fixed time limit where DOMjudge-style systems read it, first; problem.yaml last, so that an
# interrupted run leaves no package that looks complete.
if(EXISTS ${SOURCE}/testdata.yaml)
  file(COPY_FILE ${SOURCE}/testdata.yaml ${OUT}/data/testdata.yaml)
endif()
file(COPY_FILE ${SOURCE}/.timelimit ${OUT}/.timelimit)
file(COPY_FILE ${SOURCE}/domjudge-problem.ini ${OUT}/domjudge-problem.ini)
# A plan with tests at the stated limits left out makes a sample: a system that derives its
# limit from these tests would judge with far less time than the statement says, so the
# package says plainly, where every tool reads first, that it is not for upload.
file(READ ${SOURCE}/tests.plan whole_plan)
if(NOT FULL AND whole_plan MATCHES "\nfull:")
  file(READ ${SOURCE}/problem.yaml yaml)
  file(WRITE ${OUT}/problem.yaml
"# A SAMPLE, NOT FOR UPLOAD: this build left out the tests at the stated limits, on which the
# time limit was set; a tool that derives the limit from these smaller tests would judge with a
# fraction of it. Build the package to upload with -DVERDICT_FULL_PROBLEM_PACKAGES=ON.
${yaml}")
else()
  file(COPY_FILE ${SOURCE}/problem.yaml ${OUT}/problem.yaml)
endif()
