# qxhost editor --zoom: the editor opens at that percentage of its size, its screenshot has the
# zoomed size, and a real click at the bypass's zoomed place switches it on.
#   -DQXHOST=<qxhost> -DWORK=<scratch folder> [-DRUN=<emulator command, its words joined by |>]
string(REPLACE "|" ";" run "${RUN}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(case "150;1941;843;1848,39" "75;971;422;924,20")
  list(GET case 0 zoom)
  list(GET case 1 width)
  list(GET case 2 height)
  list(GET case 3 bypass)
  set(picture "${WORK}/editor-${zoom}.png")
  execute_process(
    COMMAND ${run} "${QXHOST}" editor --zoom ${zoom} --click ${bypass} --screenshot "${picture}" --print-param 32
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(err MATCHES "cannot connect to the X server")
    message("SKIP: no X server")
    return()
  endif()
  if(NOT result EQUAL 0 OR NOT out MATCHES "param 32 1.000000 On")
    message(FATAL_ERROR "--zoom ${zoom}: exit ${result}\n${out}\n${err}")
  endif()
  # The PNG's header: its width and height, big-endian, at bytes 16 and 20.
  file(READ "${picture}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 w)
  string(SUBSTRING "${header}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "--zoom ${zoom}: a screenshot of ${w} x ${h}, not ${width} x ${height}")
  endif()
  message("--zoom ${zoom}: ${w} x ${h}, the bypass clicked on")
endforeach()
# Outside 50 to 200 it is refused.
execute_process(COMMAND ${run} "${QXHOST}" editor --zoom 250 RESULT_VARIABLE result ERROR_VARIABLE err)
if(result EQUAL 0 OR NOT err MATCHES "--zoom must be a percentage from 50 to 200")
  message(FATAL_ERROR "--zoom 250 was not refused: ${err}")
endif()
