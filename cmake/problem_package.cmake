# Writes the exercise's problem package in the ICPC problem package format, from the built
# programs: cmake -DSOURCE=<packaging/problem> -DEXAMPLES=<examples> -DBUILD=<build folder>
#   -DGENERATE=<verdict-generate> -DSOLVE=<verdict-solve> -DOUT=<package folder> -P this file
# The secret tests are made by the generator, every kind with two seeds and the largest cases
# once more; every .ans is the reference solver's answer.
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
  execute_process(COMMAND ${SOLVE} ${input} OUTPUT_FILE ${answer} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "verdict-solve failed on ${input}")
  endif()
endfunction()

set(number 1)
foreach(example square bridge)
  file(COPY_FILE ${EXAMPLES}/${example}.dat ${OUT}/data/sample/${number}.in)
  solve(${OUT}/data/sample/${number}.in)
  math(EXPR number "${number} + 1")
endforeach()

set(cases
    "random 1" "random 2" "ring 1" "ring 2" "bridge 1" "bridge 2" "two-parts 1" "two-parts 2"
    "listed-twice 1" "listed-twice 2" "listed-256 1" "listed-256 2" "parallel-edges 1"
    "parallel-edges 2" "opposite-edges 1" "opposite-edges 2" "self-loops 1" "self-loops 2"
    "edge-beside-arc 1" "edge-beside-arc 2" "no-switchable 1" "no-switchable 2"
    "single-vertex 1" "single-vertex 2" "dense 1" "dense 2" "only-one 1" "only-one 2"
    "none-connects 1" "none-connects 2" "random 3 210 16" "dense 3 210 16" "only-one 3 210 16"
    "none-connects 3 210 16" "listed-256 3 210 4")
set(number 1)
foreach(case IN LISTS cases)
  string(REPLACE " " ";" arguments ${case})
  list(GET arguments 0 kind)
  if(number LESS 10)
    set(name "0${number}-${kind}")
  else()
    set(name "${number}-${kind}")
  endif()
  execute_process(COMMAND ${GENERATE} ${arguments} OUTPUT_FILE ${OUT}/data/secret/${name}.in
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "verdict-generate ${case} failed")
  endif()
  solve(${OUT}/data/secret/${name}.in)
  math(EXPR number "${number} + 1")
endforeach()

# Last, so that an interrupted run leaves no package that looks complete.
file(COPY_FILE ${SOURCE}/problem.yaml ${OUT}/problem.yaml)
