# qxhost editor --screenshot on an editor too large to picture: a copy of the built bundle whose
# description makes the editor 8192 x 8192 points, opened at scale 4 (32768 pixels a side, one more
# than cairo's images take). It must say so and exit 1, leaving no picture; an editor larger than
# the description allows is refused the same way.
#   -DQXHOST=<qxhost> -DBUNDLE=<QX_Morvane.vst3> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${BUNDLE}" DESTINATION "${WORK}")
get_filename_component(name "${BUNDLE}" NAME)
set(copy "${WORK}/${name}")
set(description "${copy}/Contents/Resources/plug.uidesc")
file(READ "${description}" text)

foreach(case "8192, 8192;4;cannot make a picture of 32768 x 32768 pixels"
              "30000, 30000;1;with a size up to 8192 x 8192")
  list(GET case 0 size)
  list(GET case 1 scale)
  list(GET case 2 expected)
  string(REGEX REPLACE "(<template name=\"view\"[^>]* size=\")[0-9]+, [0-9]+" "\\1${size}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "the editor's template size was not found in ${description}")
  endif()
  file(WRITE "${description}" "${changed}")
  set(picture "${WORK}/editor.png")
  execute_process(
    COMMAND "${QXHOST}" editor --bundle "${copy}" --scale ${scale} --screenshot "${picture}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(err MATCHES "cannot connect to the X server")
    message("SKIP: no X server")
    return()
  endif()
  if(NOT result EQUAL 1 OR NOT err MATCHES "${expected}" OR EXISTS "${picture}")
    message(FATAL_ERROR "size ${size} at scale ${scale}: exit ${result}, expected 1 with '${expected}'\n"
                        "stdout: ${out}\nstderr: ${err}")
  endif()
  message("size ${size} at scale ${scale}: ${err}")
endforeach()
